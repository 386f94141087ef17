// The tray tool's main window with its real registrations and dispatcher, and a way for tests to open the
// hotkey editor the way the panels will: a hidden window of class kEditorHostClass that opens the editor
// modal on kOpenModal and modeless on kOpenModeless.
#include <windows.h>
#include <commctrl.h>

#include "core/MainWindow.h"
#include "core/StartTool.h"
#include "hotkeys/HotkeyState.h"
#include "hotkeys/HotkeyEditor.h"
#include "platform/MessageLoop.h"
#include "platform/World.h"
#include "tests/hotkeys/hotkey_editor_host.h"

namespace {

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == edhost::kOpenModal) {
        hotkeys::ShowHotkeyEditorModal(core::MainHwnd);
        return 0;
    }
    if (msg == edhost::kOpenModeless) {
        hotkeys::ShowHotkeyEditor();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, PWSTR, int) {
    platform::SetProgramTitle(core::kProgramTitle);
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    hotkeys::LoadEnableFlags();
    if (!core::FormMain_Load()) return 1;
    WNDCLASSW wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = inst;
    wc.lpszClassName = edhost::kEditorHostClass;
    RegisterClassW(&wc);
    CreateWindowExW(WS_EX_TOOLWINDOW, edhost::kEditorHostClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, inst,
                    nullptr);
    return platform::RunMessageLoop();
}
