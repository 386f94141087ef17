#pragma once
// Registering a window class of this program.
#include <string>

#include <windows.h>

namespace platform {

// What a class gives its windows beyond the arrow cursor.
struct ClassLooks {
    UINT style = 0;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HBRUSH background = nullptr;
};

// Registers the class once in this module; again is harmless (the first registration stands).
bool RegisterWindowClass(const std::string& name, WNDPROC proc, const ClassLooks& looks = {});

}  // namespace platform
