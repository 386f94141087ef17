#pragma once
// The owner window's replacement window procedure: the hotkey presses.
#include <windows.h>

namespace hotkeys {

inline constexpr const char* kAskStartText = "Are you sure you want to start program as";
inline constexpr const char* kAskStartTitle = "Hotkey start";
inline constexpr const char* kShutdownText = "计算机将关闭，请确定已经保存了所有的工作！";
inline constexpr const char* kShutdownTitle = "快捷关机";
inline constexpr const char* kRestartText = "计算机将重启，请确定已经保存了所有的工作！";
inline constexpr const char* kRestartTitle = "快捷重启";

// Handles WM_HOTKEY and the icon's right button, then hands every message on to PrevWndProc.
LRESULT CALLBACK HkWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Puts HkWndProc in place of the owner's window procedure, which it keeps in PrevWndProc; and back.
void InstallHkWndProc(HWND owner);
void RemoveHkWndProc(HWND owner);

// Confirm unless "noalert" is exactly "yes", then shut down or restart.
void AskShutdown();
void AskRestart();
// Start the system's shutdown program.
void RunShutdown();
void RunRestart();

}  // namespace hotkeys
