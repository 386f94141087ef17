#pragma once
// The mail settings dialog: server and login, check times, announce sound and mail program, on
// three pages. One instance; a request while it is open brings it to the front.
#include <windows.h>

namespace mail {

inline constexpr const char* kSettingsDialogClass = "ZentriMailSettings";
inline constexpr const char* kSettingsDialogCaption = " Velmo快捷小工具 - 电子邮件选项";
inline constexpr const char* kBrowseTitle = "Zentri电子邮件检查程序";
// OFN_HIDEREADONLY, OFN_PATHMUSTEXIST, OFN_FILEMUSTEXIST.
inline constexpr DWORD kBrowseFlags = 0x1804;

// Control ids by role. OK and Cancel carry the dialog ids, so Enter and Esc press them.
enum : int {
    kIdSettingsOk = IDOK,
    kIdSettingsCancel = IDCANCEL,
    kIdPageButton1 = 301,  // the page buttons, pages 1 to 3
    kIdPage1 = 311,        // the pages themselves
    kIdMailAdd = 321,
    kIdHost,
    kIdUser,
    kIdPasswd,
    kIdInterval,
    kIdTimeout,
    kIdSound,
    kIdProgram,
    kIdArguments,
    kIdBrowseProgram,
    kIdBrowseSound,
};

// Opens the dialog without waiting.
void ShowMailSettings();
// Opens the dialog and waits until it closes, with `owner` disabled meanwhile. When the dialog is
// open already it is brought to the front and this returns at once.
void ShowMailSettingsModal(HWND owner);
// The open dialog, else null.
HWND MailSettingsWindow();

}  // namespace mail
