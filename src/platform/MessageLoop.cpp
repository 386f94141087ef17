#include "platform/MessageLoop.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {
std::vector<HWND> g_modeless;

bool Dispatch(MSG& msg) {
    for (HWND d : g_modeless)
        if (IsWindow(d) && IsDialogMessageW(d, &msg)) return true;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}
}  // namespace

void AddModeless(HWND dialog) {
    if (std::find(g_modeless.begin(), g_modeless.end(), dialog) == g_modeless.end()) g_modeless.push_back(dialog);
}

void RemoveModeless(HWND dialog) { std::erase(g_modeless, dialog); }

int RunMessageLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) Dispatch(msg);
    return static_cast<int>(msg.wParam);
}

bool PumpPendingMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        Dispatch(msg);
    }
    return true;
}

}  // namespace platform
