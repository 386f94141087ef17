/*
 * Names the registry key and values that the recorder writes on each start, and reads them back
 * for tests. A missing value reads as zero, and Forget deletes the key tree so starts count from
 * zero again.
 */
#pragma once
// Where the recorder leaves its marks, and how tests read them.
#include <windows.h>

#include "platform/Registry.h"

namespace hkrec {

inline constexpr const wchar_t* kKey = L"Software\\ZentriTests\\HkRecorder";
inline constexpr const wchar_t* kStarts = L"Starts";
inline constexpr const wchar_t* kShow = L"Show";
inline constexpr DWORD kNoShowCommand = 0xFFFF;

inline DWORD ReadValue(const wchar_t* name) {
    DWORD v = 0, size = sizeof v;
    RegGetValueW(HKEY_CURRENT_USER, kKey, name, RRF_RT_REG_DWORD, nullptr, &v, &size);
    return v;
}
inline DWORD Starts() { return ReadValue(kStarts); }
inline DWORD LastShow() { return ReadValue(kShow); }
inline void Forget() { platform::DeleteKeyTree(HKEY_CURRENT_USER, kKey); }

}  // namespace hkrec
