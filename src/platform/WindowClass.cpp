/*
 * Registers a window class of this module from a ClassLooks, unless the module already has a class
 * of that name.
 */
#include "platform/WindowClass.h"

#include "platform/Utf.h"

namespace platform {

bool RegisterWindowClass(const std::string& name, WNDPROC proc, const ClassLooks& looks) {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    std::wstring cls = Widen(name);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // An existing class is kept as it is: a later call's procedure and looks are ignored.
    if (GetClassInfoExW(inst, cls.c_str(), &wc)) return true;
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    wc.style = looks.style;
    wc.lpfnWndProc = proc;
    wc.hInstance = inst;
    wc.hIcon = looks.icon;
    wc.hIconSm = looks.smallIcon;
    wc.hCursor = looks.arrowCursor ? LoadCursorW(nullptr, IDC_ARROW) : nullptr;
    // A colour takes precedence over the brush handle given in `background`.
    wc.hbrBackground = looks.backgroundColour ? CreateSolidBrush(*looks.backgroundColour) : looks.background;
    wc.lpszClassName = cls.c_str();
    return RegisterClassExW(&wc) != 0;
}

}  // namespace platform
