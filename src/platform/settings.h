#pragma once
// The per-user settings store: application, section, key, every value a text.
// Kept in HKEY_CURRENT_USER under kSettingsFolder, where installations of this suite keep it.
#include <string>
#include <string_view>

namespace settings {

inline constexpr std::string_view kApp = "Zentri";
// The folder under HKCU\Software that holds the application keys.
inline constexpr std::string_view kSettingsFolder = "VB and VBA Program Settings";

// The stored text, even when empty; `def` only when the key, section or application is missing.
std::string Read(std::string_view app, std::string_view section, std::string_view key, std::string_view def = {});
// Creates what is needed and replaces the whole value. A refused write leaves the store as it was.
void Write(std::string_view app, std::string_view section, std::string_view key, std::string_view value);
// Deleting what is absent is no error.
void Delete(std::string_view app, std::string_view section, std::string_view key);
void DeleteSection(std::string_view app, std::string_view section);

// "Software\VB and VBA Program Settings\<app>" (and "\<section>" when given).
std::wstring KeyPath(std::string_view app, std::string_view section = {});

}  // namespace settings
