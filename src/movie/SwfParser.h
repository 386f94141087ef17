#pragma once
// Reads a whole movie file (FWS or CWS) into a Movie. Never trusts the file: a header that is not
// a movie, or a timeline beyond the memory limit, gives null; a file cut short or broken inside
// gives the part read before the fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "movie/SwfModel.h"

namespace movie {

struct ParseLimits {
    size_t maxBody = 64u << 20;          // bytes after decompression
    size_t maxBitmapPixels = 16u << 20;  // per bitmap
    // What the frames, placements and actions of all timelines together may take in memory: a few
    // kilobytes of compressed tags can stand for millions of them. A movie beyond it is refused.
    // About 240,000 placements, 700,000 frames (1.4 M in the 32-bit build) or 4 M frame actions.
    size_t maxTimelineBytes = 32u << 20;
    size_t maxGlyphsPerField = 16384;  // glyphs a text field lays out
};

class DeviceFonts;

// Text fields without an embedded font take theirs from `deviceFonts` (none drawn when null).
std::unique_ptr<Movie> ParseMovie(const uint8_t* data, size_t size, const ParseLimits& limits = {},
                                  DeviceFonts* deviceFonts = nullptr);

// Inflates a zlib stream into at most `maxOut` bytes; false when the stream is broken or cut short
// (what came out before stays in `out`).
bool Inflate(const uint8_t* data, size_t size, size_t maxOut, std::vector<uint8_t>* out);

// The straight-alpha ARGB pixels of JPEG3's alpha plane laid over decoded colour pixels.
bool InflateAlphaPlane(const Bitmap& bitmap, size_t pixels, std::vector<uint8_t>* alpha);

}  // namespace movie
