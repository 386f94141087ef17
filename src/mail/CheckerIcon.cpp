/*
 * Adds, changes and removes the mail checker's notification-area icon through the shell. It
 * records the picture and tip last shown in CheckerState, so ChangeTrayIcon skips a call that
 * would change nothing.
 */
#include "mail/CheckerIcon.h"

#include <shellapi.h>

#include "mail/MailSettings.h"
#include "platform/Utf.h"

namespace mail {
namespace {

NOTIFYICONDATAW Record(HWND iconWindow, int iconId, const std::string& tip) {
    NOTIFYICONDATAW r{};
    r.cbSize = NOTIFYICONDATAW_V1_SIZE;
    r.hWnd = iconWindow;
    r.uID = kCheckerIconId;
    r.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    r.uCallbackMessage = kCheckerCallback;
    r.hIcon = LoadIconRes(iconId, GetSystemMetrics(SM_CXSMICON));
    std::wstring w = platform::Widen(tip);
    // One place is kept for the terminator, so a long tip is cut short and wcscpy stays inside
    // szTip.
    size_t room = sizeof r.szTip / sizeof(wchar_t) - 1;
    if (w.size() > room) w.resize(room);
    wcscpy(r.szTip, w.c_str());
    return r;
}

void Shown(int iconId, const std::string& tip) {
    CheckerState.IconId = iconId;
    CheckerState.IconTip = tip;
}

}  // namespace

HICON LoadIconRes(int id, int size) {
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_SHARED));
}

bool AddTrayIcon(HWND iconWindow, int iconId, const std::string& tip) {
    NOTIFYICONDATAW r = Record(iconWindow, iconId, tip);
    // The state is recorded only when the shell took the icon.
    if (!Shell_NotifyIconW(NIM_ADD, &r)) return false;
    Shown(iconId, tip);
    return true;
}

void ChangeTrayIcon(HWND iconWindow, int iconId, const std::string& tip) {
    // The same picture and tip again is no change: the shell is not asked at every check.
    if (CheckerState.IconId == iconId && CheckerState.IconTip == tip) return;
    NOTIFYICONDATAW r = Record(iconWindow, iconId, tip);
    Shell_NotifyIconW(NIM_MODIFY, &r);
    Shown(iconId, tip);
}

void DeleteTrayIcon(HWND iconWindow) {
    // Removing the icon needs only its window and identifier.
    NOTIFYICONDATAW r{};
    r.cbSize = NOTIFYICONDATAW_V1_SIZE;
    r.hWnd = iconWindow;
    r.uID = kCheckerIconId;
    Shell_NotifyIconW(NIM_DELETE, &r);
}

}  // namespace mail
