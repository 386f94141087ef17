#pragma once
// The hotkey editor (Form3): three pages of hotkey rows, loaded from the table and the flags in memory,
// written back on OK and registered again where something changed.
#include <windows.h>

namespace hotkeys {

inline constexpr const char* kHotkeyEditorClass = "ZentriForm3";
inline constexpr const char* kHotkeyEditorCaption = " Velmo快捷小工具 - 快捷键设置";

// Texts of the editor's messages.
inline constexpr const char* kKeyRefused = "该键未被许可！";
inline constexpr const char* kDuplicateTitle = "注意";
inline constexpr const char* kDuplicateProgram = "该快捷键已经存在，请按下另外一个\r\n附加键或选择其它的开头键！";
inline constexpr const char* kDuplicatePower = "该快捷键已经存在，请按下另外一个\r\n附加键或选择其它的开头键";
inline constexpr const char* kReRegHkAsk = "注册快捷键，单击确定继续！";
inline constexpr const char* kReRegPowIeAsk = "注册重启、关机和网络快捷键，单击确定继续！";
inline constexpr const char* kReRegDone = "注册快捷键成功！";
inline constexpr const char* kReRegFailed = "注册快捷键失败，请重启电脑后再试！";
inline constexpr const char* kClearAllAsk = "所有的快捷键设置将被删除，确定吗？";
inline constexpr const char* kClearAllDone = "完成！\r\n请关闭并重启Zentri以释放\r\n内存中的快捷键数据！";
inline constexpr const char* kClearAllTitle = "Velmo快捷小工具";
inline constexpr const char* kNoteText =
    "    当您在设定热键，想用“Win~”键作快捷键的开头键时，请不要与E、R、U、D、F、L、M "
    "等字母作后缀键，以免造成不必要的错误！具体请参看帮助中的有关详细说明。";

// Control ids by role. Program rows and power rows are arrays: add the slot number.
inline constexpr int kIdPageButton = 3000;  // + page 1..3
inline constexpr int kIdPage = 3010;        // + page 1..3
inline constexpr int kIdWindowMode = 3020;  // CbSM
inline constexpr int kIdNoAlert = 3021;     // Check3
inline constexpr int kIdAsk = 3022;         // Check2, hidden
inline constexpr int kIdWebAddress = 3023;  // TxtIet
inline constexpr int kIdClearAll = 3024;    // QC
inline constexpr int kIdOk = 3025;
inline constexpr int kIdCancel = 3026;
inline constexpr int kIdNote = 3027;  // the frame over slot 12
inline constexpr int kIdNoteText = 3028;
inline constexpr int kIdRowOn = 3100;      // Check1
inline constexpr int kIdRowLead = 3130;    // CbQz
inline constexpr int kIdRowKey = 3160;     // TxtHz
inline constexpr int kIdRowTarget = 3190;  // Text1
inline constexpr int kIdRowBrowse = 3220;  // Command1
inline constexpr int kIdPowOn = 3250;      // ChkHs
inline constexpr int kIdPowLead = 3260;    // CbPow
inline constexpr int kIdPowKey = 3270;     // TxtPow
inline constexpr int kIdPowCode = 3280;    // LblPow(j + 2), hidden

// Opens the editor and waits until it is closed, with `owner` disabled meanwhile (the main panel).
void ShowHotkeyEditorModal(HWND owner);
// Opens the editor and returns at once (the quick-action panel).
// Either, while the editor is open, brings it to the front instead.
void ShowHotkeyEditor();

}  // namespace hotkeys
