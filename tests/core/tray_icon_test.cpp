// The records the tool's icon operations hand to the shell.
#include <gtest/gtest.h>

#include <string>

#include "core/TrayIcon.h"
#include "platform/Utf.h"
#include "res/ids.h"

namespace {

// Loads a 16x16 icon from the test's own module with LR_SHARED, so repeated loads of one id give
// the same handle and expected and actual icons can be compared as plain handles.
HICON Small(int id) {
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, LR_SHARED));
}

TEST(TrayRecord, EachOperationNamesIconElevenOnTheMainWindow) {
    // A made-up handle: the test only compares it with the one the record holds.
    HWND main = reinterpret_cast<HWND>(0x1234);
    struct Case {
        const char* what;
        core::TrayOp op;
        int enabled;
        HICON icon;
        UINT flags, callback;
        std::string tip;
    } cases[] = {
        {"add", core::TrayOp::Add, 1, Small(IDI_TOOL), 7, 0x600, "Velmo快捷小工具"},
        {"hotkeys on", core::TrayOp::Set, 1, Small(IDI_TOOL), 7, 0x600, "Velmo快捷小工具"},
        {"hotkeys off", core::TrayOp::Set, 0, Small(IDI_HOTKEYS_OFF), 7, 0x600, "Velmo快捷小工具"},
        {"delete", core::TrayOp::Del, 1, nullptr, 0, 0, ""},
    };
    // If the two icons shared a handle, the hotkeys-on and hotkeys-off cases could not tell which
    // one TrayRecord chose.
    ASSERT_NE(Small(IDI_TOOL), Small(IDI_HOTKEYS_OFF));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NOTIFYICONDATAW nid = core::TrayRecord(main, c.op, c.enabled);
        EXPECT_EQ(nid.cbSize, NOTIFYICONDATAW_V1_SIZE);
        EXPECT_EQ(nid.hWnd, main);
        EXPECT_EQ(nid.uID, 11u);
        EXPECT_EQ(nid.uFlags, c.flags);
        EXPECT_EQ(nid.uCallbackMessage, c.callback);
        EXPECT_EQ(nid.hIcon, c.icon);
        EXPECT_EQ(platform::Narrow(nid.szTip), c.tip);
    }
}

}  // namespace
