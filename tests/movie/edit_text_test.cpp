// Text fields: a font of blocks made here (one em is 1024 units, drawn at 1024 twips so that one
// unit is one twip), fields that use it, and the pixels where the glyphs must or must not land.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "movie/EditText.h"
#include "movie/SystemFonts.h"
#include "movie/SwfDraw.h"
#include "movie/SwfParser.h"
#include "movie/SwfTimeline.h"
#include "swf_writer.h"

namespace {

using namespace swftest;

constexpr int kW = 200, kH = 100;  // stage and field, pixels
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kGrey = 0xFF808080u, kWhite = 0xFFFFFFFFu,
                   kBlack = 0xFF000000u;

// Glyph records: a filled box from (x0, y0) to (x1, y1) em units (y grows down, the baseline at 0).
std::vector<uint8_t> BoxGlyph(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    Bits b;
    b.ub(1, 4);  // fill bits
    b.ub(0, 4);  // line bits
    b.ub(0, 1);  // style change: move, fill1 = 1
    b.ub(0x05, 5);
    b.ub(16, 5);
    b.sb(x0, 16);
    b.sb(y0, 16);
    b.ub(1, 1);
    auto line = [&](bool vertical, int32_t d) {
        b.ub(1, 1);
        b.ub(1, 1);
        b.ub(16 - 2, 4);
        b.ub(0, 1);
        b.ub(vertical ? 1 : 0, 1);
        b.sb(d, 16);
    };
    line(false, x1 - x0);
    line(true, y1 - y0);
    line(false, x0 - x1);
    line(true, y0 - y1);
    b.ub(0, 6);
    b.align();
    return b.out;
}

struct TestGlyph {
    char16_t code;
    std::vector<uint8_t> records;
    int16_t advance;
};

// DefineFont2 with a layout: ascent 800, descent 200; `A` and `*` are blocks 500 wide and 700
// high, `I` a bar 100 wide, the space empty.
std::vector<uint8_t> BlockFont(uint16_t id, const std::string& name, bool bold) {
    const std::vector<TestGlyph> glyphs{{u'A', BoxGlyph(0, -700, 500, 0), 600},
                                        {u'I', BoxGlyph(0, -700, 100, 0), 200},
                                        {u'*', BoxGlyph(0, -700, 500, 0), 600},
                                        {u' ', {0x10, 0x00}, 300}};
    Bits b;
    b.u16(id);
    b.u8(static_cast<uint8_t>(0x80 | 0x04 | (bold ? 0x01 : 0)));  // layout, wide codes
    b.u8(0);
    b.u8(static_cast<uint8_t>(name.size()));
    for (char c : name) b.u8(static_cast<uint8_t>(c));
    b.u16(static_cast<uint16_t>(glyphs.size()));
    size_t offset = 2 * (glyphs.size() + 1);
    for (const auto& g : glyphs) {
        b.u16(static_cast<uint16_t>(offset));
        offset += g.records.size();
    }
    b.u16(static_cast<uint16_t>(offset));  // code table
    for (const auto& g : glyphs) b.bytes(g.records);
    for (const auto& g : glyphs) b.u16(g.code);
    b.u16(800);
    b.u16(200);
    b.u16(0);
    for (const auto& g : glyphs) b.u16(static_cast<uint16_t>(g.advance));
    for (size_t i = 0; i < glyphs.size(); ++i) Rect(b, 0, 0, 0, 0);
    b.u16(0);  // no kerning
    return Tag(48, b.out);
}

struct Field {
    explicit Field(std::string t) : text(std::move(t)) {}
    std::string text;
    bool html = false, wordWrap = false, multiline = false, border = false, password = false;
    bool hasFont = true;
    uint16_t height = 1024;
    uint8_t align = 0;
    uint16_t leftMargin = 0, indent = 0;
    Field& Html() { return html = true, *this; }
    Field& Wrap() { return wordWrap = true, *this; }
    Field& Multiline() { return multiline = true, *this; }
    Field& Border() { return border = true, *this; }
    Field& Password() { return password = true, *this; }
    Field& DeviceFont() { return hasFont = false, *this; }
    Field& Align(uint8_t a) { return align = a, *this; }
    Field& Margins(uint16_t left, uint16_t firstLine) { return leftMargin = left, indent = firstLine, *this; }
};

// DefineEditText `id` over the whole stage, in red, with font 1.
std::vector<uint8_t> EditTextTag(uint16_t id, const Field& f) {
    Bits b;
    b.u16(id);
    Rect(b, 0, kW * 20, 0, kH * 20);
    b.u8(static_cast<uint8_t>(0x80 | (f.wordWrap ? 0x40 : 0) | (f.multiline ? 0x20 : 0) | (f.password ? 0x10 : 0) |
                              0x04 | (f.hasFont ? 0x01 : 0)));
    b.u8(static_cast<uint8_t>(0x20 | (f.border ? 0x08 : 0) | (f.html ? 0x02 : 0) | (f.hasFont ? 0x01 : 0)));
    if (f.hasFont) {
        b.u16(1);
        b.u16(f.height);
    }
    b.u8(255);  // red
    b.u8(0);
    b.u8(0);
    b.u8(255);
    b.u8(f.align);
    b.u16(f.leftMargin);
    b.u16(0);
    b.u16(f.indent);
    b.u16(0);  // leading
    b.u8(0);   // no variable name
    for (char c : f.text) b.u8(static_cast<uint8_t>(c));
    b.u8(0);
    return Tag(37, b.out);
}

std::vector<uint32_t> DrawField(const Field& f, movie::DeviceFonts* devices = nullptr) {
    auto data = Movie(kW, kH, 1,
                      {Background(0x80, 0x80, 0x80), BlockFont(1, "Blocks", false), BlockFont(2, "Blocks", true),
                       EditTextTag(5, f), Place(1, 5, 0, 0), ShowFrame()});
    auto m = movie::ParseMovie(data.data(), data.size(), {}, devices);
    std::vector<uint32_t> px(static_cast<size_t>(kW) * kH, 0);
    if (!m) return px;
    movie::MoviePlayback p(*m, true);
    movie::DrawFrame(p, px.data(), kW, kH, kW, false, nullptr);
    return px;
}

struct Probe {
    int x, y;
    uint32_t color;
};

// Line 1's glyphs stand from y 7 to 42 px (baseline 42), line 2's from 57 to 92; the text starts at
// x 2 px (the gutter), an `A` is 25 px wide and advances 30, a space 15.
TEST(MovieEditText, FieldsPlaceTheirGlyphsByTheirFormat) {
    const struct {
        const char* name;
        Field field;
        std::vector<Probe> probes;
    } cases[] = {
        {"left", Field("A"), {{14, 25, kRed}, {40, 25, kGrey}, {14, 5, kGrey}, {14, 44, kGrey}}},
        {"right", Field("A").Align(1), {{180, 25, kRed}, {14, 25, kGrey}}},
        {"centre", Field("A").Align(2), {{97, 25, kRed}, {14, 25, kGrey}}},
        {"margin and indent", Field("A").Margins(400, 200),
         {{44, 25, kRed}, {14, 25, kGrey}}},
        {"word wrap", Field("A A A A A A").Wrap().Multiline(), {{14, 75, kRed}, {190, 25, kGrey}}},
        {"no word wrap: one line", Field("A A A A A A").Multiline(), {{14, 75, kGrey}}},
        {"multi-line breaks at returns", Field("A\rA").Multiline(), {{14, 75, kRed}, {44, 25, kGrey}}},
        {"single line runs returns on", Field("A\rA"), {{14, 75, kGrey}, {44, 25, kRed}}},
        {"border and background", Field("").Border(),
         {{0, 0, kBlack}, {0, 50, kBlack}, {100, 0, kBlack}, {100, 50, kWhite}}},
        {"password", Field("I").Password(), {{14, 25, kRed}}},
        {"plain I is thin", Field("I"), {{14, 25, kGrey}, {4, 25, kRed}}},
        {"html paragraph align and colour", Field("<p align=\"right\"><font color=\"#00FF00\">A</font></p>").Html(),
         {{180, 25, kGreen}, {14, 25, kGrey}}},
        {"html br", Field("A<br>A").Html().Multiline(), {{14, 75, kRed}}},
        {"html paragraphs", Field("<p>A</p><p>A</p>").Html().Multiline(), {{14, 75, kRed}}},
        {"html font size", Field("<font size=\"10\">A</font>").Html(), {{3, 7, kRed}, {14, 25, kGrey}}},
        {"html underline", Field("<u>A</u>").Html(), {{14, 47, kRed}}},
        {"no underline", Field("A").Html(), {{14, 47, kGrey}}},
        {"html entities", Field("&lt;&amp;&#65;").Html(), {{14, 25, kRed}}},
        {"device font without a source draws nothing", Field("A").DeviceFont(),
         {{14, 25, kGrey}}},
    };
    for (const auto& c : cases) {
        auto px = DrawField(c.field);
        for (const auto& p : c.probes)
            EXPECT_EQ(px[static_cast<size_t>(p.y) * kW + p.x], p.color) << c.name << " at " << p.x << "," << p.y;
    }
}

// A face name with <b> picks the bold font of that name (font 2 here).
TEST(MovieEditText, HtmlBoldPicksTheBoldFontOfTheFace) {
    auto data = Movie(kW, kH, 1,
                      {BlockFont(1, "Blocks", false), BlockFont(2, "Blocks", true),
                       EditTextTag(5, Field("<font face=\"Blocks\"><b>A</b>A</font>").Html()), ShowFrame()});
    auto m = movie::ParseMovie(data.data(), data.size());
    ASSERT_TRUE(m);
    const movie::Text& text = *m->characters.at(5).text;
    ASSERT_EQ(text.glyphs.size(), 2u);
    EXPECT_TRUE(text.fonts.at(text.glyphs[0].font)->bold);
    EXPECT_FALSE(text.fonts.at(text.glyphs[1].font)->bold);
    EXPECT_EQ(text.glyphs[1].x - text.glyphs[0].x, 600);
}

// System fonts come from the platform's source; the field asks for the characters it shows.
class OneFont : public movie::DeviceFonts {
public:
    std::shared_ptr<const movie::Font> font;
    std::u32string asked;
    std::shared_ptr<const movie::Font> Get(const std::string&, bool, bool, const std::u32string& chars) override {
        asked = chars;
        return font;
    }
};

TEST(MovieEditText, DeviceFontFieldsUseTheSystemFont) {
    auto data = Movie(kW, kH, 1, {BlockFont(1, "Blocks", false), ShowFrame()});
    auto m = movie::ParseMovie(data.data(), data.size());
    ASSERT_TRUE(m);
    OneFont devices;
    devices.font = m->characters.at(1).font;
    Field f = Field("A").DeviceFont();
    auto px = DrawField(f, &devices);
    EXPECT_EQ(px[8 * kW + 4], kRed);  // 240 twips high: a quarter of the size above
    EXPECT_NE(devices.asked.find(U'A'), std::u32string::npos);
}

// The system's fonts give outlines: a device-font field shows its text in the field's colour.
TEST(MovieEditText, SystemFontsGiveOutlinesAndAdvances) {
    auto font = movie::SystemFonts()->Get("_sans", false, false, U"A ");
    ASSERT_TRUE(font);
    ASSERT_EQ(font->codes.size(), 2u);
    EXPECT_FALSE(font->glyphs[0].layers.at(0).fillPaths.at(0).contours.empty());
    EXPECT_GT(font->advances[0], font->advances[1]);
    EXPECT_GT(font->ascent, 0);
    auto px = DrawField(Field("AAAA").DeviceFont(), movie::SystemFonts());
    EXPECT_GT(std::count(px.begin(), px.end(), kRed), 10);
}

// Hostile fields: a long text stops at the glyph limit; a font that claims more glyphs than it
// holds, a cut field and broken HTML load without harm.
TEST(MovieEditText, HostileFieldsStayWithinTheLimits) {
    movie::ParseLimits limits;
    limits.maxGlyphsPerField = 500;
    std::string many(60000, 'A');
    std::vector<uint8_t> lyingFont{0x01, 0x00, 0x84, 0x00, 0x00, 0xFF, 0xFF, 0x04, 0x00};
    const struct {
        const char* name;
        std::vector<std::vector<uint8_t>> tags;
        size_t maxGlyphs;
    } cases[] = {
        {"60,000 characters", {BlockFont(1, "Blocks", false), EditTextTag(5, Field(many).Wrap().Multiline())}, 500},
        {"60,000 characters of HTML tags", {BlockFont(1, "Blocks", false), EditTextTag(5, Field(std::string(20000, '<') + ">A").Html())}, 500},
        {"a font claiming 65,535 glyphs", {Tag(48, lyingFont), EditTextTag(5, Field("AAAA"))}, 0},
        {"a field cut short", {BlockFont(1, "Blocks", false), Tag(37, {5, 0, 0x08})}, 0},
        {"unclosed tags and entities", {BlockFont(1, "Blocks", false), EditTextTag(5, Field("<font size='9999'><b><i>&#99999999;&amp").Html())}, 500},
    };
    for (const auto& c : cases) {
        std::vector<std::vector<uint8_t>> tags = c.tags;
        tags.push_back(Place(1, 5, 0, 0));
        tags.push_back(ShowFrame());
        auto data = Movie(kW, kH, 1, tags);
        auto m = movie::ParseMovie(data.data(), data.size(), limits);
        ASSERT_TRUE(m) << c.name;
        auto it = m->characters.find(5);
        if (it != m->characters.end() && it->second.text) {
            EXPECT_LE(it->second.text->glyphs.size(), c.maxGlyphs) << c.name;
        }
        movie::MoviePlayback p(*m, true);
        std::vector<uint32_t> px(static_cast<size_t>(kW) * kH);
        movie::DrawFrame(p, px.data(), kW, kH, kW, false, nullptr);
    }
}

}  // namespace
