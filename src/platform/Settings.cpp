#include "platform/Settings.h"

#include <windows.h>

#include <vector>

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
    std::wstring name = Widen(key);
    DWORD type = 0, bytes = 0;
    if (RegQueryValueExW(k.get(), name.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS)
        return std::string(def);
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::string(def);
    std::vector<wchar_t> buf(bytes / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>((buf.size() - 1) * sizeof(wchar_t));
    if (RegQueryValueExW(k.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &got) !=
        ERROR_SUCCESS)
        return std::string(def);
    std::wstring text(buf.data(), got / sizeof(wchar_t));
    if (size_t nul = text.find(L'\0'); nul != std::wstring::npos) text.resize(nul);
    return platform::Narrow(text);
}

void WriteSetting(std::string_view app, std::string_view section, std::string_view key, std::string_view value) {
    platform::UniqueHkey k;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKeyPath(app, section).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        k.put(), nullptr) != ERROR_SUCCESS)
        return;
    std::wstring v = Widen(value);
    RegSetValueExW(k.get(), Widen(key).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                   static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t)));
}

void DeleteSetting(std::string_view app, std::string_view section, std::string_view key) {
    platform::UniqueHkey k;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKeyPath(app, section).c_str(), 0, KEY_SET_VALUE, k.put()) !=
        ERROR_SUCCESS)
        return;
    RegDeleteValueW(k.get(), Widen(key).c_str());
}

void DeleteSettingSection(std::string_view app, std::string_view section) {
    if (section.empty()) return;  // never the whole application by accident
    RegDeleteTreeW(HKEY_CURRENT_USER, SettingsKeyPath(app, section).c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, SettingsKeyPath(app, section).c_str());
}

}  // namespace platform
