#pragma once
// The tool's notification-area icon on the main window.
#include <windows.h>
#include <shellapi.h>

namespace core {

inline constexpr UINT kTrayId = 11;
inline constexpr UINT kTrayCallback = 0x600;
inline constexpr const char* kTrayTip = "Velmo快捷小工具";

enum class TrayOp { Add, Set, Del };
// The record each operation hands to the shell; `enabled` picks the icon of Add and Set.
NOTIFYICONDATAW TrayRecord(HWND mainWindow, TrayOp op, int enabled = 1);

// Each returns the platform's result (0 when it failed).
BOOL TrayAdd(HWND mainWindow);
// enabled != 0: the tool's icon; 0: the hotkeys-off picture.
BOOL TraySet(HWND mainWindow, int enabled);
BOOL TrayDel(HWND mainWindow);

}  // namespace core
