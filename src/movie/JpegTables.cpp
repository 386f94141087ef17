#include "movie/JpegTables.h"

namespace movie {

bool LooksLikeJpeg(const uint8_t* data, size_t size) {
    return size >= 2 && data[0] == 0xFF && (data[1] == 0xD8 || data[1] == 0xD9);
}

namespace {

// Copies the marker segments of `in` into `out` until the first scan, whose segment and entropy
// data go in whole. Start/end markers between segments are dropped. True when a scan was found.
bool CopySegments(const std::vector<uint8_t>& in, JpegImage* out) {
    size_t i = 0, n = in.size();
    while (i + 1 < n) {
        if (in[i] != 0xFF) return false;
        uint8_t m = in[i + 1];
        if (m == 0xFF) {  // fill byte before a marker
            ++i;
            continue;
        }
        if (m == 0xD8 || m == 0xD9 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            i += 2;  // markers without a length
            continue;
        }
        if (i + 3 >= n) return false;
        size_t len = (size_t{in[i + 2]} << 8) | in[i + 3];
        if (len < 2 || len > n - i - 2) return false;
        if (m == 0xDA) {
            out->bytes.insert(out->bytes.end(), in.begin() + static_cast<std::ptrdiff_t>(i), in.end());
            return true;
        }
        // Frame headers (SOF0..SOF15 but DHT, JPG and DAC) hold the picture's size.
        bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (frame && len >= 7) {
            out->height = (in[i + 5] << 8) | in[i + 6];
            out->width = (in[i + 7] << 8) | in[i + 8];
        }
        out->bytes.insert(out->bytes.end(), in.begin() + static_cast<std::ptrdiff_t>(i),
                          in.begin() + static_cast<std::ptrdiff_t>(i + 2 + len));
        i += 2 + len;
    }
    return false;
}

}  // namespace

bool JoinJpeg(const uint8_t* tables, size_t tablesSize, const uint8_t* image, size_t imageSize, JpegImage* out) {
    *out = {};
    // Image data after tables may leave out its own start marker.
    bool fine = tablesSize > 0 ? LooksLikeJpeg(tables, tablesSize) && imageSize >= 2 && image[0] == 0xFF
                               : LooksLikeJpeg(image, imageSize);
    if (!fine) return false;
    std::vector<uint8_t> in;
    in.reserve(tablesSize + imageSize);
    if (tablesSize > 0) in.assign(tables, tables + tablesSize);
    in.insert(in.end(), image, image + imageSize);
    out->bytes = {0xFF, 0xD8};
    return CopySegments(in, out);
}

}  // namespace movie
