#pragma once
#include <optional>

#include <windows.h>

namespace platform {

// Gives a top-level window the dialog keys while one of its controls has the focus: Tab and
// Shift+Tab between the controls, the arrows within a group, Enter for the default button (the one
// DM_GETDEFID names, else IDOK) and Esc as IDCANCEL. Windows not marked see every key themselves.
void TakeDialogKeys(HWND window);

// For the procedure of such a window whose buttons have ids of their own: Enter clicks `defaultId`
// (answering DM_GETDEFID) and Esc clicks `cancelId` (0: Esc does nothing), as a click of the button
// does, so a disabled one does nothing. True when `msg` was one of them, answered in *result.
bool DialogButtonKeys(HWND window, UINT msg, WPARAM wp, LPARAM lp, int defaultId, int cancelId, LRESULT* result);

// Hands one message on, through the dialog keys of the window that has the focus when it takes them.
void DispatchWithDialogKeys(MSG& msg);
// Waits for and runs messages until `until` is gone (when given) or WM_QUIT arrives; the quit's code
// when it was WM_QUIT that ended it (the caller passes it on where an outer loop must see it).
std::optional<int> RunMessages(HWND until = nullptr);
// The program's message loop; its result is the WM_QUIT's code.
int RunMessageLoop();
// Runs what is waiting in the queue, without blocking. False once WM_QUIT was seen (it is posted again).
bool PumpPendingMessages();

}  // namespace platform
