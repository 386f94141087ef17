#pragma once
// The hotkey table as the settings hold it (section "Explorer"), the registration identifiers and the
// two modifier maps. No window is needed here.
#include <cstdint>
#include <string>

#include "platform/SettingsKeys.h"

namespace hotkeys {

inline constexpr const char* kTableSection = platform::keys::kExplorer.data();
inline constexpr const char* kShowModeKey = platform::keys::kShowMode.name.data();
inline constexpr const char* kAskKey = platform::keys::kAsk.name.data();
inline constexpr const char* kWebAddressKey = platform::keys::kWebAddress.name.data();
inline constexpr const char* kConfigSection = platform::keys::kConfig.data();
inline constexpr const char* kNoAlertKey = platform::keys::kNoAlert.name.data();

// Modifier flags as the system takes them.
inline constexpr int kModAlt = 1, kModCtrl = 2, kModShift = 4, kModWin = 8;
// A modifier index outside 0..9.
inline constexpr int kRefused = -1;

// Keys of program slot i (0..19) and power slot j (0..2).
inline std::string OnKey(int i) { return std::to_string(i); }
inline std::string TargetKey(int i) { return std::to_string(i + 100); }
inline std::string ModifierKey(int i) { return std::to_string(i + 700); }
inline std::string KeyCodeKey(int i) { return std::to_string(i + 1000); }
inline std::string PowOnKey(int j) { return std::to_string(5000 + j); }
inline std::string PowModifierKey(int j) { return std::to_string(6000 + j); }
inline std::string PowKeyCodeKey(int j) { return std::to_string(7000 + j); }

// What the tool registers when a slot has no key code of its own: the digit keys for slots 0..9,
// the numeric-keypad digits for 10..19; F10, F11, F12 with Win for the power slots.
inline constexpr int DefaultKeyCode(int i) { return i < 10 ? 48 + i : 86 + i; }
inline constexpr int kDefaultPowModifier = 3;
inline constexpr int DefaultPowKeyCode(int j) { return 121 + j; }

// Each group of ten program slots starts on a multiple of 16 above FFFFB000.
inline constexpr int HkId(int i) { return i < 10 ? -20480 + i : -20474 + i; }
inline constexpr int PowId(int j) { return -20448 + j; }

// The slot a hotkey message's identifier names.
struct SlotRef {
    enum Kind { None, Program, Power } kind = None;
    int index = 0;
};
SlotRef SlotOfHotkeyId(uint64_t id);

// Program slots and power slots follow the order of their own choice lists, so the same index means
// Ctrl for one and Shift for the other. kRefused outside 0..9.
int ProgramModifierFlags(int32_t index);
int PowerModifierFlags(int32_t index);

// The window mode of programs that a program slot starts.
struct ShowChoice {
    int showCommand;
    const char* word;
};
// 0 maximised, 1 the program's default, 2 minimised; any other number starts it as 1 does.
ShowChoice ShowChoiceFor(int32_t mode);

// Target of program slot i: the stored text, empty when missing.
std::string GetHkPath(int i);

}  // namespace hotkeys
