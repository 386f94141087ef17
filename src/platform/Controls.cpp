/*
 * Provides small Win32 helpers shared by windows: font height and the SimSun font, reading and
 * setting window text, a digits-only filter for edit boxes, and tool tips. MakeDigitsOnly installs
 * DigitsOnlyProc, which takes its character test from DigitsOnlyAccepts. A tool-tip window from
 * CreateToolTips is then passed to AddControlTip once per control.
 */
#include "platform/Controls.h"

#include <commctrl.h>

#include "platform/NumberText.h"
#include "platform/Utf.h"

namespace platform {
namespace {

// Returning 0 for a refused character keeps it from ever reaching the edit control. On
// WM_NCDESTROY, the window's last message, the subclass removes itself before passing the message
// on.
LRESULT CALLBACK DigitsOnlyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR) {
    // An input method's characters come as WM_IME_CHAR, which the edit control takes directly.
    if ((msg == WM_CHAR || msg == WM_IME_CHAR) && !DigitsOnlyAccepts(static_cast<unsigned>(wp))) return 0;
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, DigitsOnlyProc, id);
    return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace

int PointsFontHeight(int points) {
    HDC screen = GetDC(nullptr);
    // MulDiv computes points times pixels-per-inch over 72 and rounds: 9 points at 96 dpi gives
    // 12, returned as -12, which asks CreateFontW for character height rather than cell height.
    int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return height;
}

UniqueHfont SimSunFont(int height, int weight, BYTE charset) {
    return UniqueHfont(CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"宋体"));
}

std::wstring WindowTextWide(HWND hwnd) {
    int length = GetWindowTextLengthW(hwnd);
    // One extra character makes room for the terminating NUL that GetWindowTextW writes.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    length = GetWindowTextW(hwnd, text.data(), length + 1);
    // Cuts the string to the count actually copied, since the text may have changed after its
    // length was asked; a failed read leaves an empty string.
    text.resize(static_cast<size_t>(length > 0 ? length : 0));
    return text;
}

std::string WindowTextUtf8(HWND hwnd) { return Narrow(WindowTextWide(hwnd)); }

void SetTextIfChanged(HWND hwnd, const std::wstring& text) {
    // A null window is skipped.
    if (hwnd && WindowTextWide(hwnd) != text) SetWindowTextW(hwnd, text.c_str());
}

void MakeDigitsOnly(HWND box) { SetWindowSubclass(box, DigitsOnlyProc, 0, 0); }

HWND CreateToolTips(HWND owner) {
    return CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

void AddControlTip(HWND tips, HWND owner, HWND control, const std::string& text) {
    std::wstring w = Widen(text);
    TTTOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    // TTF_IDISHWND makes uId the control's own handle, and TTF_SUBCLASS lets the tip window watch
    // that control's mouse messages itself.
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = owner;
    ti.uId = reinterpret_cast<UINT_PTR>(control);
    // `w` lives until SendMessageW returns, so the pointer stays valid for the whole TTM_ADDTOOLW
    // call.
    ti.lpszText = w.data();
    SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

}  // namespace platform
