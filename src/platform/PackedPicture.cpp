/*
 * Decodes run-length packed BGR pictures into top-down rows padded as DIB rows. PackedPictureSize
 * checks the mark and reads the size. UnpackPictureInto walks the chunks and writes each pixel at
 * its row and column, and UnpackPicture allocates rows for 3-byte pixels and uses it.
 */
#include "platform/PackedPicture.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
constexpr std::size_t kHeader = 8;
}

std::optional<PictureSize> PackedPictureSize(std::span<const uint8_t> data) {
    if (data.size() < kHeader || std::memcmp(data.data(), "ZPK1", 4) != 0) return std::nullopt;
    PictureSize s;
    // Little-endian: bytes 0x40 and 0x01 give 320.
    s.width = data[4] | data[5] << 8;
    s.height = data[6] | data[7] << 8;
    if (s.width == 0 || s.height == 0) return std::nullopt;
    return s;
}

bool UnpackPictureInto(std::span<const uint8_t> data, std::span<uint8_t> rows, int pixelBytes) {
    std::optional<PictureSize> size = PackedPictureSize(data);
    if (!size || (pixelBytes != 3 && pixelBytes != 4) || rows.size() != size->Bytes(pixelBytes)) return false;
    // Zeroing first leaves row padding and each fourth byte at 0, since only three bytes are
    // written per pixel.
    std::fill(rows.begin(), rows.end(), uint8_t{0});
    const std::size_t width = static_cast<std::size_t>(size->width);
    const std::size_t stride = size->Stride(pixelBytes);
    const std::size_t step = static_cast<std::size_t>(pixelBytes);
    const std::size_t total = width * static_cast<std::size_t>(size->height);
    std::size_t done = 0;  // pixels written
    auto put = [&](const uint8_t* bgr) {
        std::copy(bgr, bgr + 3,
                  rows.begin() + static_cast<std::ptrdiff_t>((done / width) * stride + (done % width) * step));
        ++done;
    };
    std::size_t i = kHeader;
    while (i < data.size()) {
        uint8_t c = data[i++];
        bool repeat = c >= 128;
        // c = 130 repeats one pixel 3 times from 3 bytes; c = 2 holds 3 literal pixels in 9 bytes.
        std::size_t count = repeat ? c - 127u : c + 1u;
        std::size_t bytes = repeat ? 3 : 3 * count;
        // Both checks run before any write; the subtractions cannot wrap because i never passes
        // data.size() and done never passes total.
        if (data.size() - i < bytes || total - done < count) return false;
        for (std::size_t k = 0; k < count; ++k) put(&data[i + (repeat ? 0 : 3 * k)]);
        i += bytes;
    }
    // Data that ends before every pixel is written fails.
    return done == total;
}

std::optional<UnpackedPicture> UnpackPicture(std::span<const uint8_t> data) {
    std::optional<PictureSize> size = PackedPictureSize(data);
    if (!size) return std::nullopt;
    UnpackedPicture p;
    // Copies the size into the base part of the result.
    static_cast<PictureSize&>(p) = *size;
    p.rows.resize(p.Bytes());
    if (!UnpackPictureInto(data, p.rows)) return std::nullopt;
    return p;
}

}  // namespace platform
