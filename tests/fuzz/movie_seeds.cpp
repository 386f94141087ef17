// Writes seed movies for the movie fuzzer with what the reference movies lack: a JPEG3 picture with
// an alpha plane, DefineBits with shared tables, text fields (plain, HTML, device font) and a font
// of many glyphs. Usage: movie_seeds DIR
#include <cstdio>
#include <string>

#include "movie/swf_writer.h"

namespace {

using namespace swftest;

// A JPEG skeleton: tables, a 16x16 frame header and a scan with a few bytes of data.
const std::vector<uint8_t> kTables{0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                   1,    1,    1,    1,    1,    1,    1,    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                   1,    1,    1,    1,    1,    1,    1,    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                   1,    1,    1,    1,    1,    1,    1,    1, 0xFF, 0xD9};
// Joined after kTables it makes a whole JPEG stream; after a two-byte little-endian character id
// it is a DefineBits body that leans on the shared tables.
const std::vector<uint8_t> kImage{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 8, 0x00, 0x10, 0x00, 0x10, 1, 1, 0x11, 0,
                                  0xFF, 0xDA, 0x00, 0x08, 1, 1, 0, 0, 0x3F, 0, 0x12, 0x34, 0xFF, 0xD9};

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Appends the zero terminator that SWF strings end with.
std::vector<uint8_t> Text(const std::string& s) {
    std::vector<uint8_t> out(s.begin(), s.end());
    out.push_back(0);
    return out;
}

// DefineFont2 of `count` empty glyphs with codes and a layout.
std::vector<uint8_t> ManyGlyphFont(uint16_t id, uint16_t count) {
    Bits b;
    b.u16(id);
    b.u8(0x80 | 0x04);
    b.u8(0);
    b.u8(1);
    b.u8('F');
    b.u16(count);
    // An offset table of count + 1 entries (2 * (count + 1) bytes) comes first, then one byte per
    // glyph, so glyph i starts at 2 * (count + 1) + i and the last entry points just past the
    // glyphs; for 100 glyphs the entries run from 202 to 302.
    for (uint16_t i = 0; i <= count; ++i) b.u16(static_cast<uint16_t>(2 * (count + 1) + (i < count ? i : count)));
    for (uint16_t i = 0; i < count; ++i) b.u8(0x10);
    // Codes start at 32, so 100 glyphs cover 32 to 131, which includes the 'A' and 'V' the fields
    // use.
    for (uint16_t i = 0; i < count; ++i) b.u16(static_cast<uint16_t>(32 + i));
    b.u16(800);
    b.u16(200);
    b.u16(0);
    for (uint16_t i = 0; i < count; ++i) b.u16(500);
    for (uint16_t i = 0; i < count; ++i) Rect(b, 0, 0, 0, 0);
    // A single kerning pair, 'A' followed by 'V', which the seed texts repeat.
    b.u16(1);
    b.u16('A');
    b.u16('V');
    b.u16(static_cast<uint16_t>(-50));
    return Tag(48, b.out);
}

// DefineEditText over 200x100 px with font 1 (or none), HTML or not.
std::vector<uint8_t> Field(uint16_t id, bool font, bool html, const std::string& text) {
    Bits b;
    b.u16(id);
    // 4000 by 2000 twips at 20 twips a pixel gives the 200 by 100 pixels named above.
    Rect(b, 0, 4000, 0, 2000);
    // The 0x01 bit in both flag bytes follows `font` and the 0x02 bit of the second follows
    // `html`; the font id and height below are written only when that bit is set.
    b.u8(static_cast<uint8_t>(0x80 | 0x40 | 0x20 | 0x04 | (font ? 0x01 : 0)));
    b.u8(static_cast<uint8_t>(0x20 | 0x08 | (html ? 0x02 : 0) | (font ? 0x01 : 0)));
    if (font) {
        b.u16(1);
        b.u16(400);
    }
    for (uint8_t v : {0, 0, 255, 255}) b.u8(v);
    b.u8(2);
    b.u16(100);
    b.u16(100);
    b.u16(40);
    b.u16(20);
    // An empty string, just its terminator, comes before the field's text.
    b.u8(0);
    b.bytes(Text(text));
    return Tag(37, b.out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    // 256 alpha bytes of 128, one per pixel of the 16x16 picture, packed with zlib at level 9;
    // packedSize goes in as the buffer's size and comes back as the packed length.
    std::vector<uint8_t> alpha(256, 128);
    uLongf packedSize = compressBound(256);
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, alpha.data(), 256, 9);
    packed.resize(packedSize);
    Bits jpeg3;
    jpeg3.u16(1);
    // The 32-bit length counts only the JPEG data, so the parser can find where the alpha plane
    // starts.
    jpeg3.u32(static_cast<uint32_t>(kTables.size() + kImage.size()));
    jpeg3.bytes(Join({kTables, kImage}));
    jpeg3.bytes(packed);
    const std::string html = "<p align=\"center\"><font face=\"F\" size=\"+4\" color=\"#ff0000\"><b>A&amp;V</b><br><i>"
                             "<u>AVAV</u></i></font></p><p>A V &#65;&#x56;</p>";
    // Each seed lists the tags of one movie in order; {1, 0} and {2, 0} are character ids 1 and 2
    // in little-endian order, placed before the JPEG data.
    const struct {
        const char* name;
        std::vector<std::vector<uint8_t>> tags;
    } seeds[] = {
        {"jpeg3-alpha", {Tag(35, jpeg3.out), BitmapRectShape(2, 1, 320, 320), Place(1, 2, 0, 0), Place(2, 1, 40, 40)}},
        {"jpeg-tables", {Tag(8, kTables), Tag(6, Join({{1, 0}, kImage})), Tag(6, Join({{2, 0}, kImage})),
                         BitmapRectShape(3, 2, 320, 320), Place(1, 3, 0, 0)}},
        {"jpeg2-markers", {Tag(21, Join({{1, 0}, kTables, kImage})), Place(1, 1, 0, 0)}},
        {"edittext-html", {ManyGlyphFont(1, 100), Field(2, true, true, html), Place(1, 2, 0, 0)}},
        {"edittext-plain", {ManyGlyphFont(1, 100), Field(2, true, false, "A V A V\rAV VA AAAAAAAAAAAAA"),
                            Place(1, 2, 0, 0)}},
        {"edittext-device", {Field(2, false, true, html), Place(1, 2, 0, 0)}},
        {"font-many-glyphs", {ManyGlyphFont(1, 4000), Field(2, true, false, std::string(300, 'A')), Place(1, 2, 0, 0)}},
    };
    for (const auto& s : seeds) {
        // A copy, because the seed table is const and each movie still needs a ShowFrame at its
        // end.
        std::vector<std::vector<uint8_t>> tags = s.tags;
        tags.push_back(ShowFrame());
        for (bool compressed : {false, true}) {
            auto data = Movie(200, 100, 1, tags, compressed);
            // For example DIR/seed-jpeg3-alpha.swf and DIR/seed-jpeg3-alpha-cws.swf, one
            // uncompressed and one compressed.
            std::string path = std::string(argv[1]) + "/seed-" + s.name + (compressed ? "-cws" : "") + ".swf";
            FILE* f = std::fopen(path.c_str(), "wb");
            // A file that cannot be opened ends the run with 1, and the seeds already written stay
            // on disk.
            if (!f) return 1;
            std::fwrite(data.data(), 1, data.size(), f);
            std::fclose(f);
        }
    }
    return 0;
}
