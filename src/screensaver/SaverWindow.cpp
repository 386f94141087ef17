#include "screensaver/SaverWindow.h"

#include "platform/Utf.h"
#include "platform/WindowClass.h"

namespace saver {

void RegisterFormClass(const wchar_t* name, WNDPROC proc, HBRUSH background, HICON icon) {
    // Registers a form's window class through the platform helper, passing the wide class name
    // converted to a narrow string.
    platform::RegisterWindowClass(platform::Narrow(name), proc, {.icon = icon, .background = background});
}

}  // namespace saver
