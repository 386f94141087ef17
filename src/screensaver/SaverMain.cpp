/*
 * Picks a window from the arguments with SaverSwitch, shows it and runs the message loop; closing
 * that window ends the loop, whose result is the exit code.
 */
#include "screensaver/SaverMain.h"

#include "platform/MessageLoop.h"
#include "platform/World.h"
#include "screensaver/MovieWindow.h"
#include "screensaver/SettingsWindow.h"
#include "screensaver/SaverRules.h"

namespace saver {

int SaverMain(HINSTANCE instance, std::string_view arguments) {
    platform::SetProgramTitle("Zentri-Flash Screensaver");
    switch (SaverSwitch(arguments)) {
        case Start::Movie:
            return ShowMovieWindow(instance) ? platform::RunMessageLoop() : 1;  // the movie sees every key itself
        case Start::Settings: {
            HWND settings = ShowSettingsWindow(instance);
            if (!settings) return 1;
            platform::TakeDialogKeys(settings);  // Tab, Enter, Esc and the mnemonics
            return platform::RunMessageLoop();
        }
        case Start::None:
            break;
    }
    // Any other switch, an empty argument list included, shows nothing and exits with 0.
    return 0;
}

}  // namespace saver
