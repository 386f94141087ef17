#include "core/AddressBookLaunch.h"

#include <windows.h>

#include "platform/Registry.h"
#include "platform/World.h"

namespace core {

bool LaunchAddressBook() {
    // Exact, case and blanks included: only the installer's own text counts.
    if (platform::AddinstText != platform::kAddinstExpected) {
        platform::MsgBox(kAddressBookMissing, MB_ICONERROR, kAddressBookMissingTitle);
        return false;
    }
    // The shell's answer is not looked at: a failed start is the shell's to report.
    platform::World().ShellOpen(GetActiveWindow(), "Open", platform::ProgramFolder() + "/linvora.exe", "", "",
                                SW_SHOWNORMAL);
    return true;
}

}  // namespace core
