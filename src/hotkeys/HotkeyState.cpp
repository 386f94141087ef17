#include "hotkeys/HotkeyState.h"

#include <string>

#include "hotkeys/HotkeyTable.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"

namespace hotkeys {

std::array<bool, kProgramSlots> HkEnabled{};
std::array<bool, kPowerSlots> PowIeEnabled{};
bool HkDisabled = false;
HotkeyHost Host;
WNDPROC PrevWndProc = nullptr;

namespace {
// On when the text reads as a number other than zero; a text that is no number reads as off.
bool ReadFlag(const std::string& key) {
    auto v = platform::ReadNumber(platform::ReadSetting(platform::kSettingsApp, kTableSection, key, "0"));
    return v && *v != 0;
}
}  // namespace

void LoadEnableFlags() {
    for (int i = 0; i < kProgramSlots; ++i) HkEnabled[i] = ReadFlag(OnKey(i));
    for (int j = 0; j < kPowerSlots; ++j) PowIeEnabled[j] = ReadFlag(PowOnKey(j));
}

}  // namespace hotkeys
