#pragma once
// The quick-action panel (Form2) on the notification-area icon's right button: lock, hibernate, the
// address book, a new hotkey or a mail check, picked from option buttons and carried out on "确定".
#include <windows.h>

namespace core {

inline constexpr const char* kForm2Class = "ZentriForm2";
inline constexpr const char* kForm2Caption = " Velmo快捷小工具 - 功能选择";
inline constexpr const char* kLockShortcut = "/LockWS.lnk";
inline constexpr const char* kSleepShortcut = "/sleep.lnk";

// The element loaded checked.
inline constexpr int kForm2DesignChoice = 3;

// Loads the panel when it is not loaded and shows it, without waiting.
void Form2_Show();

}  // namespace core
