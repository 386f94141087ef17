/*
 * Does the start-up steps every program shares: sets the message-box title, registers the common
 * control classes, and takes the single-instance mutex. A second instance shows a message and gets
 * nullopt.
 */
#include "platform/ProgramStart.h"

#include <windows.h>
#include <commctrl.h>

#include "platform/SingleInstance.h"
#include "platform/World.h"

namespace platform {

std::optional<UniqueHandle> StartProgram(const std::string& title, const std::wstring& program,
                                         const std::string& alreadyRunning, const std::string& caption) {
    SetProgramTitle(title);
    // Standard and Win95 control classes are registered before any window uses them.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);

    bool running = false;
    UniqueHandle instance = TakeInstanceMutex(program, running);
    if (running) {
        MsgBox(alreadyRunning, MB_ICONINFORMATION, caption);
        return std::nullopt;
    }
    return instance;
}

}  // namespace platform
