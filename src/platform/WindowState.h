#pragma once
// A window's state struct rides on the window: handed over as the creation parameter, attached at
// WM_NCCREATE through GWLP_USERDATA, and read back from there on every later message.
#include <memory>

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

// Creates a window that carries `state`: `create(State*)` hands the state on as the creation
// parameter and gives the window or null. The state type has the members `hwnd` and
// `ownedByWindow`. Once the window exists it owns the state (EndWindowState frees it); when creation
// fails, also after WM_NCCREATE, the state is freed here and nowhere else. Null on failure.
template <class State, class Create>
State* CreateWithState(std::unique_ptr<State> state, Create&& create) {
    if (!create(state.get())) return nullptr;
    state->ownedByWindow = true;
    return state.release();
}

// Call at WM_NCDESTROY of a window made by CreateWithState: it forgets its state and frees it when
// it owns it. `state` may be null.
template <class State>
void EndWindowState(HWND hwnd, State* state) {
    DetachWindowState(hwnd);
    if (state && state->ownedByWindow) delete state;
}

}  // namespace platform
