#pragma once
// The search window: finds contacts by number or by a name pattern, or lists them all.
#include <string>

#include <windows.h>

#include "addressbook/RecordEditor.h"

namespace addressbook {

inline constexpr const char* kSearchWindowClass = "LinvoraForm7";
inline constexpr const char* kSearchWindowCaption = " Velmo快捷小工具 - 查找";

// Control ids of the window's own controls.
enum SearchControl : int {
    kIdSearchResults = 701,  // lv
    kIdSearchNumber = 702,   // txtbian, the number box
    kIdSearchName = 703,     // txtname, the name pattern box
    kIdSearchFind = 704,     // 查找
    kIdSearchClear = 705,    // 清空
    kIdSearchAll = 706,      // 全部
};

inline constexpr const char* kSearchFillIn = "请填写相关查找信息！";
inline constexpr const char* kSearchPickOne = "请选择一项进行查找";
inline constexpr const char* kSearchHint = "提示";
// The same words as the editor's quick view.
inline constexpr const char* kSearchNotFound = kLookupNotFound;
inline constexpr const char* kSearchNotFoundTitle = kLookupFailedTitle;

// How much of the contacts file the window's reads take from a memory map.
inline constexpr long long kSearchReadMapBytes = 256LL << 20;

// The editor's 查找: loads the window, shows it modal over `owner` and returns once it is closed.
void ShowSearchWindowModal(HWND owner);

// Creates and loads the window on the database file at `databasePath`, shown but not modal (for
// programs that drive it themselves). Null when the database could not be opened (already said).
HWND LoadSearchWindow(HWND owner, const std::string& databasePath);

}  // namespace addressbook
