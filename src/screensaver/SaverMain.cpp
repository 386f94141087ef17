#include "screensaver/SaverMain.h"

#include "platform/MessageLoop.h"
#include "platform/World.h"
#include "screensaver/Form1.h"
#include "screensaver/Form2.h"
#include "screensaver/SaverRules.h"

namespace saver {

int SaverMain(HINSTANCE instance, std::string_view arguments) {
    platform::SetProgramTitle("Zentri-Flash Screensaver");
    switch (SaverSwitch(arguments)) {
        case Start::Movie:
            return ShowForm1(instance) ? platform::RunMessageLoop() : 1;  // the movie sees every key itself
        case Start::Settings: {
            HWND form2 = ShowForm2(instance);
            if (!form2) return 1;
            platform::TakeDialogKeys(form2);  // Tab, Enter, Esc and the mnemonics
            return platform::RunMessageLoop();
        }
        case Start::None:
            break;
    }
    return 0;
}

}  // namespace saver
