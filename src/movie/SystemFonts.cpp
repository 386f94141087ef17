/*
 * Builds glyph fonts from the installed TrueType faces through GDI. Get creates a memory device
 * context and selects a font asked at kEm pixels, so outline units equal em units. It reads the
 * face metrics, then reads each requested character's advance and its native quadratic outline.
 * Outline turns that outline buffer into a glyph Shape with y pointing down. Glyphs, codes and
 * advances are appended in step, so entry i of each list describes the same character, and
 * SystemFonts hands out one process-wide instance.
 */
#include "movie/SystemFonts.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Utf.h"

namespace movie {

namespace {

constexpr int kEm = 1024;  // the font is asked at this height: one unit an outline unit

// The generic names movies use, as fonts a Windows system has.
std::wstring FaceFor(const std::string& name) {
    if (name.empty() || name == "_serif") return L"Times New Roman";
    if (name == "_sans") return L"Arial";
    if (name == "_typewriter") return L"Courier New";
    // Other names are cut to LF_FACESIZE - 1 bytes before widening, leaving room for the face
    // buffer's terminator.
    return platform::Widen(name.substr(0, LF_FACESIZE - 1));
}

// 16.16 fixed point rounded to whole units: value 3 with fract 32768 is 3.5 and becomes 4.
int32_t Units(FIXED f) { return static_cast<int32_t>(std::lround(f.value + f.fract / 65536.0)); }

// The native outline of one glyph (quadratic splines, y up) as a glyph shape (y down).
void Outline(const std::vector<uint8_t>& buf, Shape* shape) {
    ShapeLayer& layer = shape->layers.emplace_back();
    layer.fills.emplace_back();
    StyledPath& path = layer.fillPaths.emplace_back();
    size_t at = 0;
    // The buffer is a run of polygon records, each a header whose cb counts the header and its
    // curve records; a cb too small or past the buffer's end stops the walk.
    while (at + sizeof(TTPOLYGONHEADER) <= buf.size()) {
        TTPOLYGONHEADER head;
        std::memcpy(&head, buf.data() + at, sizeof head);
        if (head.cb < sizeof head || head.cb > buf.size() - at) break;
        Contour c;
        c.x = Units(head.pfxStart.x);
        // y is negated for every point to turn the y-up outline into y-down coordinates.
        c.y = -Units(head.pfxStart.y);
        size_t p = at + sizeof head, end = at + head.cb;
        int32_t lx = c.x, ly = c.y;
        // Each curve record is a 2-byte type, a 2-byte point count and the points; one that would
        // pass the polygon's end stops this polygon.
        while (p + 4 <= end) {
            WORD type = 0, count = 0;
            std::memcpy(&type, buf.data() + p, 2);
            std::memcpy(&count, buf.data() + p + 2, 2);
            p += 4;
            if (p + size_t{count} * sizeof(POINTFX) > end) break;
            std::vector<POINTFX> pts(count);
            if (count) std::memcpy(pts.data(), buf.data() + p, count * sizeof(POINTFX));
            p += count * sizeof(POINTFX);
            for (WORD i = 0; i < count; ++i) {
                Segment s;
                s.x = Units(pts[i].x);
                s.y = -Units(pts[i].y);
                // In a spline record point i is the control point; the segment ends halfway to the
                // next control point, or at the record's last point, which ++i then consumes. Line
                // records give one straight segment per point.
                if (type == TT_PRIM_QSPLINE && i + 1 < count) {
                    // Between two control points lies an implied point on the curve.
                    s.curve = true;
                    s.cx = s.x;
                    s.cy = s.y;
                    if (i + 2 < count) {
                        s.x = (s.cx + Units(pts[i + 1].x)) / 2;
                        s.y = (s.cy - Units(pts[i + 1].y)) / 2;
                    } else {
                        s.x = Units(pts[i + 1].x);
                        s.y = -Units(pts[i + 1].y);
                        ++i;
                    }
                }
                c.segs.push_back(s);
                lx = s.x;
                ly = s.y;
            }
        }
        // A closing segment is added only when the last point is not already the start.
        if (lx != c.x || ly != c.y) {
            Segment close;
            close.x = c.x;
            close.y = c.y;
            c.segs.push_back(close);
        }
        c.closed = true;
        if (!c.segs.empty()) path.contours.push_back(std::move(c));
        at += head.cb;
    }
}

class GdiFonts : public DeviceFonts {
public:
    std::shared_ptr<const Font> Get(const std::string& name, bool bold, bool italic,
                                    const std::u32string& chars) override {
        HDC dc = CreateCompatibleDC(nullptr);
        if (!dc) return nullptr;
        std::wstring face = FaceFor(name);
        // The negative height asks for an em of kEm pixels; OUT_TT_ONLY_PRECIS keeps to TrueType
        // faces.
        HFONT font = CreateFontW(-kEm, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                                 face.c_str());
        std::shared_ptr<Font> out;
        if (font) {
            HGDIOBJ old = SelectObject(dc, font);
            TEXTMETRICW tm{};
            if (GetTextMetricsW(dc, &tm)) {
                out = std::make_shared<Font>();
                out->name = name;
                out->bold = bold;
                out->italic = italic;
                out->emUnits = kEm;
                out->hasLayout = true;
                out->ascent = tm.tmAscent;
                out->descent = tm.tmDescent;
                out->leading = tm.tmExternalLeading;
                const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
                std::vector<uint8_t> buf;
                for (char32_t ch : chars) {
                    // Characters above U+FFFF, or whose metrics cannot be read, get no entry at
                    // all.
                    if (ch > 0xFFFF) continue;
                    GLYPHMETRICS gm{};
                    UINT code = static_cast<UINT>(ch);
                    if (GetGlyphOutlineW(dc, code, GGO_METRICS, &gm, 0, nullptr, &identity) == GDI_ERROR) continue;
                    Shape glyph;
                    glyph.glyph = true;
                    glyph.nonZero = true;
                    DWORD size = GetGlyphOutlineW(dc, code, GGO_NATIVE | GGO_UNHINTED, &gm, 0, nullptr, &identity);
                    // Outlines of 1 MiB or more are refused; a glyph whose outline is refused or
                    // fails is still pushed empty, keeping glyphs, codes and advances in step.
                    if (size != GDI_ERROR && size > 0 && size < (1u << 20)) {
                        buf.assign(size, 0);
                        if (GetGlyphOutlineW(dc, code, GGO_NATIVE | GGO_UNHINTED, &gm, size, buf.data(), &identity) !=
                            GDI_ERROR)
                            Outline(buf, &glyph);
                    }
                    out->glyphs.push_back(std::move(glyph));
                    out->codes.push_back(ch);
                    // Clamped to 0..32767 to fit the 16-bit advance.
                    out->advances.push_back(static_cast<int16_t>(std::clamp<int>(gm.gmCellIncX, 0, 32767)));
                }
            }
            if (out) IndexGlyphs(out.get());
            // The old font is selected back before the new one is deleted, as GDI needs for
            // objects still selected into a context.
            SelectObject(dc, old);
            DeleteObject(font);
        }
        DeleteDC(dc);
        return out;
    }
};

}  // namespace

DeviceFonts* SystemFonts() {
    // One instance, constructed on the first call and kept for the process.
    static GdiFonts fonts;
    return &fonts;
}

}  // namespace movie
