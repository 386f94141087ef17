#include "hotkeys/HotkeyRegistration.h"

#include <optional>
#include <string>

#include "hotkeys/HotkeyState.h"
#include "hotkeys/HotkeyTable.h"
#include "platform/NumberText.h"
#include "platform/World.h"
#include "platform/Settings.h"

namespace hotkeys {
namespace {

class RealSystem final : public HkSystem {
public:
    bool Register(HWND owner, int id, UINT modifiers, UINT key) override {
        return RegisterHotKey(owner, id, modifiers, key) != FALSE;
    }
    bool Unregister(HWND owner, int id) override { return UnregisterHotKey(owner, id) != FALSE; }
    void SetTrayPicture(HWND owner, int enabled) override {
        if (Host.setTrayPicture) Host.setTrayPicture(owner, enabled);
    }
};

HkSystem* g_system = nullptr;

// A number of the table; nullopt when the stored text does not read as one.
std::optional<int32_t> ReadTableNumber(const std::string& key, int def) {
    return platform::ReadInt32(platform::ReadSetting(platform::kSettingsApp, kTableSection, key, std::to_string(def)));
}

}  // namespace

HkSystem& System() {
    static RealSystem real;
    return g_system ? *g_system : real;
}

HkSystem* SetSystem(HkSystem* replacement) {
    HkSystem* old = g_system;
    g_system = replacement;
    return old;
}

int HkModFlags(int index) {
    int flags = ProgramModifierFlags(index);
    if (flags == kRefused) platform::MsgBox(kRefusedModifier, MB_ICONINFORMATION, "");
    return flags;
}

int PowModFlags(int index) { return PowerModifierFlags(index); }

namespace {

int PowModFlagsSaying(int index) {
    int flags = PowModFlags(index);
    if (flags == kRefused) platform::MsgBox(kRefusedPowModifier, MB_ICONINFORMATION, "");
    return flags;
}

// Registers one slot from its stored modifier index and key code; false when the method must stop
// (an index the map refuses, or a text that is no number). A combination the system refuses, taken
// or not a valid key, stays unregistered and the method goes on.
bool RegisterSlot(const std::string& modifierKey, int defaultModifier, int (*map)(int), const std::string& keyCodeKey,
                  int defaultKeyCode, int id) {
    auto index = ReadTableNumber(modifierKey, defaultModifier);
    if (!index) return false;
    int flags = map(*index);
    if (flags == kRefused) return false;
    auto key = ReadTableNumber(keyCodeKey, defaultKeyCode);
    if (!key) return false;
    System().Register(Host.owner, id, static_cast<UINT>(flags), static_cast<UINT>(*key));
    return true;
}

}  // namespace

int RegHk() {
    try {
        for (int i = 0; i < kProgramSlots; ++i) {
            if (!HkEnabled[i]) continue;
            if (!RegisterSlot(ModifierKey(i), 0, HkModFlags, KeyCodeKey(i), DefaultKeyCode(i), HkId(i))) return 0;
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

int UnRegHk() {
    for (int i = 0; i < kProgramSlots; ++i) System().Unregister(Host.owner, HkId(i));
    return 1;
}

int RegPowIe() {
    try {
        for (int j = 0; j < kPowerSlots; ++j) {
            if (!PowIeEnabled[j]) continue;
            if (!RegisterSlot(PowModifierKey(j), kDefaultPowModifier, PowModFlagsSaying, PowKeyCodeKey(j),
                              DefaultPowKeyCode(j), PowId(j)))
                return 0;
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

int UnRegPowIe() {
    for (int j = 0; j < kPowerSlots; ++j) System().Unregister(Host.owner, PowId(j));
    return 1;
}

}  // namespace hotkeys
