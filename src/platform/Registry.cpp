#include "platform/Registry.h"

#include <vector>

#include "platform/Settings.h"
#include "platform/UniqueHandle.h"
#include "platform/Utf.h"

namespace platform {

long ReadRegValue(HKEY key, std::string_view valueName, RegValue& value) {
    std::wstring name = platform::Widen(valueName);
    DWORD type = 0, bytes = 0;
    LONG rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes);
    if (rc != ERROR_SUCCESS) return rc;
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        if (bytes == 0) {
            value = RegValue{};
            return 0;
        }
        std::vector<wchar_t> buf(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD got = bytes;
        rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &got);
        if (rc != ERROR_SUCCESS) {
            value = RegValue{};
            return rc;
        }
        std::wstring text(buf.data(), got / sizeof(wchar_t));
        if (size_t nul = text.find(L'\0'); nul != std::wstring::npos) text.resize(nul);
        value.kind = RegValue::Kind::Text;
        value.text = platform::Narrow(text);
        return 0;
    }
    case REG_DWORD: {
        DWORD data = 0, got = sizeof data;
        rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &got);
        if (rc != ERROR_SUCCESS) return rc;
        value.kind = RegValue::Kind::Integer;
        value.number = static_cast<int32_t>(data);
        return 0;
    }
    default:
        return -1;
    }
}

std::string ReadRegText(std::string_view part1, std::string_view part2, std::string_view valueName,
                        std::string_view def, HKEY root, std::string_view prefix) {
    std::string path(prefix);
    for (std::string_view part : {part1, part2}) {
        if (part.empty()) continue;
        if (!path.empty()) path += '\\';
        path += part;
    }
    platform::UniqueHkey key;
    RegOpenKeyExW(root, platform::Widen(path).c_str(), 0, 0x3F, key.put());
    RegValue value;
    ReadRegValue(key.get(), valueName, value);
    switch (value.kind) {
    case RegValue::Kind::Text:
        return value.text;
    case RegValue::Kind::Integer:
        return std::to_string(value.number);
    case RegValue::Kind::Nothing:
        break;
    }
    return std::string(def);
}

std::string ReadInstallMarker(std::string_view valueName) {
    return ReadRegText(platform::kSettingsFolder, platform::kSettingsApp, valueName, kMarkerDefault, HKEY_CURRENT_USER,
                       "SOFTWARE");
}

}  // namespace platform
