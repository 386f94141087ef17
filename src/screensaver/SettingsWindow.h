#pragma once
// The settings window: the movie file, the quality, looping and the mouse sensitivity.
#include <windows.h>

namespace saver {

inline constexpr wchar_t kSettingsWindowClass[] = L"GlimoraForm2";

// Control ids by role; 确定 and 取消 are IDOK and IDCANCEL, so Enter and Esc reach them.
enum SettingsId : int {
    kIdFileLabel = 101,
    kIdFileName,
    kIdBrowse,
    kIdQualityLabel,
    kIdQuality,
    kIdLooped,
    kIdSpeedLabel,
    kIdSpeed,
    kIdHighLabel,
    kIdLowLabel,
    kIdAbout = 201,
};

// Creates, loads and shows the window; null when it cannot be created. The program ends with it.
HWND ShowSettingsWindow(HINSTANCE instance);

}  // namespace saver
