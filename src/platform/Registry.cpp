/*
 * Reads registry values as UTF-8 text or integers and deletes whole key trees. ReadRegValue picks
 * the reading by value type and uses ReadRegString for strings. ReadRegText builds a key path from
 * its parts, reads through ReadRegValue, and falls back to a default. A return of -1 marks a value
 * of the wrong type, apart from the Win32 codes.
 */
#include "platform/Registry.h"

#include <vector>

#include "platform/Settings.h"
#include "platform/UniqueHandle.h"
#include "platform/Utf.h"

namespace platform {

long ReadRegString(HKEY key, std::string_view valueName, std::string& text) {
    std::wstring name = platform::Widen(valueName);
    DWORD type = 0, bytes = 0;
    // A query with no buffer yields the type and byte size only.
    LONG rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes);
    if (rc != ERROR_SUCCESS) return rc;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return -1;
    // Room for every stored byte (an odd count too) and a NUL after them; a value that grew since
    // its size was asked is asked again.
    std::vector<wchar_t> buf;
    DWORD got = 0;
    do {
        // Rounds bytes up to whole wide characters plus one for a NUL: 7 bytes gives 4 + 1 = 5,
        // and 8 bytes are offered, so the last character stays NUL.
        buf.assign((bytes + sizeof(wchar_t) - 1) / sizeof(wchar_t) + 1, L'\0');
        got = static_cast<DWORD>((buf.size() - 1) * sizeof(wchar_t));
        rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &got);
        // On ERROR_MORE_DATA `got` holds the size now needed, so the next pass grows the buffer.
        bytes = got;
    } while (rc == ERROR_MORE_DATA);
    if (rc != ERROR_SUCCESS) return rc;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return -1;  // replaced in between
    // Whole characters only: an odd last byte is half of one.
    std::wstring wide(buf.data(), got / sizeof(wchar_t));
    // Stops at the first NUL, which drops a stored terminator and anything after an embedded one.
    if (size_t nul = wide.find(L'\0'); nul != std::wstring::npos) wide.resize(nul);
    text = platform::Narrow(wide);
    return 0;
}

long ReadRegValue(HKEY key, std::string_view valueName, RegValue& value) {
    std::wstring name = platform::Widen(valueName);
    DWORD type = 0, bytes = 0;
    LONG rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes);
    if (rc != ERROR_SUCCESS) return rc;
    switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ: {
            // A zero-byte string reads as Nothing, so ReadRegText returns its default for it.
            if (bytes == 0) {
                value = RegValue{};
                return 0;
            }
            std::string text;
            rc = ReadRegString(key, valueName, text);
            if (rc != 0) {
                value = RegValue{};
                return rc;
            }
            value.kind = RegValue::Kind::Text;
            value.text = std::move(text);
            return 0;
        }
        case REG_DWORD: {
            DWORD data = 0, got = sizeof data;
            rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &got);
            if (rc != ERROR_SUCCESS) return rc;
            value.kind = RegValue::Kind::Integer;
            // The DWORD is taken as signed: 0xFFFFFFFF reads as -1.
            value.number = static_cast<int32_t>(data);
            return 0;
        }
        default:
            // Other types leave `value` untouched and report -1.
            return -1;
    }
}

std::string ReadRegText(std::string_view part1, std::string_view part2, std::string_view valueName,
                        std::string_view def, HKEY root, std::string_view prefix) {
    std::string path(prefix);
    for (std::string_view part : {part1, part2}) {
        if (part.empty()) continue;
        if (!path.empty()) path += '\\';
        // Empty parts are skipped, so prefix "SOFTWARE" with parts "A" and "" gives "SOFTWARE\A"
        // with no doubled backslash.
        path += part;
    }
    platform::UniqueHkey key;
    RegOpenKeyExW(root, platform::Widen(path).c_str(), 0, 0x3F, key.put());
    RegValue value;
    // Any failure leaves the value as Nothing, which makes the function return `def`.
    ReadRegValue(key.get(), valueName, value);
    switch (value.kind) {
        case RegValue::Kind::Text:
            return value.text;
        case RegValue::Kind::Integer:
            // An integer is turned into decimal text, for example -1 becomes "-1".
            return std::to_string(value.number);
        case RegValue::Kind::Nothing:
            break;
    }
    return std::string(def);
}

std::string AddinstText;

std::string ReadInstallMarker(std::string_view valueName) {
    // Looks under HKEY_CURRENT_USER\SOFTWARE, then the settings folder and app parts, with
    // kMarkerDefault as the fallback.
    return ReadRegText(platform::kSettingsFolder, platform::kSettingsApp, valueName, kMarkerDefault, HKEY_CURRENT_USER,
                       "SOFTWARE");
}

long DeleteKeyTree(HKEY root, const std::wstring& path) {
    platform::UniqueHkey key;
    LONG rc = RegOpenKeyExW(root, path.c_str(), 0, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE, key.put());
    // A key that does not exist counts as already deleted.
    if (rc == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (rc != ERROR_SUCCESS) return rc;
    for (;;) {
        // Always the first subkey: the one before is gone. A key name has at most 255 characters.
        wchar_t name[256];
        DWORD length = 256;
        rc = RegEnumKeyExW(key.get(), 0, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc != ERROR_SUCCESS) return rc;
        // Recurses with the open key as root and the subkey name as a relative path, so the
        // deepest keys go first.
        rc = DeleteKeyTree(key.get(), name);
        if (rc != ERROR_SUCCESS) return rc;
    }
    // The handle is closed before the key is deleted; RegDeleteKeyW does not remove a key that
    // still has subkeys, which is why the children went first.
    key.reset();
    return RegDeleteKeyW(root, path.c_str());
}

}  // namespace platform
