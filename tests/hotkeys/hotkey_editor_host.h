#pragma once
// What the editor tests and their host program share.
#include <windows.h>

namespace edhost {

inline constexpr const wchar_t* kEditorHostClass = L"ZentriEditorHost";
inline constexpr UINT kOpenModal = WM_APP + 1;
inline constexpr UINT kOpenModeless = WM_APP + 2;

}  // namespace edhost
