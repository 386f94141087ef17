#pragma once
// Small jobs every window shares: the SimSun font, a window's text, the digits-only box, tool tips.
#include <string>

#include <windows.h>

#include "platform/UniqueHandle.h"

namespace platform {

// The height of a font of `points` points on this screen, as CreateFontW takes it (negative).
int PointsFontHeight(int points);

// SimSun ("宋体") of the given CreateFontW height and weight; GB2312 unless a window says otherwise.
UniqueHfont SimSunFont(int height, int weight = FW_NORMAL, BYTE charset = GB2312_CHARSET);

// The window's whole text, as UTF-16 and as UTF-8.
std::wstring WindowTextWide(HWND hwnd);
std::string WindowTextUtf8(HWND hwnd);
// Sets the text unless the window already shows it: an unchanged text costs no change, no
// notification and no repaint.
void SetTextIfChanged(HWND hwnd, const std::wstring& text);

// Typing (an input method's characters too) puts only digits and Backspace into the box; what the
// program sets is not filtered.
void MakeDigitsOnly(HWND box);

// A tool-tip window for the controls of `owner`, shown also while the window is inactive; it goes
// with its owner. Null when it could not be made.
HWND CreateToolTips(HWND owner);
// Shows `text` over `control`, a child of `owner`.
void AddControlTip(HWND tips, HWND owner, HWND control, const std::string& text);

}  // namespace platform
