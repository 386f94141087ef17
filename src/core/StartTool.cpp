/*
 * Starts the tray tool in a fixed order: the single-instance check, the install marker check, two
 * directory checks, loading the hotkey flags, the splash, then the main window and the message
 * loop. The handle in `instance` lives until StartTool returns, so it is held for the whole
 * message loop. A failed instance or install check returns 0, and a failed main window returns 1.
 */
#include "core/StartTool.h"

#include <optional>

#include <windows.h>

#include "core/MainWindow.h"
#include "platform/MessageLoop.h"
#include "core/SplashWindow.h"
#include "hotkeys/HotkeyState.h"
#include "platform/World.h"
#include "platform/Registry.h"
#include "platform/ProgramStart.h"
#include "platform/UniqueHandle.h"
#include "platform/Utf.h"

namespace core {
int StartTool() {
    std::optional<platform::UniqueHandle> instance =
        platform::StartProgram(kProgramTitle, L"Zentri", kAlreadyRunning, "注意");
    if (!instance) return 0;

    if (platform::ReadInstallMarker(platform::kInstallMarker) != platform::kInstallExpected) {
        platform::MsgBox(kNotInstalled, MB_ICONERROR, "错误");
        return 0;
    }

    // Both calls fill the same 255-character buffer and only their success is looked at; a failure
    // only warns, and startup goes on.
    wchar_t dir[255];
    if (GetWindowsDirectoryW(dir, 255) == 0)
        platform::MsgBox("打开Velmo快捷小工具时发生错误，请重新启动电脑或查杀病毒后再试！", MB_ICONERROR, "错误");
    if (GetSystemDirectoryW(dir, 255) == 0)
        platform::MsgBox("打开Zentri时发生错误，请重新启动电脑或查杀病毒后再试！", MB_ICONERROR, "错误");

    hotkeys::LoadEnableFlags();

    // The splash comes before the main window loads, so it stays on screen while the loading runs.
    Startup_ShowSplash();
    if (!FormMain_Load()) return 1;
    return platform::RunMessageLoop();
}

}  // namespace core
