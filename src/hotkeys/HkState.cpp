#include "hotkeys/HkState.h"

#include <string>

#include "hotkeys/HkTable.h"
#include "platform/numtext.h"
#include "platform/settings.h"

namespace hotkeys {

std::array<bool, kProgramSlots> HkEnabled{};
std::array<bool, kPowerSlots> PowIeEnabled{};
bool HkDisabled = false;

namespace {
// On when the text reads as a number other than zero; a text that is no number reads as off.
bool ReadFlag(const std::string& key) {
    auto v = numtext::ReadNumber(settings::Read(settings::kApp, kTableSection, key, "0"));
    return v && *v != 0;
}
}  // namespace

void LoadEnableFlags() {
    for (int i = 0; i < kProgramSlots; ++i) HkEnabled[i] = ReadFlag(OnKey(i));
    for (int j = 0; j < kPowerSlots; ++j) PowIeEnabled[j] = ReadFlag(PowOnKey(j));
}

}  // namespace hotkeys
