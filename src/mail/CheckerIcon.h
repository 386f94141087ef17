#pragma once
// The mail checker's own notification-area icon. What it shows is kept in CheckerState, so a new
// load of the checker window goes on from there.
#include <windows.h>

#include <string>

namespace mail {

inline constexpr UINT kCheckerIconId = 1;
inline constexpr UINT kCheckerCallback = WM_MOUSEMOVE;

// Puts the icon up on the window that receives its callbacks. False when the shell refused.
bool AddTrayIcon(HWND iconWindow, int iconId, const std::string& tip);
// Changes the picture and tip of the icon already up.
void ChangeTrayIcon(HWND iconWindow, int iconId, const std::string& tip);
void DeleteTrayIcon(HWND iconWindow);

// An icon of the program's resources at the given size, shared (never freed).
HICON LoadIconRes(int id, int size);

}  // namespace mail
