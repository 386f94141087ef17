// Stand-in for the movie player: the same window contract, drawing nothing but black.
#include "movie/MoviePlayer.h"

namespace movie {
namespace {

// Kept apart from the full player's class name, so this window class is registered on its own.
constexpr wchar_t kClass[] = L"ZentriMoviePlayerStub";

// Hit tests answer transparent and activation is refused, so the mouse stays with the parent.
// Erasing fills the whole client area black. Every other message gets the default handling.
LRESULT CALLBACK StubProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_ERASEBKGND: {
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(reinterpret_cast<HDC>(wp), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            return 1;
        }
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

// The path and options go unused. The class is registered only when GetClassInfoW does not find
// it, so later calls reuse it. WS_DISABLED keeps input away from the window. Returns null when
// creation fails.
HWND CreateMoviePlayer(HWND parent, const RECT& bounds, const std::string&, const PlayOptions&) {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    if (!GetClassInfoW(inst, kClass, &wc)) {
        wc.lpfnWndProc = StubProc;
        wc.hInstance = inst;
        wc.lpszClassName = kClass;
        RegisterClassW(&wc);
    }
    return CreateWindowExW(WS_EX_NOPARENTNOTIFY, kClass, L"", WS_CHILD | WS_VISIBLE | WS_DISABLED, bounds.left,
                           bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent, nullptr, inst,
                           nullptr);
}

}  // namespace movie
