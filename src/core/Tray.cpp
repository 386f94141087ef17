/*
 * Adds, changes and removes the main window's notification-area icon through Shell_NotifyIconW.
 * Record gives every call the same window and id, which is how the shell matches a modify or
 * delete to the added icon. FillShown adds the icon, tip and callback message for add and modify
 * only. Icons are loaded LR_SHARED, so none of them is destroyed here.
 */
#include "core/Tray.h"

#include <shellapi.h>

#include <cwchar>

#include "platform/utf.h"
#include "res/ids.h"

namespace core {
namespace {

// The record is built afresh for each call, in its first-version size.
NOTIFYICONDATAW Record(HWND hwnd) {
    NOTIFYICONDATAW nid{};
    nid.cbSize = NOTIFYICONDATAW_V1_SIZE;
    nid.hWnd = hwnd;
    nid.uID = kTrayId;
    return nid;
}

void FillShown(NOTIFYICONDATAW& nid, HICON icon) {
    nid.hIcon = icon;
    std::wstring tip = platform::Widen(kTrayTip);
    // At most 63 characters are copied; the record starts zeroed, so the 64th stays the terminator
    // that the first-version tip needs even when the text is cut.
    wcsncpy(nid.szTip, tip.c_str(), 63);
    nid.uCallbackMessage = kTrayCallback;
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
}

HICON SmallIcon(int id) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16,
                                         LR_SHARED));
}

}  // namespace

BOOL TrayAdd(HWND mainWindow) {
    NOTIFYICONDATAW nid = Record(mainWindow);
    FillShown(nid, SmallIcon(IDI_TOOL));
    return Shell_NotifyIconW(NIM_ADD, &nid);
}

BOOL TraySet(HWND mainWindow, int enabled) {
    NOTIFYICONDATAW nid = Record(mainWindow);
    // A zero `enabled` swaps in the hotkeys-off picture under the same id, window and tip.
    FillShown(nid, SmallIcon(enabled ? IDI_TOOL : IDI_HOTKEYS_OFF));
    return Shell_NotifyIconW(NIM_MODIFY, &nid);
}

BOOL TrayDel(HWND mainWindow) {
    NOTIFYICONDATAW nid = Record(mainWindow);
    return Shell_NotifyIconW(NIM_DELETE, &nid);
}

}  // namespace core
