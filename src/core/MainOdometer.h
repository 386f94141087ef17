#pragma once
// The main window's odometer: its label, its 300 ms timer and the program-wide state.
#include <optional>
#include <string>

#include <windows.h>

#include "core/Odometer.h"
#include "platform/SettingsKeys.h"

namespace core {

// The one odometer of the tool, shared by the main window and the unit dialog.
extern OdoState Odo;

inline constexpr UINT_PTR kTmrSysId = 0x4F44;
inline constexpr UINT kTmrSysInterval = 300;
inline constexpr const char* kCurrentUnitKey = platform::keys::kCurrentUnit.name.data();
inline constexpr const char* kCurrentDistanceKey = platform::keys::kCurrentDistance.name.data();

// Label1 of the main window, which shows the reading.
void CreateOdoLabel(HWND mainWindow);
// Reads the stored unit and distance, takes the first sample and starts the timer.
void InitMouse(HWND mainWindow);
void SetOdoTimer(HWND mainWindow, bool on);
// Puts the current reading into Label1 now.
void ShowOdoReading(HWND mainWindow);
// Stores the distance in "Config" / "Current Distance"; false when the store refused it.
bool SaveOdoDistance();

// What the platform says now; nullopt when the cursor position cannot be read.
std::optional<OdoPoint> CursorPosition();
TwipsPerPixel ScreenTwipsPerPixel();
std::string UserDecimalSeparator();

}  // namespace core
