#pragma once
// Every settings key of the suite, declared once: section, name and the default a read gives when
// the key is missing. The store compares names without regard to case, but a section is created
// with the spelling of its first write, so each key keeps the spelling the programs have always
// written.
#include <string>
#include <string_view>

#include "platform/Settings.h"

namespace platform {

struct SettingKey {
    std::string_view section;
    std::string_view name;
    std::string_view def = {};
};

// The stored text, or the key's default when it is missing.
inline std::string ReadSetting(const SettingKey& key, std::string_view app = kSettingsApp) {
    return ReadSetting(app, key.section, key.name, key.def);
}
inline bool WriteSetting(const SettingKey& key, std::string_view value, std::string_view app = kSettingsApp) {
    return WriteSetting(app, key.section, key.name, value);
}
inline void DeleteSetting(const SettingKey& key, std::string_view app = kSettingsApp) {
    DeleteSetting(app, key.section, key.name);
}

namespace keys {

inline constexpr std::string_view kConfig = "Config";
// The hotkey table; its numbered keys are made by the hotkeys part (hotkeys/HotkeyTable.h).
inline constexpr std::string_view kExplorer = "Explorer";
// The screensaver's section; its settings window writes all four keys together.
inline constexpr std::string_view kFlashscr = "flashscr";

// The tray tool: "yes" once the first start has been greeted (first written as "config").
inline constexpr SettingKey kFirstrun{"config", "Firstrun"};
// "check" when the mail checker starts with the tray tool.
inline constexpr SettingKey kStartup{kConfig, "startup"};
// The odometer: the unit dialog's choice and the distance in twips.
inline constexpr SettingKey kCurrentUnit{kConfig, "Current Unit", "1"};
inline constexpr SettingKey kCurrentDistance{kConfig, "Current Distance", "0"};
// "yes" turns off the hotkeys' alerts.
inline constexpr SettingKey kNoAlert{kConfig, "noalert"};

// The hotkey table's fixed keys.
inline constexpr SettingKey kShowMode{kExplorer, "ShowMode", "1"};
inline constexpr SettingKey kAsk{kExplorer, "Kjxw", "0"};
inline constexpr SettingKey kWebAddress{kExplorer, "TxtIetNr"};

// The address book: the number last added.
inline constexpr SettingKey kAddNumber{kConfig, "addnum"};

// The mail checker, under the running program's name (mail::MailAppName).
inline constexpr SettingKey kMailHost{kConfig, "Host"};
inline constexpr SettingKey kMailUser{kConfig, "User"};
inline constexpr SettingKey kMailPasswd{kConfig, "Passwd"};  // protected, never in the clear
inline constexpr SettingKey kMailInterval{kConfig, "Interval", "15"};
inline constexpr SettingKey kMailProgram{kConfig, "Program"};
inline constexpr SettingKey kMailArguments{kConfig, "Arguments"};
inline constexpr SettingKey kMailTimeOut{kConfig, "TimeOut", "30"};
inline constexpr SettingKey kMailSound{kConfig, "Sound", "mail.wav"};
// The user's own address: only the mail settings dialog reads and writes it.
inline constexpr SettingKey kMailAddress{kConfig, "emailadd"};

// The screensaver.
inline constexpr SettingKey kSaverFile{kFlashscr, "file", "default.test"};  // the default: no movie saved yet
inline constexpr SettingKey kSaverQuality{kFlashscr, "quality", "1"};       // list position "0".."3", "-1" for none
inline constexpr SettingKey kSaverLoop{kFlashscr, "loop"};                  // "1" or "0"
inline constexpr SettingKey kSaverSpeed{kFlashscr, "speed"};                // mouse threshold "0".."100"

}  // namespace keys
}  // namespace platform
