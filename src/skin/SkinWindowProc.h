#pragma once
// The window procedure every skinned window shares: the state rides on the window, the skin sees
// each message first, and the state ends with the window. The window's own procedure keeps only
// its own messages.
#include <windows.h>

#include "platform/WindowState.h"

namespace skin {

// The window's own part: gets every message the skin leaves, WM_NCDESTROY included (the state is
// freed after it).
template <class State>
using OwnProc = LRESULT (*)(State& f, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// For a window that must act before the skin: sees every message first. True when it answered the
// message (*result set); never for WM_NCDESTROY.
template <class State>
using FirstProc = bool (*)(State& f, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

template <class State>
bool NothingFirst(State&, HWND, UINT, WPARAM, LPARAM, LRESULT*) {
    return false;
}

// Register this as the class's procedure. State has the members `skin` (a SkinForm), `hwnd` and
// `ownedByWindow` (see platform::CreateWithState); at WM_NCDESTROY the window frees a state it owns.
template <class State, OwnProc<State> Own, FirstProc<State> First = NothingFirst<State>>
LRESULT CALLBACK SkinWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    State* f = platform::WindowState<State>(hwnd, msg, lp);
    if (!f) return DefWindowProcW(hwnd, msg, wp, lp);
    LRESULT result = 0;
    if (First(*f, hwnd, msg, wp, lp, &result)) return result;
    if (!f->skin.Handle(hwnd, msg, wp, lp, &result)) result = Own(*f, hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) platform::EndWindowState(hwnd, f);
    return result;
}

}  // namespace skin
