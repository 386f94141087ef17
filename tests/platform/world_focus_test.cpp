// The real message box and file dialog, answered from another thread: the focus goes back to the
// control that had it, whatever window raised them.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <windows.h>

#include "platform/World.h"

namespace {

// Holds the first visible dialog found on the thread, and stays null while none is shown.
struct Found {
    HWND box = nullptr;
};

// "#32770" is the system dialog class, used by both message boxes and the common file dialogs;
// returning FALSE stops the enumeration at the first visible one.
BOOL CALLBACK FindShownDialog(HWND hwnd, LPARAM foundPtr) {
    wchar_t cls[16] = {};
    GetClassNameW(hwnd, cls, 16);
    if (lstrcmpW(cls, L"#32770") != 0 || !IsWindowVisible(hwnd)) return TRUE;
    reinterpret_cast<Found*>(foundPtr)->box = hwnd;
    return FALSE;
}

// Presses `button` on the first dialog the thread shows, within 15 s.
void AnswerSoon(DWORD thread, int button) {
    // Polls every 20 ms until the deadline; if no dialog shows within 15 s it returns without
    // pressing anything.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < end) {
        Found found;
        EnumThreadWindows(thread, FindShownDialog, reinterpret_cast<LPARAM>(&found));
        if (found.box) {
            // A WM_COMMAND whose wParam is the button id acts as a press of that button; it is
            // posted so that this helper thread never waits on the dialog's thread.
            PostMessageW(found.box, WM_COMMAND, static_cast<WPARAM>(button), 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Default handling only: the window exists just to own the edit controls and dialogs.
LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcW(hwnd, msg, wp, lp); }

TEST(RealWorld, AnsweredBoxOrFileDialogGivesTheFocusBack) {
    struct Case {
        const char* name;
        bool owned;
        bool fileDialog;
    };
    const Case cases[] = {{"box over the window", true, false},
                          {"box without an owner", false, false},
                          {"file dialog over the window", true, true}};
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"WorldFocusTest";
    RegisterClassW(&wc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = CreateWindowExW(0, wc.lpszClassName, L"focus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200,
                                      nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(window, nullptr);
        // A first tab-stop control, so that focus landing on the window's first control cannot
        // pass for the focus coming back to `second`.
        CreateWindowExW(0, L"EDIT", L"first", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 10, 10, 200, 24, window,
                        nullptr, wc.hInstance, nullptr);
        HWND second = CreateWindowExW(0, L"EDIT", L"second", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 10, 50,
                                      200, 24, window, nullptr, wc.hInstance, nullptr);
        SetForegroundWindow(window);
        SetFocus(second);
        ASSERT_EQ(GetFocus(), second);
        // Started before the modal call, because that call blocks this thread until the dialog
        // closes; the dialog is created on this thread, hence its id. The file dialog is answered
        // with Cancel, so no file is chosen.
        std::thread answer(AnswerSoon, GetCurrentThreadId(), c.fileDialog ? IDCANCEL : IDOK);
        if (c.fileDialog) {
            platform::OpenFileRequest request;
            request.owner = window;
            request.filters = {{"All Files", "*.*"}};
            request.title = "focus";
            EXPECT_FALSE(platform::RealOutside().ChooseOpenFile(request));
        } else {
            platform::RealOutside().ShowMessage(c.owned ? window : nullptr, "focus", "focus", MB_OK);
        }
        answer.join();
        // After the dialog closes, focus must be back on the control that had it before it opened.
        EXPECT_EQ(GetFocus(), second);
        DestroyWindow(window);
    }
}

}  // namespace
