#pragma once
// The odometer's unit dialog.
#include <windows.h>

namespace core {

inline constexpr const char* kFrmUnitsClass = "ZentriFrmUnits";
inline constexpr const char* kFrmUnitsCaption = " Velmo快捷小工具 - 鼠标计程器选项";
inline constexpr const char* kResetQuestion = "真的想清零鼠标计程器?  \r您目前所有的记录将丢失.";
inline constexpr const char* kResetTitle = "计程器清零";

// Loads the dialog afresh and waits until it is closed, with `owner` disabled meanwhile.
void FrmUnits_ShowModal(HWND owner);

}  // namespace core
