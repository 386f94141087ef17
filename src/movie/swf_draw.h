#pragma once
// Draws the current frame of a running movie into premultiplied 32-bit pixels: the stage fitted
// into the target (proportions kept, centred, the bars in the background colour), the display
// lists walked from the lowest depth, clip depths as masks. Window-free; decoding of JPEG data is
// left to the caller's bitmap source.
#include <cstdint>
#include <vector>

#include "movie/swf_timeline.h"

namespace movie {

struct DecodedBitmap {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;  // straight alpha
};

class BitmapSource {
public:
    virtual ~BitmapSource() = default;
    virtual const DecodedBitmap* Get(uint16_t id) = 0;  // null when there is none
};

// `pixels` is top-down with `stride` pixels a row.
void DrawFrame(const MoviePlayback& playback, uint32_t* pixels, int width, int height, int stride, bool antialias,
               BitmapSource* bitmaps);

}  // namespace movie
