#pragma once
// The tray tool's program-wide hotkey state.
#include <array>

namespace hotkeys {

inline constexpr int kProgramSlots = 20;
inline constexpr int kPowerSlots = 3;

// On-flag of each program slot and each power/web-address slot, read at start-up.
extern std::array<bool, kProgramSlots> HkEnabled;
extern std::array<bool, kPowerSlots> PowIeEnabled;
// The user switched the hotkeys off.
extern bool HkDisabled;

// Reads the on-flags from the section "Explorer" into HkEnabled and PowIeEnabled.
void LoadEnableFlags();

}  // namespace hotkeys
