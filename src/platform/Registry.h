#pragma once
// Direct registry reads of values outside the settings sections (the install markers).
#include <cstdint>
#include <string>
#include <string_view>

#include <windows.h>

namespace platform {

struct RegValue {
    enum class Kind { Nothing, Text, Integer };
    Kind kind = Kind::Nothing;
    std::string text;
    int32_t number = 0;
};

// A text value (REG_SZ or REG_EXPAND_SZ, up to its first nul) as UTF-8: 0 when read, the
// platform's error code, or -1 for a value of another type.
long ReadRegString(HKEY key, std::string_view valueName, std::string& text);

// 0 for a value read; the platform's error code, or -1 for a type that is not read.
long ReadRegValue(HKEY key, std::string_view valueName, RegValue& value);

// Builds prefix\part1\part2 under root, reads valueName as text, or gives `def`. Never fails.
std::string ReadRegText(std::string_view part1, std::string_view part2, std::string_view valueName,
                        std::string_view def, HKEY root, std::string_view prefix = {});

// The install markers and their expected texts.
inline constexpr std::string_view kInstallMarker = "install";
inline constexpr std::string_view kInstallExpected = "Zentri has been installed successfully";
inline constexpr std::string_view kAddinstMarker = "Addinst";
inline constexpr std::string_view kAddinstExpected = "Linvora has been installed successfully";
inline constexpr std::string_view kMarkerDefault = "-2147483647";

// A marker value as the tray tool reads it.
std::string ReadInstallMarker(std::string_view valueName);
// The address book's marker as the mail settings' load last read it; the address-book launchers
// compare it. Empty before the first load.
extern std::string AddinstText;

// Deletes the key under root with all its subkeys and values (RegDeleteTreeW is not on XP).
// 0 when it is gone, also when it was never there; else the platform's error code.
long DeleteKeyTree(HKEY root, const std::wstring& path);

}  // namespace platform
