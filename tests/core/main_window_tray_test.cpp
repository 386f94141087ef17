// The notification-area icon's callback on the main window.
#include <gtest/gtest.h>

#include <windows.h>

#include "core/MainWindow.h"
#include "platform/WindowClass.h"

namespace {

// Only the default handling, so a visibility change can come from TrayIcon_MouseMove alone.
LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcW(hwnd, msg, wp, lp); }

TEST(MainWindowTray, DoubleClickShowsTheMainWindow) {
    platform::RegisterWindowClass("TrayTestMain", PlainProc);
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"TrayTestMain", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    // The test points core::MainHwnd at its hidden popup: single button presses and releases leave
    // it hidden, a left double-click shows it, and the global is cleared before the window goes.
    core::MainHwnd = window;
    for (LPARAM mouse : {LPARAM(WM_LBUTTONDOWN), LPARAM(WM_LBUTTONUP), LPARAM(WM_RBUTTONUP), LPARAM(WM_RBUTTONDOWN)})
        core::TrayIcon_MouseMove(mouse);
    EXPECT_FALSE(IsWindowVisible(window));
    core::TrayIcon_MouseMove(WM_LBUTTONDBLCLK);
    EXPECT_TRUE(IsWindowVisible(window));
    core::MainHwnd = nullptr;
    DestroyWindow(window);
}

}  // namespace
