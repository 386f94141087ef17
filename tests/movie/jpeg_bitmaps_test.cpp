// JPEG pictures as movies store them: tables shared through JPEGTables, tables inside the picture
// (with the extra end/start markers old writers put between them), and a compressed alpha plane.
// The JPEG is made here by GDI+ and split into its tables and its image data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <zlib.h>

#include "movie/JpegTables.h"
#include "movie/MovieRenderer.h"
#include "movie/SwfParser.h"
#include "swf_writer.h"

namespace {

using namespace swftest;

constexpr int kSide = 32;  // each quarter a whole block of colour samples

// A 32x32 JPEG: red, green, blue and white quarters (top left, top right, bottom left, bottom right).
std::vector<uint8_t> QuarteredJpeg() {
    // The bitmap is 24-bit with no alpha, so the JPEG carries colour only; the alpha case below
    // adds its own plane through Jpeg3.
    Gdiplus::Bitmap bmp(kSide, kSide, PixelFormat24bppRGB);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Rows and columns from 16 up are the low and right halves: for example (20, 5) is
            // right and not low, so it is green, and (5, 20) is low and left, so it is blue.
            bool right = x >= kSide / 2, low = y >= kSide / 2;
            Gdiplus::Color c = !low ? (right ? Gdiplus::Color(0, 255, 0) : Gdiplus::Color(255, 0, 0))
                                    : (right ? Gdiplus::Color(255, 255, 255) : Gdiplus::Color(0, 0, 255));
            bmp.SetPixel(x, y, c);
        }
    }
    CLSID jpeg{0x557cf401, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
    Gdiplus::EncoderParameters params{};
    // A high quality keeps the solid quarters near their colours; the probes still allow 24 a
    // channel for what the encoding loses.
    ULONG quality = 95;
    params.Count = 1;
    params.Parameter[0].Guid = Gdiplus::EncoderQuality;
    params.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
    params.Parameter[0].NumberOfValues = 1;
    params.Parameter[0].Value = &quality;
    IStream* stream = nullptr;
    std::vector<uint8_t> out;
    // With TRUE the stream frees its memory on Release; if the stream cannot be made, the empty
    // result fails the size check in the test.
    if (CreateStreamOnHGlobal(nullptr, TRUE, &stream) != S_OK) return out;
    if (bmp.Save(stream, &jpeg, &params) == Gdiplus::Ok) {
        HGLOBAL mem = nullptr;
        STATSTG stat{};
        // The stream's size, not the memory block's, bounds the copy, since the HGLOBAL can be
        // larger than what Save wrote.
        if (GetHGlobalFromStream(stream, &mem) == S_OK && stream->Stat(&stat, STATFLAG_NONAME) == S_OK) {
            if (const void* p = GlobalLock(mem)) {
                out.assign(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + stat.cbSize.QuadPart);
                GlobalUnlock(mem);
            }
        }
    }
    // Release also frees the HGLOBAL, so the bytes must be copied out before this point.
    stream->Release();
    return out;
}

// The JPEG cut in two: the quantisation and Huffman tables, and the rest; each with its own start
// and end markers, as movies keep them.
struct SplitJpeg {
    std::vector<uint8_t> tables, image;
};
// Each segment after the start marker is 0xFF, a marker byte and a big-endian length that counts
// itself but not the marker. Quantisation (DB) and Huffman (C4) segments go to tables and every
// other segment goes to image; at the scan (DA) the entropy data and the end marker go to image in
// one piece. The walk stops at a byte that is not 0xFF or when fewer than four bytes remain.
SplitJpeg Split(const std::vector<uint8_t>& jpeg) {
    SplitJpeg s;
    s.tables = {0xFF, 0xD8};
    s.image = {0xFF, 0xD8};
    size_t i = 2;
    while (i + 4 <= jpeg.size() && jpeg[i] == 0xFF) {
        uint8_t m = jpeg[i + 1];
        size_t len = (size_t{jpeg[i + 2]} << 8) | jpeg[i + 3];
        auto& to = m == 0xDB || m == 0xC4 ? s.tables : s.image;
        // A segment at i = 2 with length 67 covers bytes 2 to 70, so the next one starts at 71;
        // the clamp stops a length running past the file.
        size_t end = m == 0xDA ? jpeg.size() : std::min(jpeg.size(), i + 2 + len);
        to.insert(to.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(i), jpeg.begin() + static_cast<std::ptrdiff_t>(end));
        i = end;
    }
    // The image already ends with the file's own end marker, taken with the scan, so only the
    // tables get one here.
    s.tables.insert(s.tables.end(), {0xFF, 0xD9});
    return s;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The two-byte character id, low byte first.
std::vector<uint8_t> Id(uint16_t id) { return {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)}; }

// DefineBitsJPEG3: the JPEG, then `alpha` (one byte a pixel) compressed.
std::vector<uint8_t> Jpeg3(uint16_t id, const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& alpha) {
    // compress2 writes the real packed length back into size, and the buffer is cut to it.
    uLongf size = compressBound(static_cast<uLong>(alpha.size()));
    std::vector<uint8_t> packed(size);
    compress2(packed.data(), &size, alpha.data(), static_cast<uLong>(alpha.size()), 9);
    packed.resize(size);
    Bits b;
    b.u16(id);
    // The count lets the reader find where the JPEG ends and the zlib alpha begins: after a
    // 1000-byte JPEG the alpha starts 1006 bytes into the tag body.
    b.u32(static_cast<uint32_t>(jpeg.size()));
    b.bytes(jpeg);
    b.bytes(packed);
    return Tag(35, b.out);
}

struct JpegCase {
    const char* name;
    std::vector<std::vector<uint8_t>> defs;  // defines bitmap 1 (and maybe more)
    uint32_t halfAlpha;                      // the alpha of the left half, 255 when opaque
};

uint32_t At(const std::vector<uint32_t>& px, int x, int y) { return px[static_cast<size_t>(y) * kSide + x]; }

// True when every channel of `got` is within `tol` of `want`.
bool Near(uint32_t got, uint32_t want, int tol) {
    // All four bytes are compared, alpha included.
    for (int shift = 0; shift < 32; shift += 8) {
        int d = static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(d) > tol) return false;
    }
    return true;
}

// Premultiplied `argb` over a black background.
uint32_t OverBlack(uint32_t rgb, uint32_t alpha) {
    // Red at alpha 128 gives 255 * 128 / 255 = 128 in the red channel, so the result is
    // 0xFF800000; over black, the result stays opaque.
    auto ch = [&](int shift) { return (((rgb >> shift) & 0xFF) * alpha / 255) << shift; };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

TEST(MovieJpeg, PicturesInEveryStoredFormDrawTheirColours) {
    ASSERT_TRUE(movie::EnsureGdiplus());
    std::vector<uint8_t> jpeg = QuarteredJpeg();
    ASSERT_GT(jpeg.size(), 100u);
    SplitJpeg split = Split(jpeg);
    ASSERT_GT(split.tables.size(), 50u);
    // Only the left half is 128, which matches the halfAlpha of the JPEG3 case; the left probes at
    // x 8 read it.
    std::vector<uint8_t> alpha(kSide * kSide, 255);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide / 2; ++x) alpha[static_cast<size_t>(y) * kSide + x] = 128;
    const std::vector<uint8_t> endStart{0xFF, 0xD9, 0xFF, 0xD8};
    // The first case defines bitmap 2 before bitmap 1, so one JPEGTables serves two pictures. The
    // second cuts the end marker off the tables and the start marker off the image, so no markers
    // lie between them once joined.
    const JpegCase cases[] = {
        {"DefineBits sharing JPEGTables with another picture",
         {Tag(8, split.tables), Tag(6, Concat({Id(2), split.image})), Tag(6, Concat({Id(1), split.image}))},
         255},
        {"DefineBits with the tables kept inside JPEGTables, no markers between",
         {Tag(8, std::vector<uint8_t>(split.tables.begin(), split.tables.end() - 2)),
          Tag(6, Concat({Id(1), std::vector<uint8_t>(split.image.begin() + 2, split.image.end())}))},
         255},
        {"DefineBits with empty JPEGTables and a whole JPEG", {Tag(8, {}), Tag(6, Concat({Id(1), jpeg}))}, 255},
        {"DefineBitsJPEG2 with tables, end and start markers, image",
         {Tag(21, Concat({Id(1), split.tables, split.image}))},
         255},
        {"DefineBitsJPEG2 starting with end and start markers", {Tag(21, Concat({Id(1), endStart, jpeg}))}, 255},
        {"DefineBitsJPEG3 with an alpha plane", {Jpeg3(1, Concat({split.tables, split.image}), alpha)}, 128},
    };
    for (const auto& c : cases) {
        // With byItself false, shape 10 shows bitmap 1 as a fill; with it true, bitmap 1 is placed
        // directly.
        for (bool byItself : {false, true}) {
            std::vector<std::vector<uint8_t>> tags{Background(0, 0, 0)};
            tags.insert(tags.end(), c.defs.begin(), c.defs.end());
            // 32 pixels at 20 twips a pixel, so the fill covers the whole stage.
            tags.push_back(BitmapRectShape(10, 1, kSide * 20, kSide * 20));
            tags.push_back(Place(1, byItself ? 1 : 10, 0, 0));
            tags.push_back(ShowFrame());
            auto data = Movie(kSide, kSide, 1, tags);
            auto m = movie::ParseMovie(data.data(), data.size());
            ASSERT_TRUE(m) << c.name;
            movie::MoviePlayback playback(*m, true);
            movie::FrameRenderer renderer(*m);
            std::vector<uint32_t> px(kSide * kSide, 0);
            renderer.Render(playback, px.data(), kSide, kSide, false);
            const struct {
                int x, y;
                uint32_t rgb;
                bool left;
            } probes[] = {{8, 8, 0xFF0000, true}, {24, 8, 0x00FF00, false}, {8, 24, 0x0000FF, true},
                          {24, 24, 0xFFFFFF, false}};
            for (const auto& p : probes) {
                uint32_t want = OverBlack(p.rgb, p.left ? c.halfAlpha : 255);
                EXPECT_TRUE(Near(At(px, p.x, p.y), want, 24))
                    << c.name << (byItself ? ", placed by itself" : ", as a fill") << " at " << p.x << "," << p.y
                    << ": " << std::hex << At(px, p.x, p.y) << " want " << want;
            }
        }
    }
}

// Hostile or broken JPEG data: no picture and no read outside the data.
TEST(MovieJpeg, BrokenStreamsAreRefused) {
    const std::vector<uint8_t> sofOnly{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 8, 0x00, 0x10, 0x00, 0x10, 1, 1, 0x11, 0};
    const struct {
        const char* name;
        std::vector<uint8_t> tables, image;
    } cases[] = {
        {"empty", {}, {}},
        {"not a JPEG", {}, {0x89, 'P', 'N', 'G'}},
        {"no scan", {}, sofOnly},
        {"segment longer than the data", {}, {0xFF, 0xD8, 0xFF, 0xDB, 0xFF, 0xFF, 1, 2}},
        {"segment length below two", {}, {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x01, 0xFF, 0xDA, 0, 2}},
        {"tables that are not JPEG", {1, 2, 3}, {0xFF, 0xD8, 0xFF, 0xDA, 0, 2}},
        {"cut inside a length", {}, {0xFF, 0xD8, 0xFF, 0xDB, 0x00}},
    };
    for (const auto& c : cases) {
        movie::JpegImage out;
        // Each stream must be refused.
        EXPECT_FALSE(movie::JoinJpeg(c.tables.data(), c.tables.size(), c.image.data(), c.image.size(), &out))
            << c.name;
    }
    movie::JpegImage out;
    // The same frame with a short scan and an end marker added is accepted, so the no-scan case
    // above is refused only for lacking its scan.
    std::vector<uint8_t> withScan = Concat({sofOnly, {0xFF, 0xDA, 0x00, 0x02, 0x12, 0x34, 0xFF, 0xD9}});
    ASSERT_TRUE(movie::JoinJpeg(nullptr, 0, withScan.data(), withScan.size(), &out));
    // The size is read from the frame segment of sofOnly.
    EXPECT_EQ(out.width, 16);
    EXPECT_EQ(out.height, 16);
}

// A picture larger than the bitmap limit is not kept (its data could decode into gigabytes).
TEST(MovieJpeg, PictureAboveTheBitmapLimitIsNotKept) {
    // A frame header whose size is beyond the bitmap limit, followed by an empty scan.
    std::vector<uint8_t> big{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 8, 0xFF, 0xFF, 0xFF, 0xFF, 1, 1, 0x11, 0,
                             0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9};
    auto data = Movie(16, 16, 1, {Tag(21, Concat({Id(1), big})), ShowFrame()});
    auto m = movie::ParseMovie(data.data(), data.size());
    ASSERT_TRUE(m);
    // The movie still loads; only character 1 is absent from it.
    EXPECT_EQ(m->characters.count(1), 0u);
}

}  // namespace
