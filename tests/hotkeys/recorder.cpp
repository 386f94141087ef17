// A target for hotkey tests: records that it was started and the show command it was given, then ends.
#include <windows.h>

#include "tests/hotkeys/recorder.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    GetStartupInfoW(&si);
    DWORD show = (si.dwFlags & STARTF_USESHOWWINDOW) ? si.wShowWindow : hkrec::kNoShowCommand;
    HKEY k;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, hkrec::kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) != 0)
        return 1;
    DWORD starts = 0, size = sizeof starts;
    RegQueryValueExW(k, hkrec::kStarts, nullptr, nullptr, reinterpret_cast<BYTE*>(&starts), &size);
    ++starts;
    // The show command first, so a reader that sees the new count sees its show command too.
    RegSetValueExW(k, hkrec::kShow, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&show), sizeof show);
    RegSetValueExW(k, hkrec::kStarts, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&starts), sizeof starts);
    RegCloseKey(k);
    return 0;
}
