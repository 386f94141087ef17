/*
 * Turns a slot's stored modifier index into the system's modifier flags, a hotkey message's
 * identifier back into its slot, and a window-mode number into a show command. It also reads a
 * program slot's target from the settings; everything else here is a fixed lookup.
 */
#include "hotkeys/HotkeyTable.h"

#include <array>

#include "platform/Settings.h"

namespace hotkeys {
namespace {

// Index 1 is Ctrl here but Shift in kPowerMap, and 4 and 5 swap the same way; the last entry, 0,
// registers the bare key.
constexpr std::array<int, 10> kProgramMap = {
    kModAlt,           kModCtrl,           kModShift,           kModWin, kModAlt | kModShift, kModAlt | kModCtrl,
    kModAlt | kModWin, kModCtrl | kModWin, kModShift | kModWin, 0};
constexpr std::array<int, 10> kPowerMap = {kModAlt,
                                           kModShift,
                                           kModCtrl,
                                           kModWin,
                                           kModAlt | kModCtrl,
                                           kModAlt | kModShift,
                                           kModAlt | kModWin,
                                           kModCtrl | kModWin,
                                           kModShift | kModWin,
                                           0};

// The same numbers as the system's SW_SHOWMAXIMIZED, SW_SHOWDEFAULT and SW_SHOWMINIMIZED.
constexpr int kShowMaximized = 3, kShowDefault = 10, kShowMinimized = 2;

}  // namespace

SlotRef SlotOfHotkeyId(uint64_t id) {
    // The identifiers are negative; the system may hand them back sign-extended or not.
    uint32_t k = static_cast<uint32_t>(id) + 0x5000u;
    // For example, HkId(3) is -20477, which is FFFFB003 as 32 bits; adding 0x5000 wraps to 3, so
    // this is program slot 3.
    if (k <= 9) return {SlotRef::Program, static_cast<int>(k)};
    // HkId(12) is -20462, so k is 18, which gives program slot 12.
    if (k >= 16 && k <= 25) return {SlotRef::Program, static_cast<int>(k) - 6};
    // PowId(1) gives k 33, which is power slot 1.
    if (k >= 32 && k <= 34) return {SlotRef::Power, static_cast<int>(k) - 32};
    return {};
}

int ProgramModifierFlags(int32_t index) {
    return index >= 0 && index <= 9 ? kProgramMap[static_cast<size_t>(index)] : kRefused;
}

int PowerModifierFlags(int32_t index) {
    return index >= 0 && index <= 9 ? kPowerMap[static_cast<size_t>(index)] : kRefused;
}

ShowChoice ShowChoiceFor(int32_t mode) {
    switch (mode) {
        case 0:
            return {kShowMaximized, "maximize"};
        case 2:
            return {kShowMinimized, "minimize"};
        default:
            return {kShowDefault, "default"};
    }
}

std::string GetHkPath(int i) { return platform::ReadSetting(platform::kSettingsApp, kTableSection, TargetKey(i), ""); }

}  // namespace hotkeys
