#pragma once
// The quick-action panel (Form2) on the notification-area icon's right button: lock, hibernate, the
// address book, a new hotkey or a mail check, picked from option buttons and carried out on "确定".
#include <windows.h>

namespace core {

inline constexpr const char* kQuickPanelClass = "ZentriForm2";
inline constexpr const char* kQuickPanelCaption = " Velmo快捷小工具 - 功能选择";
inline constexpr const char* kLockShortcut = "/LockWS.lnk";
inline constexpr const char* kSleepShortcut = "/sleep.lnk";

// The element loaded checked.
inline constexpr int kQuickPanelDefaultChoice = 3;

// Loads the panel when it is not loaded and shows it, without waiting.
void ShowQuickPanel();

}  // namespace core
