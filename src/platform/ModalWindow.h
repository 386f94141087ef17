#pragma once
// Single-instance windows of this thread and their modal wait.
#include <string>

#include <windows.h>

namespace platform {

// The top-level window of the calling thread with this class, or null.
HWND FindThreadWindow(const std::string& className);
// When a window of this class is open in this thread: restores it if minimised, shows it on top and
// in front, and says so.
bool BringOpenOneForward(const std::string& className);
// Runs messages until `window` is gone, with `owner` (when given and enabled) disabled meanwhile.
// The window takes the dialog keys. A WM_QUIT seen here ends the wait and is posted again for the
// outer loop.
void RunModal(HWND window, HWND owner);

}  // namespace platform
