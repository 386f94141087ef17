#pragma once
// JPEG data as movies store it: tables kept apart from the image (shared by several pictures), and
// the extra end/start-of-image markers old writers put between tables and image. Joined here into
// one plain JPEG stream a common decoder reads.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace movie {

struct JpegImage {
    std::vector<uint8_t> bytes;  // one start-of-image marker, the tables, the frame, the scans
    int width = 0, height = 0;   // from the frame header; 0 when there is none
};

// `tables` (may be empty) come before `image`; both may carry their own start/end markers. False
// when the data is not a JPEG or has no scan; `out` then holds nothing useful.
bool JoinJpeg(const uint8_t* tables, size_t tablesSize, const uint8_t* image, size_t imageSize, JpegImage* out);

// True when the data starts as JPEG data does (a start or an end-of-image marker).
bool LooksLikeJpeg(const uint8_t* data, size_t size);

}  // namespace movie
