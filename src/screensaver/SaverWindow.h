#pragma once
// What the screensaver's two windows share: each is the whole program, so its state rides on it,
// is freed with it, and closing it ends the message loop.
#include <memory>
#include <string>

#include <windows.h>

#include "platform/WindowState.h"
#include "screensaver/SaverRules.h"

namespace saver {

// The state of a form: `hwnd`, and whether the window owns it yet.
struct FormBase {
    HWND hwnd = nullptr;
    bool ownedByWindow = false;  // set once creation succeeded; until then the creator frees it
};

void RegisterFormClass(const wchar_t* name, WNDPROC proc, HBRUSH background, HICON icon);

// Creates the window and hands it the state; null when it could not be created (the state is freed).
template <class State>
State* CreateForm(HINSTANCE instance, const wchar_t* cls, const std::wstring& caption, DWORD style, SIZE size,
                  HMENU menu, std::unique_ptr<State> state) {
    return platform::CreateWithState(std::move(state), [&](State* s) {
        return CreateWindowExW(0, cls, caption.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, size.cx, size.cy, nullptr,
                               menu, instance, s);
    });
}

// WM_DESTROY and WM_NCDESTROY of a form.
template <class State>
LRESULT EndForm(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, State* f) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    platform::EndWindowState(hwnd, f);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace saver
