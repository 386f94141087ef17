#include "screensaver/SaverMain.h"

#include "platform/World.h"
#include "screensaver/MovieWindow.h"
#include "screensaver/SettingsWindow.h"
#include "screensaver/SaverRules.h"

namespace saver {
namespace {

// `dialog` gets the dialog keys: Tab, Enter, Esc and the mnemonics.
int RunUntilClosed(HWND dialog) {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (dialog && IsWindow(dialog) && IsDialogMessageW(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace

int SaverMain(HINSTANCE instance, std::string_view arguments) {
    platform::SetProgramTitle("Zentri-Flash Screensaver");
    switch (SaverSwitch(arguments)) {
        case Start::Movie:
            return ShowMovieWindow(instance) ? RunUntilClosed(nullptr) : 1;
        case Start::Settings: {
            HWND form2 = ShowSettingsWindow(instance);
            return form2 ? RunUntilClosed(form2) : 1;
        }
        case Start::None:
            break;
    }
    return 0;
}

}  // namespace saver
