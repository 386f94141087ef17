#pragma once
// The names the hotkey editor gives keys. A key without a name is refused. No window is needed here.
#include <cstdint>
#include <string>

namespace hotkeys {

// What KeyText gives for every key that has no name.
inline constexpr const char* kUnknownKey = "Unknow";

// The name of a virtual-key code ("A", "5", "N 5", "F12", "空格", "BackSpace", "L Arr", ...), or kUnknownKey.
// Every named code has a name of its own, so two key boxes show the same text exactly when they hold the same key.
std::string KeyText(int32_t keyCode);

}  // namespace hotkeys
