#pragma once
// The switch on the main panel that turns every hotkey off and on: the label Label7 and the
// picture Image7 beside it.
#include <string>

#include <windows.h>

namespace hotkeys {

inline constexpr const char* kSwitchOff = "禁用快捷键";  // offers to switch the hotkeys off
inline constexpr const char* kSwitchOn = "启用快捷键";   // offers to switch them on

// Creates Label7 and Image7 (with its tool tip) on the main window.
void CreateHotkeySwitch(HWND mainWindow);

// A click on the label (Label7) or the picture (Image7) switches the hotkeys off or on.

// The picture's tool tip text (empty when there is none).
std::string HotkeySwitchTip();

}  // namespace hotkeys
