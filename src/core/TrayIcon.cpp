/*
 * Builds the notification-area record in one place, TrayRecord, and hands it to Shell_NotifyIconW
 * for add, modify or delete. Every operation names the icon by the main window and kTrayId. Add
 * and Set also carry the 16-pixel icon, the tip and the callback message. Because `enabled`
 * defaults to 1, Add always shows the tool's own icon.
 */
#include "core/TrayIcon.h"

#include <shellapi.h>

#include <cwchar>

#include "platform/Utf.h"
#include "res/ids.h"

namespace core {
namespace {

HICON SmallIcon(int id) {
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, LR_SHARED));
}

}  // namespace

// Built afresh for each call, in its first-version size; the delete names only the icon.
NOTIFYICONDATAW TrayRecord(HWND mainWindow, TrayOp op, int enabled) {
    NOTIFYICONDATAW nid{};
    nid.cbSize = NOTIFYICONDATAW_V1_SIZE;
    nid.hWnd = mainWindow;
    nid.uID = kTrayId;
    // Delete needs only the window and id, so it returns before an icon is loaded.
    if (op == TrayOp::Del) return nid;
    nid.hIcon = SmallIcon(enabled ? IDI_TOOL : IDI_HOTKEYS_OFF);
    std::wstring tip = platform::Widen(kTrayTip);
    // Copying 63 characters into the zeroed record keeps the 64th as the terminator of the
    // first-version tip.
    wcsncpy(nid.szTip, tip.c_str(), 63);
    nid.uCallbackMessage = kTrayCallback;
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    return nid;
}

BOOL TrayAdd(HWND mainWindow) {
    NOTIFYICONDATAW nid = TrayRecord(mainWindow, TrayOp::Add);
    return Shell_NotifyIconW(NIM_ADD, &nid);
}

BOOL TraySet(HWND mainWindow, int enabled) {
    NOTIFYICONDATAW nid = TrayRecord(mainWindow, TrayOp::Set, enabled);
    return Shell_NotifyIconW(NIM_MODIFY, &nid);
}

BOOL TrayDel(HWND mainWindow) {
    NOTIFYICONDATAW nid = TrayRecord(mainWindow, TrayOp::Del);
    return Shell_NotifyIconW(NIM_DELETE, &nid);
}

}  // namespace core
