#pragma once
// The screensaver's start: the command line picks the movie window, the settings window or nothing.
#include <string_view>

#include <windows.h>

namespace saver {

// Runs the chosen window until it closes; the program's exit code.
int SaverMain(HINSTANCE instance, std::string_view arguments);

}  // namespace saver
