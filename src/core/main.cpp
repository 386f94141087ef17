// Entry of the tray tool.
#include <windows.h>

#include "core/StartTool.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return core::StartTool(); }
