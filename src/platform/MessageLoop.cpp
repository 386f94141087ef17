/*
 * Runs the thread's message loops and routes keyboard messages through IsDialogMessageW for
 * top-level windows marked with WS_EX_CONTROLPARENT by TakeDialogKeys. DispatchWithDialogKeys is
 * the single dispatch step used by both the blocking loop and the non-blocking pump. A WM_QUIT
 * seen by a nested loop is handed back or posted again, so the outer loop still ends.
 */
#include "platform/MessageLoop.h"

namespace platform {

// The mark is the extended style a parent of controls carries anyway: it needs no list of windows and
// goes with the window.
void TakeDialogKeys(HWND window) {
    LONG_PTR ex = GetWindowLongPtrW(window, GWL_EXSTYLE);
    // ORs the flag in, so the window's other extended styles are kept.
    SetWindowLongPtrW(window, GWL_EXSTYLE, ex | WS_EX_CONTROLPARENT);
}

bool DialogButtonKeys(HWND window, UINT msg, WPARAM wp, LPARAM lp, int defaultId, int cancelId, LRESULT* result) {
    if (msg == DM_GETDEFID && defaultId) {
        *result = MAKELRESULT(defaultId, DC_HASDEFID);
        return true;
    }
    // Esc arrives as IDCANCEL from no control.
    if (msg == WM_COMMAND && wp == IDCANCEL && !lp && cancelId && cancelId != IDCANCEL) {
        // BM_CLICK goes through the button itself, so a disabled button ignores it. When the
        // cancel button already has the IDCANCEL id, the function returns false and the command is
        // left as it is.
        if (HWND cancel = GetDlgItem(window, cancelId)) SendMessageW(cancel, BM_CLICK, 0, 0);
        *result = 0;
        return true;
    }
    return false;
}

void DispatchWithDialogKeys(MSG& msg) {
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && msg.hwnd) {
        HWND root = GetAncestor(msg.hwnd, GA_ROOT);
        // Only keyboard messages to a marked root are offered. If IsDialogMessageW consumed the
        // message, it must not be translated or dispatched a second time.
        if (root && (GetWindowLongPtrW(root, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && IsDialogMessageW(root, &msg))
            return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

std::optional<int> RunMessages(HWND until) {
    // The window is checked before each wait, so a window destroyed while a message was being
    // dispatched ends the loop after that message.
    while (!until || IsWindow(until)) {
        MSG msg;
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        // GetMessageW returns 0 only for WM_QUIT, whose wParam carries the exit code; -1 is an
        // error and ends with nullopt.
        if (got == 0) return static_cast<int>(msg.wParam);
        if (got == -1) break;
        DispatchWithDialogKeys(msg);
    }
    return std::nullopt;
}

int RunMessageLoop() { return RunMessages().value_or(0); }

bool PumpPendingMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Posting the quit again lets the outer GetMessageW loop see it and end.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        DispatchWithDialogKeys(msg);
    }
    return true;
}

}  // namespace platform
