#pragma once
// One running instance per user and program: a mutex in the session's namespace named after both.
#include <string>

#include <windows.h>

#include "platform/UniqueHandle.h"

namespace platform {

// Holds the program's mutex while the returned handle lives; alreadyRunning tells whether another
// instance of the program held it first.
inline UniqueHandle TakeInstanceMutex(const std::wstring& program, bool& alreadyRunning) {
    wchar_t user[257] = {};
    DWORD n = 257;
    GetUserNameW(user, &n);
    std::wstring name = L"Local\\Velmo." + program + L".Instance." + std::wstring(user);
    UniqueHandle m(CreateMutexW(nullptr, FALSE, name.c_str()));
    alreadyRunning = GetLastError() == ERROR_ALREADY_EXISTS;
    return m;
}

}  // namespace platform
