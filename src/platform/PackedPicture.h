#pragma once
// Pictures stored as runs of pixels, as tools/art/artlib.py packs the ones of many colours: "ZPK1",
// width and height (16-bit little-endian), then the pixels from the top row down, blue-green-red,
// in chunks: a byte c below 128 and c + 1 pixels, or a byte c of 128 or more and one pixel
// repeated c - 127 times.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

struct UnpackedPicture {
    int width = 0;
    int height = 0;
    // Rows from the top, blue-green-red, each padded to a multiple of 4 bytes (a 24-bit DIB's rows).
    std::vector<uint8_t> rows;
    std::size_t Stride() const { return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3}; }
};

// nullopt when the data is not such a picture or does not hold exactly its pixels.
std::optional<UnpackedPicture> UnpackPicture(std::span<const uint8_t> data);

}  // namespace platform
