#pragma once
// The main window's panel: the buttons that open the tool's dialogs and links, and the status box
// with the odometer reading, the time and the date.
#include <windows.h>

namespace core {

inline constexpr UINT_PTR kTimer3Id = 0x5433;
inline constexpr UINT kTimer3Interval = 1000;

// Creates the panel's controls on the main window and starts the clock.
void CreateMainPanel(HWND mainWindow);
// A click on one of the panel's buttons; false when the id is none of them.
bool MainPanel_Command(HWND mainWindow, int id);

}  // namespace core
