#pragma once
// Where the recording tool leaves the shell requests it made, and how tests read them.
#include <string>

#include <windows.h>

#include "platform/Registry.h"
#include "platform/Utf.h"

namespace shellrec {

inline constexpr const wchar_t* kKey = L"Software\\ZentriTests\\ShellOpens";
inline constexpr const wchar_t* kCount = L"Count";

// One request as "verb|file|params|dir|show".
inline std::string Line(const std::string& verb, const std::string& file, const std::string& params,
                        const std::string& dir, int show) {
    return verb + "|" + file + "|" + params + "|" + dir + "|" + std::to_string(show);
}

inline DWORD Count() {
    DWORD v = 0, size = sizeof v;
    RegGetValueW(HKEY_CURRENT_USER, kKey, kCount, RRF_RT_REG_DWORD, nullptr, &v, &size);
    return v;
}
// The n-th request, from 1.
inline std::string At(DWORD n) {
    wchar_t buf[2048] = {};
    DWORD size = sizeof buf;
    RegGetValueW(HKEY_CURRENT_USER, kKey, std::to_wstring(n).c_str(), RRF_RT_REG_SZ, nullptr, buf, &size);
    return platform::Narrow(buf);
}
inline void Forget() { platform::DeleteKeyTree(HKEY_CURRENT_USER, kKey); }

}  // namespace shellrec
