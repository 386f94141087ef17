#pragma once
#include <windows.h>

namespace platform {

// The program's message loop; modeless dialogs registered here get their keyboard handling.
int RunMessageLoop();
// Runs what is waiting in the queue, without blocking. False once WM_QUIT was seen (it is posted again).
bool PumpPendingMessages();
void AddModeless(HWND dialog);
void RemoveModeless(HWND dialog);

}  // namespace platform
