#pragma once
// The full-screen movie window: plays the chosen movie until a key press or a mouse movement.
#include <windows.h>

namespace saver {

inline constexpr wchar_t kMovieWindowClass[] = L"GlimoraForm1";
inline constexpr UINT kTimer1IntervalMs = 500;

// Creates, loads and shows the window; null when it cannot be created. The program ends with it.
HWND ShowMovieWindow(HINSTANCE instance);

}  // namespace saver
