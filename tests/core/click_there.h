#pragma once
// Waiting until a window is really on screen before clicking it.
#include <windows.h>

#include "automation/automation.h"

namespace odotest {

// Clicks reach a window only once the display shows it: waits until the screen under the given
// client point is no longer the bare (black) background.
inline bool WaitOnScreen(HWND window, int x, int y) {
    return autom::WaitUntil(
        [&] {
            POINT p{x, y};
            ClientToScreen(window, &p);
            HDC screen = GetDC(nullptr);
            COLORREF c = GetPixel(screen, p.x, p.y);
            ReleaseDC(nullptr, screen);
            return c != RGB(0, 0, 0) && c != CLR_INVALID;
        },
        autom::Ms(5000));
}

}  // namespace odotest
