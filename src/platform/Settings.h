#pragma once
// The per-user settings store: application, section, key, every value a text.
// Kept in HKEY_CURRENT_USER under kSettingsFolder, where installations of this suite keep it.
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kSettingsApp = "Zentri";
// The folder under HKCU\Software that holds the application keys.
inline constexpr std::string_view kSettingsFolder = "VB and VBA Program Settings";

// The stored text, even when empty; `def` only when the key, section or application is missing.
std::string ReadSetting(std::string_view app, std::string_view section, std::string_view key,
                        std::string_view def = {});
// Creates what is needed and replaces the whole value. False when the store refused the write (it
// is then as it was): the caller tells the user, or says why the loss does no harm.
bool WriteSetting(std::string_view app, std::string_view section, std::string_view key, std::string_view value);
// Deleting what is absent is no error.
void DeleteSetting(std::string_view app, std::string_view section, std::string_view key);
void DeleteSettingSection(std::string_view app, std::string_view section);

// "Software\VB and VBA Program Settings\<app>" (and "\<section>" when given).
std::wstring SettingsKeyPath(std::string_view app, std::string_view section = {});

}  // namespace platform
