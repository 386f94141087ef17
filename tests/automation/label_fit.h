#pragma once
// Whether the labels of a window show their whole text. Wine reports the blank and the curly quotes
// of the suite's Chinese font narrower than it draws them, so a width measured with
// GetTextExtentPoint32 can say "fits" for a line that shows cut: each line here is drawn with the
// label's font and its width taken from the ink.
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

namespace autom {

// The suite's Chinese font at a pixel height ("宋体", GB2312, as the programs make it).
LOGFONTW SuiteFont(int pixels, bool bold = false);

// The font a control of this process draws with (its WM_GETFONT; the system font when it has none).
LOGFONTW OwnFontOf(HWND control);

// Width in pixels from the left edge to the last inked column of `text` drawn in one line.
int InkWidth(const LOGFONTW& font, const std::wstring& text);

// The labels (static text, check box and option captions) of `window` whose text, laid out as the
// control lays it out (its own line breaks, then wrapped at blanks), is wider or taller than the
// control's box. `fontOf` names the font each control draws with. One line per cut label.
std::vector<std::string> CutLabels(HWND window, const std::function<LOGFONTW(HWND control)>& fontOf);

// The visible controls of `window` that cover part of one another: two controls whose boxes meet,
// or a control that crosses a frame's border (group box) instead of standing wholly inside or
// outside it. One line per pair, naming both by class, id and text, with their boxes.
std::vector<std::string> OverlappingControls(HWND window);

}  // namespace autom
