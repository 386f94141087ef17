/*
 * Measures labels by drawing them and reading back the pixels, not by trusting text-extent
 * metrics. A Canvas owns a memory DC with one font and a 32-bit bitmap, and it measures the inked
 * extent of one line. CutLabels collects a window's children and keeps only text statics and check
 * or option buttons. It strips access marks, splits at the text's own line breaks, wraps at blanks
 * with the same ink measure, and reports any line wider than the client box or any stack taller
 * than it. OverlappingControls tests every pair of direct visible children's boxes, in parent
 * client coordinates, and forgives anything wholly inside a group box.
 */
#include "automation/label_fit.h"

#include <algorithm>

#include "automation/automation.h"

namespace autom {
namespace {

// A white canvas wide enough for any label line.
constexpr int kCanvasWidth = 2048;

// Twice the font's cell height, so ink that reaches below the cell still lands on the canvas. The
// constructor selects the objects and the destructor undoes it, so one Canvas serves one font.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    HFONT font = nullptr;
    HGDIOBJ oldFont = nullptr;
    const DWORD* pixels = nullptr;
    int height = 0;

    explicit Canvas(const LOGFONTW& lf) {
        font = CreateFontIndirectW(&lf);
        dc = CreateCompatibleDC(nullptr);
        oldFont = SelectObject(dc, font);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        height = tm.tmHeight * 2;
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = kCanvasWidth;
        // A negative height gives a top-down DIB, and 32-bit rows carry no padding, so pixels[y *
        // kCanvasWidth + x] is column x of row y counted from the top.
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels = static_cast<const DWORD*>(bits);
        oldBitmap = SelectObject(dc, bitmap);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
    }
    ~Canvas() {
        // The original objects go back into the DC before deletion, because GDI does not delete an
        // object that is still selected.
        SelectObject(dc, oldBitmap);
        SelectObject(dc, oldFont);
        DeleteObject(bitmap);
        DeleteObject(font);
        DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The inked extent of one line: right edge and bottom edge, in pixels.
    SIZE Ink(const std::wstring& text) {
        SIZE ink{0, 0};
        // When the DIB could not be made, every text measures 0 by 0.
        if (!pixels) return ink;
        PatBlt(dc, 0, 0, kCanvasWidth, height, WHITENESS);
        TextOutW(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
        // Drawing may still be queued, and the bits are read directly below, so it must be
        // finished first.
        GdiFlush();
        // Each row is scanned from the right, so its first non-white pixel is that row's right
        // edge. cx keeps the widest row and cy ends at the last inked row plus one: ink in rows 3
        // to 14 reaching column 57 gives {58, 15}.
        for (int y = 0; y < height; ++y)
            for (int x = kCanvasWidth - 1; x >= 0; --x)
                if ((pixels[y * kCanvasWidth + x] & 0xFFFFFF) != 0xFFFFFF) {
                    ink.cx = std::max<LONG>(ink.cx, x + 1);
                    ink.cy = y + 1;
                    break;
                }
        return ink;
    }
    int InkWidth(const std::wstring& text) { return Ink(text).cx; }
    int LineHeight() const { return height / 2; }
};

// Splits at '\n' and drops a '\r' before it: "a\r\nb" gives {"a", "b"}. Empty text gives one empty
// line, and a trailing '\n' gives an empty last line, so the result is never empty.
std::vector<std::wstring> SplitLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(L'\n', start);
        std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        lines.push_back(line);
        if (end == std::wstring::npos) return lines;
        start = end + 1;
    }
}

// Lays one line out as a word-breaking static control does: at blanks, greedily.
std::vector<std::wstring> Wrapped(Canvas& canvas, const std::wstring& line, int width) {
    std::vector<std::wstring> out;
    std::wstring current;
    size_t start = 0;
    // The `<=` lets an empty line through once, so an empty line still yields one line.
    while (start <= line.size()) {
        size_t blank = line.find(L' ', start);
        // Leading blanks stay with the word they stand before.
        while (blank != std::wstring::npos && blank == start) blank = line.find(L' ', ++start);
        size_t end = blank == std::wstring::npos ? line.size() : blank;
        std::wstring word = line.substr(start, end - start);
        // The first word is measured together with everything before it, leading blanks included.
        // Later words join with one blank. A word alone on its line is never broken, so an
        // over-wide word stays whole and is reported later. At width 100, "aa bb cc" with "aa bb"
        // inked at 80 px and "aa bb cc" at 120 px gives "aa bb" and "cc".
        std::wstring joined = current.empty() ? line.substr(0, end) : current + L' ' + word;
        if (!current.empty() && canvas.InkWidth(joined) > width) {
            out.push_back(current);
            current = word;
        } else {
            current = joined;
        }
        if (blank == std::wstring::npos) break;
        start = blank + 1;
    }
    out.push_back(current);
    return out;
}

// The EnumChildWindows callback: `out` points to the vector, and TRUE continues the enumeration.
// It reaches grandchildren as well as children.
BOOL CALLBACK AddChild(HWND child, LPARAM out) {
    reinterpret_cast<std::vector<HWND>*>(out)->push_back(child);
    return TRUE;
}

enum class Kind { None, Label, Check };

// The text as drawn: an ampersand marks the next letter as the access key ("&&" draws one).
std::wstring WithoutAccessMarks(const std::wstring& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        // "&&" yields one '&' and "&File" yields "File". A lone '&' at the end is kept.
        if (text[i] == L'&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

Kind KindOf(HWND control) {
    std::string cls = ClassName(control);
    // Window class names match without regard to case, so "Static" and "STATIC" are both
    // upper-cased before comparing.
    std::transform(cls.begin(), cls.end(), cls.begin(), [](char c) { return static_cast<char>(toupper(c)); });
    LONG style = GetWindowLongW(control, GWL_STYLE);
    if (cls == "STATIC") {
        LONG type = style & SS_TYPEMASK;
        // Only the plain text types count; icons, frames and other statics draw no wrapped text.
        return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT ? Kind::Label : Kind::None;
    }
    if (cls == "BUTTON") {
        LONG type = style & BS_TYPEMASK;
        bool check = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                     type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE;
        return check ? Kind::Check : Kind::None;
    }
    return Kind::None;
}

}  // namespace

LOGFONTW SuiteFont(int pixels, bool bold) {
    LOGFONTW lf{};
    // A negative height asks GDI for this character height in pixels, not the cell height.
    lf.lfHeight = -pixels;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    wcscpy_s(lf.lfFaceName, L"宋体");
    return lf;
}

LOGFONTW OwnFontOf(HWND control) {
    LOGFONTW lf{};
    auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    // A control that reports no font draws with the stock system font.
    GetObjectW(font ? font : GetStockObject(SYSTEM_FONT), sizeof lf, &lf);
    return lf;
}

int InkWidth(const LOGFONTW& font, const std::wstring& text) { return Canvas(font).InkWidth(text); }

std::vector<std::string> CutLabels(HWND window, const std::function<LOGFONTW(HWND control)>& fontOf) {
    std::vector<HWND> controls;
    EnumChildWindows(window, AddChild, reinterpret_cast<LPARAM>(&controls));
    std::vector<std::string> cut;
    for (HWND control : controls) {
        Kind kind = KindOf(control);
        if (kind == Kind::None || !IsWindowVisible(control)) continue;
        std::wstring text = Widen(ControlText(control));
        if (text.empty()) continue;
        // Statics drop their access marks unless SS_NOPREFIX is set, while button captions always
        // drop them.
        bool prefixes = kind == Kind::Check || !(GetWindowLongW(control, GWL_STYLE) & SS_NOPREFIX);
        if (prefixes) text = WithoutAccessMarks(text);
        RECT box{};
        GetClientRect(control, &box);
        // A check box or option draws its mark and a gap before the caption.
        int width = box.right - (kind == Kind::Check ? GetSystemMetrics(SM_CXMENUCHECK) + 4 : 0);
        Canvas canvas(fontOf(control));
        std::vector<std::wstring> lines;
        for (const std::wstring& line : SplitLines(text)) {
            if (kind == Kind::Check) {
                lines.push_back(line);  // one line, never wrapped
                continue;
            }
            std::vector<std::wstring> wrapped = Wrapped(canvas, line, width);
            lines.insert(lines.end(), wrapped.begin(), wrapped.end());
        }
        // Built by appending: GCC warns falsely on `"literal" + std::string` chains here.
        std::string why;
        auto note = [&why](const std::string& what, int needs, int has) {
            why.append(" ").append(what).append(" needs ").append(std::to_string(needs));
            why.append(" px of ").append(std::to_string(has)).append(";");
        };
        for (const std::wstring& line : lines) {
            int ink = canvas.InkWidth(line);
            if (ink > width) note(Narrow(line), ink, width);
        }
        // The last line's ink must be inside the box (the cell's blank bottom may be cut).
        int tall = static_cast<int>(lines.size() - 1) * canvas.LineHeight() + canvas.Ink(lines.back()).cy;
        if (tall > box.bottom) note(std::to_string(lines.size()) + " lines", tall, box.bottom);
        // One entry per cut label, for example "text: line needs 130 px of 103;".
        if (!why.empty()) cut.push_back(Narrow(text).append(":").append(why));
    }
    return cut;
}

std::vector<std::string> OverlappingControls(HWND window) {
    std::vector<HWND> all;
    EnumChildWindows(window, AddChild, reinterpret_cast<LPARAM>(&all));
    struct Placed {
        HWND hwnd;
        RECT box;
        bool frame;
    };
    std::vector<Placed> placed;
    for (HWND c : all) {
        // EnumChildWindows also yields grandchildren, so this keeps only the window's own
        // children.
        if (!IsWindowVisible(c) || GetParent(c) != window) continue;
        RECT r{};
        GetWindowRect(c, &r);
        // Maps the two corner points from screen coordinates into the parent's client coordinates.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
        // Zero-size controls cannot cover anything and are left out.
        if (r.right <= r.left || r.bottom <= r.top) continue;
        std::string cls = ClassName(c);
        std::transform(cls.begin(), cls.end(), cls.begin(), [](char ch) { return static_cast<char>(toupper(ch)); });
        bool frame = cls == "BUTTON" && (GetWindowLongW(c, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
        placed.push_back({c, r, frame});
    }
    auto name = [](const Placed& p) {
        std::string n = ClassName(p.hwnd);
        n.append(" ").append(std::to_string(GetDlgCtrlID(p.hwnd))).append(" \"").append(ControlText(p.hwnd));
        n.append("\" (").append(std::to_string(p.box.left)).append(",").append(std::to_string(p.box.top));
        n.append(")-(").append(std::to_string(p.box.right)).append(",").append(std::to_string(p.box.bottom));
        return n.append(")");
    };
    auto inside = [](const RECT& in, const RECT& out) {
        return in.left >= out.left && in.top >= out.top && in.right <= out.right && in.bottom <= out.bottom;
    };
    std::vector<std::string> found;
    // Each unordered pair is tested once. Boxes that share only an edge have an empty intersection
    // and do not count.
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const Placed &a = placed[i], &b = placed[j];
            RECT common{};
            if (!IntersectRect(&common, &a.box, &b.box)) continue;
            // A frame holds what stands wholly inside it.
            if (a.frame && inside(b.box, a.box)) continue;
            if (b.frame && inside(a.box, b.box)) continue;
            found.push_back(name(a) + " and " + name(b));
        }
    return found;
}

}  // namespace autom
