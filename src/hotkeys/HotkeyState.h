#pragma once
// The tray tool's program-wide hotkey state.
#include <array>

#include <windows.h>

namespace hotkeys {

inline constexpr int kProgramSlots = 20;
inline constexpr int kPowerSlots = 3;

// On-flag of each program slot and each power/web-address slot, read at start-up.
extern std::array<bool, kProgramSlots> HkEnabled;
extern std::array<bool, kPowerSlots> PowIeEnabled;
// The user switched the hotkeys off.
extern bool HkDisabled;

// What the hotkeys need of the window they live on, handed over by its owner before the first
// registration: the window that receives the presses and owns their questions, and how the
// notification-area icon shows that the hotkeys are off (enabled 0) or on again; the message the icon
// sends to the owner, and what a press of its right button shows (the quick-action panel).
struct HotkeyHost {
    HWND owner = nullptr;
    void (*setTrayPicture)(HWND owner, int enabled) = nullptr;
    UINT trayMessage = 0;
    void (*showQuickPanel)() = nullptr;
};
extern HotkeyHost Host;
// The owner's window procedure that HkWndProc replaced (null while none is installed).
extern WNDPROC PrevWndProc;

// Reads the on-flags from the section "Explorer" into HkEnabled and PowIeEnabled.
void LoadEnableFlags();

}  // namespace hotkeys
