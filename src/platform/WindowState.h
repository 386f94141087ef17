#pragma once
// A window's state struct rides on the window: handed over as the creation parameter, attached at
// WM_NCCREATE through GWLP_USERDATA, and read back from there on every later message.
#include <windows.h>

namespace platform {

// The state attached to a window, or null.
template <class State>
State* StateOf(HWND hwnd) {
    return reinterpret_cast<State*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// Call first in a window procedure. The state type has a member `hwnd`, set here. Null until the
// state is attached (and for the few messages before WM_NCCREATE).
template <class State>
State* WindowState(HWND hwnd, UINT msg, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* s = static_cast<State*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        s->hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(s));
    }
    return StateOf<State>(hwnd);
}

// Call at WM_NCDESTROY: the window forgets its state, which the caller then frees.
inline void DetachWindowState(HWND hwnd) { SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0); }

}  // namespace platform
