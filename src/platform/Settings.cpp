/*
 * Reads, writes and deletes the per-user settings as registry values under HKEY_CURRENT_USER, at
 * the key path SettingsKeyPath builds from the settings folder, the application and an optional
 * section. Reads go through ReadRegString and give the default whenever the key or value cannot be
 * read. Writes create the whole key path first and store the text as REG_SZ.
 */
#include "platform/Settings.h"

#include <windows.h>

#include "platform/Registry.h"
#include "platform/UniqueHandle.h"
#include "platform/Utf.h"

namespace platform {

std::wstring SettingsKeyPath(std::string_view app, std::string_view section) {
    std::wstring path = L"Software\\" + Widen(kSettingsFolder) + L"\\" + Widen(app);
    if (!section.empty()) path += L"\\" + Widen(section);
    return path;
}

std::string ReadSetting(std::string_view app, std::string_view section, std::string_view key, std::string_view def) {
    platform::UniqueHkey k;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKeyPath(app, section).c_str(), 0, KEY_QUERY_VALUE, k.put()) !=
        ERROR_SUCCESS)
        return std::string(def);
    std::string text;
    // ReadRegString gives -1 for a value that is not text, so a value of another type under this
    // name also yields `def`.
    if (ReadRegString(k.get(), key, text) != 0) return std::string(def);
    return text;
}

bool WriteSetting(std::string_view app, std::string_view section, std::string_view key, std::string_view value) {
    platform::UniqueHkey k;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKeyPath(app, section).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        k.put(), nullptr) != ERROR_SUCCESS)
        return false;
    std::wstring v = Widen(value);
    // The byte count includes the ending NUL in UTF-16: "abc" gives (3 + 1) * 2 = 8 bytes.
    return RegSetValueExW(k.get(), Widen(key).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                          static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

void DeleteSetting(std::string_view app, std::string_view section, std::string_view key) {
    platform::UniqueHkey k;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKeyPath(app, section).c_str(), 0, KEY_SET_VALUE, k.put()) !=
        ERROR_SUCCESS)
        return;
    // The result is not checked, so a value that is already absent passes silently.
    RegDeleteValueW(k.get(), Widen(key).c_str());
}

void DeleteSettingSection(std::string_view app, std::string_view section) {
    if (section.empty()) return;  // never the whole application by accident
    DeleteKeyTree(HKEY_CURRENT_USER, SettingsKeyPath(app, section));
}

}  // namespace platform
