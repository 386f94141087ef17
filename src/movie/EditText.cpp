/*
 * Reads an edit-text field record and lays its text out into placed glyphs, plus a shape for the
 * border box and underlines when either is drawn. Layout splits the text into paragraphs of
 * characters, each tagged with an index into a list of formats: plain text uses one format, and
 * HtmlReader adds one for each opened font, b, i or u tag. ResolveFonts then maps each format to a
 * font, taken from the field's embedded font, from FontNames by face and style, or from
 * DeviceFonts for the characters that format shows. Each paragraph is measured, kerned, broken
 * into lines against the box and emitted as TextGlyph records, with counts of glyphs, underlines,
 * formats and paragraphs capped.
 */
#include "movie/EditText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "movie/BuiltShapes.h"
#include "movie/SwfShape.h"

namespace movie {

// Each optional part is read only when its flag bit is set, in the record's order. A font class
// name is read and dropped but still brings a height, and the variable name is skipped. No single
// read is checked; the result is what r.ok() reports after all of them.
bool ReadEditText(SwfReader& r, EditText* f) {
    f->bounds = ReadRect(r);
    uint8_t a = r.u8(), b = r.u8();
    bool hasText = a & 0x80, hasColor = a & 0x04, hasMaxLength = a & 0x02;
    f->wordWrap = a & 0x40;
    f->multiline = a & 0x20;
    f->password = a & 0x10;
    f->hasFont = a & 0x01;
    bool hasFontClass = b & 0x80, hasLayout = b & 0x20;
    f->border = b & 0x08;
    f->html = b & 0x02;
    f->useOutlines = b & 0x01;
    if (f->hasFont) f->fontId = r.u16();
    if (hasFontClass) r.str();
    if (f->hasFont || hasFontClass) f->height = r.u16();
    if (hasColor) f->color = ReadRgba(r);
    if (hasMaxLength) f->maxLength = r.u16();
    if (hasLayout) {
        f->align = r.u8();
        f->leftMargin = r.u16();
        f->rightMargin = r.u16();
        f->indent = r.u16();
        f->leading = r.s16();
    }
    r.str();  // variable name
    if (hasText) f->text = r.str();
    return r.ok();
}

namespace {

// 40 twips is two pixels at 20 twips a pixel.
constexpr int32_t kGutter = 40;  // twips between the box and its text, each side
// That is 262,144 code points, cut after decoding so no UTF-8 sequence is split.
constexpr size_t kMaxSource = 256u << 10;  // characters of a field's text looked at, markup included

// UTF-8 to code points; a broken sequence gives U+FFFD for its first byte.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xxxxxxx one, 110xxxxx two, 1110xxxx three, 11110xxx
        // four, anything else zero. For C3 A9, n is 2, cp starts at 0x03 and becomes (0x03 << 6) |
        // 0x29 = 0xE9.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        bool fine = n > 0 && i + n <= s.size();
        for (size_t k = 1; fine && k < n; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            fine = (d & 0xC0) == 0x80;
            cp = (cp << 6) | (d & 0x3F);
        }
        out.push_back(fine ? cp : U'\uFFFD');
        // A broken sequence moves on by one byte, so the bytes after it are read again as possible
        // lead bytes.
        i += fine ? n : 1;
    }
    return out;
}

// Index 0 of a layout's format list is the field's base, and each opening style tag adds a changed
// copy. Size is in twips, so 240 is 12 pixels.
struct Format {
    std::string face;  // empty: the field's font
    int32_t size = 240;
    Rgba color;
    bool bold = false, italic = false, underline = false, kerning = false;
};

// format indexes the format list built alongside the paragraphs.
struct Char {
    char32_t cp;
    size_t format;
};

// align: 0 left, 1 right, 2 center, 3 justify, as Tag parses it and LayLine applies it.
struct Paragraph {
    uint8_t align = 0;
    std::vector<Char> chars;
};

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The HTML subset text fields take: p, br, font (color, size, face), b, i, u; other tags are
// ignored and their text kept.
class HtmlReader {
public:
    // Format 0, the stack's bottom entry and one empty paragraph exist from the start, so Put, Tag
    // and NewParagraph always have a back() to use, and a closing tag never pops the base.
    HtmlReader(const std::u32string& src, const Format& base, uint8_t align) : src_(src) {
        formats_.push_back(base);
        stack_.push_back(0);
        paras_.push_back({align, {}});
        defaultAlign_ = align;
    }

    // Read moves its formats and paragraphs out, so a reader serves one call.
    std::vector<Paragraph> Read(std::vector<Format>* formats) {
        size_t i = 0;
        while (i < src_.size()) {
            char32_t c = src_[i];
            if (c == U'<') {
                size_t end = src_.find(U'>', i);
                // A '<' without a later '>' ends the parse, and the rest of the text is dropped.
                if (end == std::u32string::npos) break;
                Tag(src_.substr(i + 1, end - i - 1));
                i = end + 1;
            } else if (c == U'&') {
                size_t end = src_.find(U';', i);
                char32_t e = 0;
                // An entity name is looked at only if ';' comes within 10 characters. Otherwise,
                // or when the name is unknown, the '&' is kept as text and scanning resumes just
                // after it.
                if (end != std::u32string::npos && end - i <= 10) e = Entity(src_.substr(i + 1, end - i - 1));
                if (e) {
                    Put(e);
                    i = end + 1;
                } else {
                    Put(c);
                    ++i;
                }
            } else {
                // Raw CR and LF are dropped, since in this markup only br, p and li tags break
                // lines.
                if (c != U'\r' && c != U'\n') Put(c);
                ++i;
            }
        }
        *formats = std::move(formats_);
        return std::move(paras_);
    }

private:
    void Put(char32_t c) { paras_.back().chars.push_back({c, stack_.back()}); }

    static char32_t Entity(const std::u32string& name) {
        std::string n(name.begin(), name.end());
        if (n == "amp") return U'&';
        if (n == "lt") return U'<';
        if (n == "gt") return U'>';
        if (n == "quot") return U'"';
        if (n == "apos") return U'\'';
        if (n == "nbsp") return 0xA0;
        // Numeric references take 1 to 7 decimal or hex digits, so stoul cannot overflow. "#x41"
        // gives 'A', while 0 or anything from 0x110000 up gives 0, which Read treats as no entity.
        if (n.size() > 1 && n[0] == '#') {
            bool hex = n[1] == 'x' || n[1] == 'X';
            std::string digits = n.substr(hex ? 2 : 1);
            if (digits.empty() || digits.size() > 7) return 0;
            for (char d : digits)
                if (!(hex ? std::isxdigit(static_cast<unsigned char>(d)) : std::isdigit(static_cast<unsigned char>(d))))
                    return 0;
            unsigned long v = std::stoul(digits, nullptr, hex ? 16 : 10);
            return v > 0 && v < 0x110000 ? static_cast<char32_t>(v) : 0;
        }
        return 0;
    }

    // Attribute `key` of a tag's text (already lower-cased names), or empty.
    static std::string Attr(const std::string& tag, const std::string& key) {
        // Matching runs on a lower-cased copy of the same length, so its offsets cut the value
        // from the original tag with its case kept. The key must follow whitespace, so "color"
        // inside "bgcolor" is passed over. For font color="#FF0000" the value is #FF0000; an
        // unquoted value ends at whitespace, and an unclosed quote gives empty.
        std::string low = Lower(tag);
        size_t at = 0;
        while ((at = low.find(key, at)) != std::string::npos) {
            bool start = at > 0 && std::isspace(static_cast<unsigned char>(low[at - 1]));
            size_t p = at + key.size();
            while (p < low.size() && low[p] == ' ') ++p;
            if (start && p < low.size() && low[p] == '=') {
                ++p;
                while (p < low.size() && low[p] == ' ') ++p;
                if (p >= low.size()) return {};
                char q = low[p];
                if (q == '"' || q == '\'') {
                    size_t e = low.find(q, p + 1);
                    if (e == std::string::npos) return {};
                    return tag.substr(p + 1, e - p - 1);
                }
                size_t e = p;
                while (e < low.size() && !std::isspace(static_cast<unsigned char>(low[e]))) ++e;
                return tag.substr(p, e - p);
            }
            // The key is not an attribute at this spot, so the search goes on after it.
            at = p;
        }
        return {};
    }

    void Push(const Format& f) {
        // Past 4096 stored formats no new one is kept and the last stored index is pushed instead.
        // The stack still grows by one for each opening tag, so closings stay paired.
        if (formats_.size() < 4096) formats_.push_back(f);
        stack_.push_back(formats_.size() - 1);
    }

    void Tag(const std::u32string& raw) {
        std::string tag;
        // Non-ASCII characters become '?', so names and attribute values compare as plain ASCII.
        for (char32_t c : raw) tag.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        bool closing = !tag.empty() && tag[0] == '/';
        // The name ends at whitespace or '/', so "br/" reads as br.
        size_t nameEnd = tag.find_first_of(" \t\r\n/", closing ? 1 : 0);
        std::string name = Lower(tag.substr(closing ? 1 : 0, nameEnd == std::string::npos ? std::string::npos
                                                                                           : nameEnd - (closing ? 1 : 0)));
        if (name == "br" || name == "sbr") {
            // A line break starts a paragraph that keeps the current alignment.
            NewParagraph(paras_.back().align);
            return;
        }
        if (name == "p" || name == "li") {
            // Closing p starts a paragraph in the field's alignment, and opening p starts one only
            // if the current paragraph has text. So "<p>a</p><p>b</p>" gives paragraphs "a", "b"
            // and a trailing empty one.
            if (closing) {
                NewParagraph(defaultAlign_);
            } else {
                std::string align = Lower(Attr(tag, "align"));
                // A missing or unknown align value falls back to the field's own alignment.
                uint8_t a = align == "right" ? 1 : align == "center" ? 2 : align == "justify" ? 3 : align == "left" ? 0
                                                                                                     : defaultAlign_;
                if (!paras_.back().chars.empty()) NewParagraph(a);
                paras_.back().align = a;
            }
            return;
        }
        // Any other tag is skipped, while Read keeps its text.
        if (name != "font" && name != "b" && name != "i" && name != "u") return;
        if (closing) {
            // A closing font, b, i or u pops whatever was opened last, whichever of these it
            // names.
            if (stack_.size() > 1) stack_.pop_back();
            return;
        }
        Format f = formats_[stack_.back()];
        if (name == "b") f.bold = true;
        if (name == "i") f.italic = true;
        if (name == "u") f.underline = true;
        if (name == "font") {
            std::string face = Attr(tag, "face");
            if (!face.empty()) f.face = face;
            std::string color = Attr(tag, "color");
            // Only #RRGGBB with six hex digits is taken, and alpha is kept: #FF8000 gives 255,
            // 128, 0.
            if (color.size() == 7 && color[0] == '#' &&
                std::all_of(color.begin() + 1, color.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
                unsigned long v = std::stoul(color.substr(1), nullptr, 16);
                f.color = {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), f.color.a};
            }
            std::string kerning = Attr(tag, "kerning");
            if (!kerning.empty()) f.kerning = kerning == "1";
            std::string size = Attr(tag, "size");
            if (!size.empty() && size.size() < 6) {
                // Size is in pixels, and a leading sign makes it relative to the current size. At
                // 240 twips (12 px), "+2" gives 14 px, which is 280 twips; results are clamped to
                // 1..1000 px.
                bool rel = size[0] == '+' || size[0] == '-';
                int v = std::atoi(size.c_str());
                int px = rel ? f.size / 20 + v : v;
                f.size = std::clamp(px, 1, 1000) * 20;
            }
        }
        Push(f);
    }

    void NewParagraph(uint8_t align) {
        // Past 65536 paragraphs, the text runs on in the last one.
        if (paras_.size() < 65536) paras_.push_back({align, {}});
    }

    // Held by reference, so the source has to outlive Read.
    const std::u32string& src_;
    std::vector<Format> formats_;
    std::vector<size_t> stack_;
    std::vector<Paragraph> paras_;
    uint8_t defaultAlign_ = 0;
};

// Glyphs are tinted white through an 8.8 fixed-point multiplier, as the reference renderer does:
// a channel of 153 comes out 152, while 0 and 255 stay.
Rgba GlyphColor(Rgba c) {
    auto ch = [](uint8_t v) { return static_cast<uint8_t>(255 * (v * 256 / 255) / 256); };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

// Used once per field. Run builds the result, and the references to the field, characters and
// names have to stay valid until it returns.
class Layout {
public:
    Layout(const EditText& field, const std::map<uint16_t, Character>& characters, const FontNames& names,
           DeviceFonts* devices, size_t maxGlyphs)
        : f_(field), chars_(characters), names_(names), devices_(devices), maxGlyphs_(maxGlyphs) {}

    std::shared_ptr<Text> Run() {
        text_ = std::make_shared<Text>();
        Format base;
        base.size = f_.height;
        base.color = f_.color;
        // Plain text takes the field's font as it is; HTML asks for bold and italic by tags.
        const Font* own = FontById(f_.fontId);
        if (own && !f_.html) {
            base.bold = own->bold;
            base.italic = own->italic;
        }
        std::u32string src = Decode(f_.text);
        // The source cap comes first. maxLength then cuts plain text only, since an HTML source
        // would count its markup too.
        if (src.size() > kMaxSource) src.resize(kMaxSource);
        if (f_.maxLength > 0 && !f_.html && src.size() > f_.maxLength) src.resize(f_.maxLength);
        std::vector<Paragraph> paras;
        if (f_.html) {
            paras = HtmlReader(src, base, f_.align).Read(&formats_);
        } else {
            formats_.push_back(base);
            paras.push_back({f_.align, {}});
            for (size_t i = 0; i < src.size(); ++i) {
                char32_t c = src[i];
                // CR, LF and CRLF each end one paragraph: "a\r\nb" gives "a" and "b".
                if (c == U'\r' || c == U'\n') {
                    if (c == U'\r' && i + 1 < src.size() && src[i + 1] == U'\n') ++i;
                    if (paras.size() < 65536) paras.push_back({f_.align, {}});
                    continue;
                }
                paras.back().chars.push_back({c, 0});
            }
        }
        // Starring comes after parsing, so markup is read first and paragraph breaks survive.
        // Every character, spaces included, shows as '*'.
        if (f_.password)
            for (auto& p : paras)
                for (auto& c : p.chars) c.cp = U'*';
        if (!f_.multiline) {
            // One line: the paragraphs run on.
            for (size_t i = 1; i < paras.size(); ++i)
                paras[0].chars.insert(paras[0].chars.end(), paras[i].chars.begin(), paras[i].chars.end());
            paras.resize(1);
        }
        // Box runs before any line, so the border's rectangles come ahead of the underlines in the
        // box shape.
        ResolveFonts(paras);
        Box();
        // y is the top of the next line, starting inside the gutter, and LayLine moves it down.
        int32_t y = f_.bounds.ymin + kGutter;
        bool first = true;
        for (const auto& p : paras) {
            if (glyphs_ >= maxGlyphs_) break;
            LayParagraph(p, &y, &first);
        }
        // The box shape is attached only when a border or an underline created it.
        if (box_) text_->box = box_;
        return text_;
    }

private:
    // advance is in twips. An item with font -1 draws nothing.
    struct Item {
        char32_t cp;
        size_t format;
        int font = -1;  // into text_->fonts, -1: no glyph
        uint32_t glyph = 0;
        double advance = 0;
    };

    const Font* FontById(uint16_t id) const {
        auto it = chars_.find(id);
        return it != chars_.end() && it->second.font ? it->second.font.get() : nullptr;
    }

    std::shared_ptr<const Font> FontByName(const std::string& face, bool bold, bool italic) const {
        return names_.Find(face, bold, italic);
    }

    // Fonts are deduplicated by pointer. used_ and text_->fonts grow together, so one index serves
    // both.
    int Use(std::shared_ptr<const Font> font) {
        for (size_t i = 0; i < used_.size(); ++i)
            if (used_[i] == font) return static_cast<int>(i);
        used_.push_back(font);
        text_->fonts.push_back(font);
        return static_cast<int>(used_.size() - 1);
    }

    // The font of each format: the face asked by name, the field's own font, or a system font.
    void ResolveFonts(const std::vector<Paragraph>& paras) {
        std::shared_ptr<const Font> own;
        auto it = chars_.find(f_.fontId);
        // The embedded font counts only when the field says it has one.
        if (f_.hasFont && it != chars_.end() && it->second.font) own = it->second.font;
        // Without outlines the field shows its font's name in a system font.
        bool outlines = f_.useOutlines && own && !own->glyphs.empty();
        // -1 leaves a format without a font, and its characters draw nothing and take no width.
        fontOf_.assign(formats_.size(), -1);
        // Formats that need a system font, by face and style, with the characters they show.
        struct Want {
            std::string face;
            bool bold, italic;
            std::u32string chars;
            std::unordered_set<char32_t> seen;
        };
        std::map<std::tuple<std::string, bool, bool>, Want> wanted;
        std::vector<Want*> wantOf(formats_.size(), nullptr);
        for (size_t i = 0; i < formats_.size(); ++i) {
            const Format& fm = formats_[i];
            std::shared_ptr<const Font> font;
            if (outlines) {
                // With outlines, a named face is looked up in its style first. No face, or the
                // field font's own name, falls to that name's style variant and then to the field
                // font itself. Plain text takes the field font for any face not found, while an
                // HTML face not found goes to a system font.
                if (!fm.face.empty()) font = FontByName(fm.face, fm.bold, fm.italic);
                if (!font && (fm.face.empty() || Lower(fm.face) == Lower(own->name))) {
                    font = FontByName(own->name, fm.bold, fm.italic);
                    if (!font) font = own;
                }
                if (!font && !f_.html) font = own;
            }
            if (font) {
                fontOf_[i] = Use(font);
            } else if (devices_) {
                // Requests are keyed by lower-cased face and style, so "Arial" and "arial" share
                // one system font.
                std::string face = !fm.face.empty() ? fm.face : own ? own->name : std::string();
                auto key = std::make_tuple(Lower(face), fm.bold, fm.italic);
                // Pointers into the map stay valid as it grows, since std::map nodes do not move.
                wantOf[i] = &wanted.try_emplace(key, Want{face, fm.bold, fm.italic, {}, {}}).first->second;
            }
        }
        if (wanted.empty()) return;
        for (const auto& p : paras) {
            for (const auto& c : p.chars) {
                Want* w = wantOf[c.format];
                // Each request collects its distinct characters in first-seen order, up to 4096 of
                // them.
                if (w && w->chars.size() < 4096 && w->seen.insert(c.cp).second) w->chars.push_back(c.cp);
            }
        }
        std::map<const Want*, int> done;
        for (size_t i = 0; i < formats_.size(); ++i) {
            const Want* w = wantOf[i];
            if (!w) continue;
            auto found = done.find(w);
            if (found == done.end()) {
                // There is one Get per request, with a space added to what it asks for. A failed
                // request leaves all its formats at -1.
                auto font = devices_->Get(w->face, w->bold, w->italic, w->chars + U' ');
                found = done.emplace(w, font ? Use(font) : -1).first;
            }
            fontOf_[i] = found->second;
        }
    }

    // Advances are floored to whole twips. A missing glyph draws nothing, but a missing space or
    // no-break space still advances a quarter of the size, which is 60 twips at 240. A glyph the
    // font has no advance for takes half an em.
    Item Measure(const Char& c) const {
        Item item{c.cp, c.format};
        int fi = fontOf_[c.format];
        if (fi < 0) return item;
        const Font& font = *used_[fi];
        auto g = font.glyphOf.find(c.cp);
        double scale = formats_[c.format].size / font.emUnits;
        if (g == font.glyphOf.end()) {
            // A space the font lacks still takes room.
            if (c.cp == U' ' || c.cp == 0xA0) item.advance = formats_[c.format].size / 4.0;
            return item;
        }
        item.font = fi;
        item.glyph = g->second;
        double adv = font.hasLayout && g->second < font.advances.size() ? font.advances[g->second]
                                                                          : font.emUnits / 2;
        item.advance = std::floor(adv * scale);
        return item;
    }

    double Ascent(size_t format) const {
        int fi = fontOf_[format];
        double size = formats_[format].size;
        // Without font metrics, ascent is 0.9 of the size and descent 0.2, which is 216 and 48
        // twips at 240.
        if (fi < 0 || !used_[fi]->hasLayout) return size * 0.9;
        return used_[fi]->ascent * size / used_[fi]->emUnits;
    }
    double Descent(size_t format) const {
        int fi = fontOf_[format];
        double size = formats_[format].size;
        if (fi < 0 || !used_[fi]->hasLayout) return size * 0.2;
        return used_[fi]->descent * size / used_[fi]->emUnits;
    }

    void LayParagraph(const Paragraph& p, int32_t* y, bool* first) {
        std::vector<Item> items;
        for (const auto& c : p.chars) items.push_back(Measure(c));
        for (size_t i = 0; i + 1 < items.size(); ++i) {
            Item& a = items[i];
            const Item& b = items[i + 1];
            // Kerning applies only between neighbours in the same font whose left format asks for
            // it, and it changes the left item's advance. The key packs the left code point into
            // the high 32 bits.
            if (a.font < 0 || a.font != b.font || !formats_[a.format].kerning) continue;
            const Font& font = *used_[a.font];
            auto k = font.kerning.find((uint64_t{a.cp} << 32) | b.cp);
            if (k != font.kerning.end()) a.advance += std::floor(k->second * formats_[a.format].size / font.emUnits);
        }
        int32_t left = f_.bounds.xmin + kGutter + f_.leftMargin;
        int32_t right = f_.bounds.xmax - kGutter - f_.rightMargin;
        // The do-while below lays at least one line, so an empty paragraph still takes a line's
        // height, from the base format.
        size_t start = 0;
        bool firstLine = true;
        // Lines break greedily. A non-space item that would pass the right edge ends a line that
        // already holds something, when wrapping is on in a multiline field. The break moves back
        // to just after the last space, or falls mid-word when there was none. Without wrapping, a
        // paragraph is one line however long.
        do {
            int32_t x0 = left + (firstLine ? f_.indent : 0);
            size_t end = start, lastBreak = 0;
            double width = 0;
            bool broke = false;
            while (end < items.size()) {
                double w = width + items[end].advance;
                if (f_.wordWrap && f_.multiline && w > right - x0 && end > start && items[end].cp != U' ') {
                    if (lastBreak > start) end = lastBreak;
                    broke = true;
                    break;
                }
                width = w;
                ++end;
                if (items[end - 1].cp == U' ') lastBreak = end;
            }
            LayLine(items, start, end, x0, right, p.align, broke, y, *first, p.chars.empty() ? 0 : p.chars.front().format);
            *first = false;
            firstLine = false;
            // After a wrap, the spaces at the break are skipped so the next line does not start
            // with them.
            start = end;
            while (broke && start < items.size() && items[start].cp == U' ') ++start;
        } while (start < items.size() && glyphs_ < maxGlyphs_);
    }

    void LayLine(const std::vector<Item>& items, size_t from, size_t to, int32_t x0, int32_t right, uint8_t align,
                 bool wrapped, int32_t* y, bool firstLine, size_t emptyFormat) {
        // Line height comes from the tallest ascent and the deepest descent among the line's
        // items.
        double ascent = 0, descent = 0;
        for (size_t i = from; i < to; ++i) {
            ascent = std::max(ascent, Ascent(items[i].format));
            descent = std::max(descent, Descent(items[i].format));
        }
        if (from == to) {
            ascent = Ascent(emptyFormat);
            descent = Descent(emptyFormat);
        }
        // Leading goes between lines, not above the field's first line.
        if (!firstLine) *y += f_.leading;
        int32_t baseline = *y + static_cast<int32_t>(std::floor(ascent));
        size_t last = to;
        while (last > from && items[last - 1].cp == U' ') --last;  // trailing spaces take no room
        // Trailing spaces stay out of the width and the justification, but the loop below still
        // emits them.
        double width = 0;
        size_t spaces = 0;
        for (size_t i = from; i < last; ++i) {
            width += items[i].advance;
            if (items[i].cp == U' ') ++spaces;
        }
        // Right alignment shifts the line by all the spare room, and center by half. Justify
        // spreads the room over the spaces of wrapped lines only, so a paragraph's last line stays
        // left. With 300 twips spare and 3 spaces, each space gains 100.
        double room = std::max(0.0, right - x0 - width);
        double x = x0, gap = 0;
        if (align == 1) x += room;
        if (align == 2) x += room / 2;
        if (align == 3 && wrapped && spaces > 0) gap = double(room) / spaces;
        for (size_t i = from; i < to && glyphs_ < maxGlyphs_; ++i) {
            const Item& it = items[i];
            const Format& fm = formats_[it.format];
            // x stays a double and each glyph is rounded from it, so rounding does not build up
            // along the line.
            int32_t gx = static_cast<int32_t>(std::lround(x));
            if (it.font >= 0) {
                TextGlyph g;
                g.font = static_cast<uint16_t>(it.font);
                g.index = it.glyph;
                g.x = gx;
                g.y = baseline;
                g.height = fm.size;
                g.color = GlyphColor(fm.color);
                text_->glyphs.push_back(g);
                ++glyphs_;
            }
            double next = x + it.advance + (it.cp == U' ' ? gap : 0);
            // An underline runs from this item to the next position, and trailing spaces get none.
            // At 240 twips the drop below the baseline and the thickness are both 20; at 480 they
            // are 40 and 24.
            if (fm.underline && i < last) {
                int32_t thick = std::max<int32_t>(20, fm.size / 20);
                int32_t uy = baseline + std::max<int32_t>(20, fm.size / 12);
                Underline(gx, uy, static_cast<int32_t>(std::lround(next)), uy + thick, fm.color);
            }
            x = next;
        }
        *y = baseline + static_cast<int32_t>(std::lround(descent));
    }

    Shape& BoxShape() {
        // The shape is made on first use, with the field's bounds and a single layer that every
        // rectangle goes into.
        if (!box_) {
            box_ = std::make_shared<Shape>();
            box_->bounds = f_.bounds;
            box_->nonZero = true;
            box_->layers.emplace_back();
        }
        return *box_;
    }

    void Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgba color) {
        ShapeLayer& layer = BoxShape().layers.back();
        // Colours share a fill style: the first rectangle of a colour adds the style, and later
        // ones reuse its index.
        uint32_t style = 0;
        while (style < layer.fills.size() && !(layer.fills[style].color == color)) ++style;
        if (style == layer.fills.size()) {
            FillStyle fill;
            fill.color = color;
            layer.fills.push_back(fill);
        }
        StyledPath& path = layer.fillPaths.emplace_back();
        path.style = style;
        path.contours.push_back(RectContour(x0, y0, x1, y1));
    }

    void Underline(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgba color) {
        // At most 4096 underline rectangles are drawn, and the count keeps going past that.
        if (underlines_++ < 4096) Rect(x0, y0, x1, y1, color);
    }

    // A white background and a one-pixel black border, the right and bottom sides outside the box.
    void Box() {
        if (!f_.border) return;
        const RectTwips& b = f_.bounds;
        const int32_t px = 20;
        // The white background is added first, so it takes fill style 0 and black takes style 1.
        // Each black strip is 20 twips wide.
        Rect(b.xmin, b.ymin, b.xmax, b.ymax, {255, 255, 255, 255});
        Rgba black{0, 0, 0, 255};
        Rect(b.xmin, b.ymin, b.xmax + px, b.ymin + px, black);
        Rect(b.xmax, b.ymin, b.xmax + px, b.ymax, black);
        Rect(b.xmin, b.ymax, b.xmax, b.ymax + px, black);
        Rect(b.xmin, b.ymin, b.xmin + px, b.ymax + px, black);
    }

    const EditText& f_;
    const std::map<uint16_t, Character>& chars_;
    const FontNames& names_;
    DeviceFonts* devices_;
    size_t maxGlyphs_;
    size_t glyphs_ = 0;
    size_t underlines_ = 0;
    std::shared_ptr<Text> text_;
    std::shared_ptr<Shape> box_;
    std::vector<Format> formats_;
    std::vector<int> fontOf_;
    std::vector<std::shared_ptr<const Font>> used_;
};

}  // namespace

// Maps character codes to glyph indices over the shorter of the two lists. A repeated code keeps
// its first glyph, since emplace does not replace.
void IndexGlyphs(Font* font) {
    font->glyphOf.clear();
    for (size_t g = 0; g < font->codes.size() && g < font->glyphs.size(); ++g)
        font->glyphOf.emplace(font->codes[g], static_cast<uint32_t>(g));
}

// Fonts without glyphs are not indexed. The slot index adds 1 for bold and 2 for italic. The first
// font added to a slot keeps it, and the first font of a name is that name's fallback.
void FontNames::Add(const std::shared_ptr<const Font>& font) {
    if (!font || font->glyphs.empty()) return;
    Styles& s = byName_[Lower(font->name)];
    auto& slot = s.byStyle[(font->bold ? 1 : 0) + (font->italic ? 2 : 0)];
    if (!slot) slot = font;
    if (!s.any) s.any = font;
}

// Name matching ignores ASCII case, and a missing style gives the name's first-added font.
std::shared_ptr<const Font> FontNames::Find(const std::string& name, bool bold, bool italic) const {
    auto it = byName_.find(Lower(name));
    if (it == byName_.end()) return nullptr;
    const auto& exact = it->second.byStyle[(bold ? 1 : 0) + (italic ? 2 : 0)];
    return exact ? exact : it->second.any;
}

// A fresh Layout is made for each call, so no state carries from one field to the next.
std::shared_ptr<Text> LayOutEditText(const EditText& field, const std::map<uint16_t, Character>& characters,
                                     const FontNames& names, DeviceFonts* deviceFonts, size_t maxGlyphs) {
    return Layout(field, characters, names, deviceFonts, maxGlyphs).Run();
}

}  // namespace movie
