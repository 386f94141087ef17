// The packed pictures of the artwork: runs and literal pixels back into DIB rows, and data that is
// not such a picture refused without reading past its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PackedPicture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds the 8-byte header: the four marker bytes, then width and height as little-endian 16-bit
// values, so width 128 gives the bytes 128, 0 and width 300 gives 44, 1.
Bytes Header(int w, int h) {
    return {'Z',
            'P',
            'K',
            '1',
            static_cast<uint8_t>(w),
            static_cast<uint8_t>(w >> 8),
            static_cast<uint8_t>(h),
            static_cast<uint8_t>(h >> 8)};
}

// `a` is taken by value, so the caller's first vector is left as it was and the copy comes back
// with `b` appended.
Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// As these cases use the chunks, a byte of 128 or more starts a run of (byte − 127) copies of the
// next three bytes, and a smaller byte starts (byte + 1) literal pixels of three bytes each: 128 +
// 3 fills 4 pixels, 1 gives 2 literals.
TEST(PackedPicture, RunsAndLiteralsFillTheRowsFromTheTop) {
    struct Case {
        const char* what;
        int w, h;
        Bytes chunks;
        // A 2-pixel row holds 6 bytes and is padded to 8, and a 3-pixel row holds 9 bytes padded
        // to 12.
        Bytes rows;  // as the DIB holds them, each row padded to 4 bytes
    } cases[] = {
        {"one run over two rows", 2, 2, {128 + 3, 1, 2, 3}, {1, 2, 3, 1, 2, 3, 0, 0, 1, 2, 3, 1, 2, 3, 0, 0}},
        {"literals", 1, 2, {1, 9, 8, 7, 6, 5, 4}, {9, 8, 7, 0, 6, 5, 4, 0}},
        {"a run then a literal in one row", 3, 1, {128 + 1, 1, 1, 1, 0, 2, 2, 2}, {1, 1, 1, 1, 1, 1, 2, 2, 2, 0, 0, 0}},
        {"the longest run", 128, 1, {255, 4, 5, 6}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<platform::UnpackedPicture> p = platform::UnpackPicture(Join(Header(c.w, c.h), c.chunks));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->width, c.w);
        EXPECT_EQ(p->height, c.h);
        // An empty expectation skips the exact comparison; the 128-pixel run is checked pixel by
        // pixel below.
        if (!c.rows.empty()) {
            EXPECT_EQ(p->rows, c.rows);
        }
        // Holds in every case: the buffer is exactly one padded stride per row, with no bytes
        // beyond.
        EXPECT_EQ(p->rows.size(), p->Stride() * static_cast<std::size_t>(c.h));
    }
    // 255 is the largest run byte, 255 − 127 = 128 copies, which covers the whole 128-pixel row;
    // every pixel's third byte must be 6.
    std::optional<platform::UnpackedPicture> longest = platform::UnpackPicture(Join(Header(128, 1), {255, 4, 5, 6}));
    ASSERT_TRUE(longest);
    for (std::size_t x = 0; x < 128; ++x) EXPECT_EQ(longest->rows[x * 3 + 2], 6) << x;
}

// Straight into a bitmap's pixels: at 4 bytes a pixel the fourth stays zero, and rows of another
// size are refused.
TEST(PackedPicture, UnpacksIntoRowsOfThreeOrFourBytesAPixel) {
    // A 2×1 picture holding a single run of two pixels of 1, 2, 3.
    const Bytes data = Join(Header(2, 1), {128 + 1, 1, 2, 3});
    struct Case {
        int pixelBytes;
        std::size_t size;
        bool taken;
        Bytes rows;
    } cases[] = {
        {3, 8, true, {1, 2, 3, 1, 2, 3, 0, 0}},
        {4, 8, true, {1, 2, 3, 0, 1, 2, 3, 0}},
        {4, 12, false, {}},
        {3, 6, false, {}},
        {2, 4, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixelBytes) + " bytes a pixel, rows of " + std::to_string(c.size));
        // Filled with 0xEE so that any byte the unpacker leaves unwritten, whether padding or the
        // fourth byte of a pixel, breaks the comparison.
        Bytes rows(c.size, 0xEE);
        EXPECT_EQ(platform::UnpackPictureInto(data, rows, c.pixelBytes), c.taken);
        if (c.taken) {
            EXPECT_EQ(rows, c.rows);
        }
    }
}

// Each case fails for one reason: a zero width, a run filling 3 of 4 pixels, 4 pixels poured into
// 2, 2 literals poured into 1, or a chunk missing bytes.
TEST(PackedPicture, RefusesWhatIsNotExactlyAPicture) {
    struct Case {
        const char* what;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"a bitmap file", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}},
        {"no size", Header(0, 5)},
        {"too few pixels", Join(Header(2, 2), {128 + 2, 1, 2, 3})},
        {"a run past the end of the picture", Join(Header(2, 1), {128 + 3, 1, 2, 3})},
        {"literals past the end of the picture", Join(Header(1, 1), {1, 1, 2, 3, 4, 5, 6})},
        {"a run cut short", Join(Header(2, 1), {128 + 2, 1, 2})},
        {"literals cut short", Join(Header(2, 1), {1, 1, 2, 3, 4})},
    };
    for (const Case& c : cases) EXPECT_FALSE(platform::UnpackPicture(c.data)) << c.what;
}

}  // namespace
