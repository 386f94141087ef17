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

struct PictureSize {
    int width = 0;
    int height = 0;
    // Bytes a row takes at 3 (blue-green-red) or 4 (and a zero byte) bytes a pixel, padded to a
    // multiple of 4 bytes: a 24- or 32-bit DIB's rows.
    std::size_t Stride(int pixelBytes = 3) const {
        return (static_cast<std::size_t>(width) * static_cast<std::size_t>(pixelBytes) + 3) & ~std::size_t{3};
    }
    std::size_t Bytes(int pixelBytes = 3) const { return Stride(pixelBytes) * static_cast<std::size_t>(height); }
};

struct UnpackedPicture : PictureSize {
    std::vector<uint8_t> rows;  // from the top
};

// The size the data declares; nullopt when it is not such a picture.
std::optional<PictureSize> PackedPictureSize(std::span<const uint8_t> data);

// Unpacks into rows of exactly Bytes(pixelBytes) bytes, from the top (a top-down DIB's bits, so a
// bitmap is filled without a copy held beside it); false when the data is not such a picture, does
// not hold exactly its pixels or the rows are not of its size.
bool UnpackPictureInto(std::span<const uint8_t> data, std::span<uint8_t> rows, int pixelBytes = 3);

// nullopt when the data is not such a picture or does not hold exactly its pixels.
std::optional<UnpackedPicture> UnpackPicture(std::span<const uint8_t> data);

}  // namespace platform
