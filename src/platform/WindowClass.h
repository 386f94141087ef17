#pragma once
// Registering a window class of this program.
#include <optional>
#include <string>

#include <windows.h>

namespace platform {

// What a class gives its windows.
struct ClassLooks {
    UINT style = 0;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HBRUSH background = nullptr;
    // A brush of this colour, made once with the class and kept while the program runs.
    std::optional<COLORREF> backgroundColour{};
    bool arrowCursor = true;  // false: no class cursor (hidden or message-only windows)
};

// Registers the class once in this module; again is harmless (the first registration stands).
bool RegisterWindowClass(const std::string& name, WNDPROC proc, const ClassLooks& looks = {});

}  // namespace platform
