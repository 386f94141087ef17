#pragma once
// The tray tool's hidden main window.
#include <windows.h>

namespace core {

// The main window's handle.
extern HWND MainHwnd;

inline constexpr int kMainWidthTwips = 6720;
inline constexpr int kMainHeightTwips = 5805;
inline constexpr const char* kMainCaption = " Velmo快捷小工具";
inline constexpr const char* kMainClass = "ZentriFormMain";

// Creates the main window without showing it and runs its Form_Load. Null when it could not be made.
HWND FormMain_Load();
// Shows the main window and brings it to the front.
void FormMain_ShowInFront();
// The notification-area icon's callback: a double-click shows the main window.
void TrayIcon_MouseMove(LPARAM mouse);
// The close image's action: asks, and on Yes unloads.
void FormMain_ImcloseClick();
// The program's own unload (no question).
void FormMain_Unload();

// Why a close was asked for.
enum class UnloadMode { ControlMenu, Code, WindowsSession, TaskManager };

}  // namespace core
