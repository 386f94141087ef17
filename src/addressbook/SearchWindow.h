#pragma once
// The search window: finds contacts by number or by a name pattern, or lists them all.
#include <string>

#include <windows.h>

#include "addressbook/RecordEditor.h"

namespace addressbook {

inline constexpr const char* kForm7Class = "LinvoraForm7";
inline constexpr const char* kForm7Caption = " Velmo快捷小工具 - 查找";

// Control ids of the window's own controls.
enum Form7Control : int {
    kForm7Lv = 701,
    kForm7Txtbian = 702,   // number box
    kForm7Txtname = 703,   // name pattern box
    kForm7Command1 = 704,  // 查找
    kForm7Command2 = 705,  // 清空
    kForm7Command6 = 706,  // 全部
};

inline constexpr const char* kForm7FillIn = "请填写相关查找信息！";
inline constexpr const char* kForm7PickOne = "请选择一项进行查找";
inline constexpr const char* kForm7Hint = "提示";
// The same words as the editor's quick view.
inline constexpr const char* kForm7NotFound = kLookupNotFound;
inline constexpr const char* kForm7NotFoundTitle = kLookupFailedTitle;

// How much of the contacts file the window's reads take from a memory map.
inline constexpr long long kForm7ReadMapBytes = 256LL << 20;

// The editor's 查找: loads the window, shows it modal over `owner` and returns once it is closed.
void Form7_ShowModal(HWND owner);

// Creates and loads the window on the database file at `databasePath`, shown but not modal (for
// programs that drive it themselves). Null when the database could not be opened (already said).
HWND Form7_Load(HWND owner, const std::string& databasePath);

}  // namespace addressbook
