#pragma once
// Registration of the hotkey table with the system, on the main window.
#include <windows.h>

namespace hotkeys {

// The system calls behind the registrations and the switch's icon; tests install their own.
class HkSystem {
public:
    virtual ~HkSystem() = default;
    virtual bool Register(HWND owner, int id, UINT modifiers, UINT key) = 0;
    virtual bool Unregister(HWND owner, int id) = 0;
    // enabled != 0: the tool's icon; 0: the picture for hotkeys off.
    virtual void SetTrayPicture(HWND owner, int enabled) = 0;
};
HkSystem& System();
// nullptr puts the real one back; returns the previous one.
HkSystem* SetSystem(HkSystem* replacement);

inline constexpr const char* kRefusedModifier = "未被许可的开头键！";
inline constexpr const char* kRefusedPowModifier = "注册关机/重启快捷键时发生错误！";

// Each works on Host.owner and gives 1 for success, 0 for failure.
// Registers every program slot that is on, in slot order; stops at the first refused modifier index
// or unreadable number (what was registered before stays). A combination the system refuses is skipped.
int RegHk();
// Releases all 20 program identifiers.
int UnRegHk();
// The same for the three power slots.
int RegPowIe();
int UnRegPowIe();

// The program-slot map; an index outside 0..9 says so and gives -1.
int HkModFlags(int index);
// The power-slot map; -1 without a word.
int PowModFlags(int index);

}  // namespace hotkeys
