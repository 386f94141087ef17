/*
 * Finds a top-level window of a given class on the calling thread, brings an open one to the
 * front, and runs a modal wait for a window. RunModal disables the owner and gives the window the
 * dialog keys. It then runs the nested loop from MessageLoop until the window is gone.
 */
#include "platform/ModalWindow.h"

#include "platform/MessageLoop.h"
#include "platform/Utf.h"

namespace platform {
namespace {

struct Search {
    std::wstring cls;
    HWND found = nullptr;
};

BOOL CALLBACK MatchClass(HWND hwnd, LPARAM searchPtr) {
    auto* search = reinterpret_cast<Search*>(searchPtr);
    wchar_t cls[128] = {};
    GetClassNameW(hwnd, cls, 128);
    // An exact, case-sensitive match; returning FALSE stops the enumeration at the first match.
    if (search->cls != cls) return TRUE;
    search->found = hwnd;
    return FALSE;
}

}  // namespace

HWND FindThreadWindow(const std::string& className) {
    Search search{platform::Widen(className)};
    EnumThreadWindows(GetCurrentThreadId(), MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool BringOpenOneForward(const std::string& className) {
    HWND open = FindThreadWindow(className);
    if (!open) return false;
    if (IsIconic(open)) ShowWindow(open, SW_RESTORE);
    SetWindowPos(open, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(open);
    return true;
}

void RunModal(HWND window, HWND owner) {
    // An owner that is already disabled is neither disabled nor enabled again here.
    if (owner && !IsWindowEnabled(owner)) owner = nullptr;  // someone else gives it back
    if (owner) EnableWindow(owner, FALSE);
    TakeDialogKeys(window);
    if (std::optional<int> quit = RunMessages(window)) PostQuitMessage(*quit);
    // IsWindow guards against an owner destroyed during the wait.
    if (owner && IsWindow(owner)) EnableWindow(owner, TRUE);
}

}  // namespace platform
