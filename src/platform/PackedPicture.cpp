#include "platform/PackedPicture.h"

#include <algorithm>
#include <cstring>

namespace platform {

std::optional<UnpackedPicture> UnpackPicture(std::span<const uint8_t> data) {
    constexpr std::size_t kHeader = 8;
    if (data.size() < kHeader || std::memcmp(data.data(), "ZPK1", 4) != 0) return std::nullopt;
    UnpackedPicture p;
    p.width = data[4] | data[5] << 8;
    p.height = data[6] | data[7] << 8;
    if (p.width == 0 || p.height == 0) return std::nullopt;
    const std::size_t stride = p.Stride();
    p.rows.assign(stride * static_cast<std::size_t>(p.height), 0);
    const std::size_t total = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
    std::size_t done = 0;  // pixels written
    auto put = [&](const uint8_t* bgr) {
        std::size_t at =
            (done / static_cast<std::size_t>(p.width)) * stride + (done % static_cast<std::size_t>(p.width)) * 3;
        std::copy(bgr, bgr + 3, p.rows.begin() + static_cast<std::ptrdiff_t>(at));
        ++done;
    };
    std::size_t i = kHeader;
    while (i < data.size()) {
        uint8_t c = data[i++];
        bool repeat = c >= 128;
        std::size_t count = repeat ? c - 127u : c + 1u;
        std::size_t bytes = repeat ? 3 : 3 * count;
        if (data.size() - i < bytes || total - done < count) return std::nullopt;
        for (std::size_t k = 0; k < count; ++k) put(&data[i + (repeat ? 0 : 3 * k)]);
        i += bytes;
    }
    if (done != total) return std::nullopt;
    return p;
}

}  // namespace platform
