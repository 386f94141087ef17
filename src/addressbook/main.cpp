// Linvora.exe: the address book. It takes no command line and is its record editor window.
#include <windows.h>

#include "addressbook/RecordEditor.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return addressbook::RunAddressBook(); }
