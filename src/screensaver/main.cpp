// Glimora.scr: the screensaver. Windows starts it with "/s" (run), "/c" (settings), "/p" (preview).
#include <windows.h>

#include "platform/Utf.h"
#include "screensaver/SaverMain.h"
#include "screensaver/SaverRules.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    std::string commandLine = platform::Narrow(GetCommandLineW());
    return saver::SaverMain(instance, saver::ArgumentsOf(commandLine));
}
