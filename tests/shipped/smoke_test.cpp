// The shipped programs once through, installed as a user would: the tray tool (icon, a hotkey,
// Alt+F4 and 是 with the distance kept) and the address book (first record, 全部). Started by
// run32.sh, which makes the prefix, installs the suite and names its folder in ZENTRI_SUITE_DIR.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>

#include "addressbook/ContactDb.h"
#include "addressbook/SearchWindow.h"
#include "addressbook/RecordEditor.h"
#include "core/MainOdometer.h"
#include "hotkeys/HotkeyTable.h"
#include "platform/Settings.h"
#include "tests/addressbook/db_fixture.h"
#include "tests/core/tool_fixture.h"
#include "tests/hotkeys/recorder.h"
#include "tests/addressbook/search_fixture.h"

namespace {

using namespace autom;
using searchtest::Press;

std::string TextOf(HWND control) { return searchtest::BoxText(control); }

// An emulated 32-bit start takes 4 to 6 s, the first one in a prefix much longer (fonts).
constexpr Ms kStartLimit{180000};
constexpr Ms kStepLimit{60000};

std::string SuiteDir() {
    const char* dir = std::getenv("ZENTRI_SUITE_DIR");
    return dir ? dir : "";
}

bool ComboFree(UINT modifiers, UINT key) {
    if (!RegisterHotKey(nullptr, 0x7001, modifiers, key)) return false;
    UnregisterHotKey(nullptr, 0x7001);
    return true;
}

// True when the process is a 32-bit one. A 64-bit driver sees 32-bit programs as WOW64 processes;
// a 32-bit driver (where 32-bit Wine starts natively) runs only 32-bit programs.
bool Is32Bit(DWORD pid) {
    if (sizeof(void*) == 4) return true;
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
    BOOL wow64 = FALSE;
    bool known = process && IsWow64Process(process, &wow64);
    if (process) CloseHandle(process);
    return known && wow64;
}

class Shipped : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(SuiteDir().empty()) << "run by tests/shipped/run32.sh, which installs the suite first";
    }
    std::string Program(const char* name) const { return '"' + SuiteDir() + "\\" + name + '"'; }
};

TEST_F(Shipped, TrayToolShowsItsIconRunsAHotkeyAndKeepsTheDistance) {
    hkrec::Forget();
    platform::WriteSetting(platform::kSettingsApp, hotkeys::kTableSection, "3", "1");  // Alt+3 starts the recorder
    platform::WriteSetting(platform::kSettingsApp, hotkeys::kTableSection, "103", TestFolder() + "\\hk_recorder.exe");
    platform::WriteSetting(platform::kSettingsApp, "Config", core::kCurrentUnitKey, "5");
    platform::WriteSetting(platform::kSettingsApp, "Config", core::kCurrentDistanceKey, "945");
    const int baseIcons = CountTrayIcons();

    Process tool = Process::Start(Program("Zentri.exe"), SuiteDir());
    ASSERT_TRUE(tool.Valid());
    EXPECT_TRUE(Is32Bit(tool.Pid())) << "not the 32-bit build";
    // A new installation asks once about the mail server: not now. The icon may come before or after.
    bool asked = false;
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (HWND box = FindTopWindow("#32770", {}, tool.Pid(), true); box && !asked) {
                auto info = ReadMessageBox(box);
                if (info && info->title == "设置" && !info->buttons.empty()) {
                    EXPECT_EQ(info->buttons, ButtonCaptions(MB_YESNO));
                    asked = AnswerMessageBox(box, IDNO);
                }
            }
            return asked && CountTrayIcons() == baseIcons + 1;
        },
        kStartLimit))
        << (asked ? "no icon in the notification area" : "the first start did not ask about the mail server");

    ASSERT_TRUE(WaitUntil([] { return !ComboFree(MOD_ALT, '3'); }, kStepLimit)) << "Alt+3 not registered";
    PressKeys({VK_MENU}, '3');
    EXPECT_TRUE(WaitUntil([] { return hkrec::Starts() >= 1; }, kStepLimit)) << "Alt+3 started nothing";

    HWND main = tooltest::MainWindow(tool.Pid());
    ASSERT_NE(main, nullptr);
    PostMessageW(main, 0x600, 11, WM_LBUTTONDBLCLK);  // a double-click on the icon
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(main) && GetForegroundWindow() == main; }, kStepLimit));
    SaveScreenshot(main, ArtifactPath("shipped32_zentri.bmp"));
    // Something else in the store now: the end must write the tool's own distance.
    platform::WriteSetting(platform::kSettingsApp, "Config", core::kCurrentDistanceKey, "1");
    PressKeys({VK_MENU}, VK_F4);
    auto ask = WaitForMessageBox(tool.Pid(), kStepLimit);
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->title, "退出程序");
    EXPECT_EQ(ask->buttons, ButtonCaptions(MB_YESNO));
    ASSERT_TRUE(AnswerMessageBox(ask->hwnd, IDYES, kStepLimit));
    EXPECT_TRUE(tool.Wait(kStepLimit));
    EXPECT_EQ(platform::ReadSetting(platform::kSettingsApp, "Config", core::kCurrentDistanceKey), "945");
    EXPECT_TRUE(WaitUntil([&] { return CountTrayIcons() == baseIcons; }, kStepLimit));
}

TEST_F(Shipped, AddressBookShowsTheFirstRecordAndListsAll) {
    {
        addressbook::Connection db;
        ASSERT_TRUE(db.Open(addressbook::DatabasePath(SuiteDir()))) << db.LastError();
        addressbook::TableCursor t;
        ASSERT_TRUE(t.Open(db));
        for (auto [number, name] : {std::pair{"2", "乙"}, {"1", "甲"}, {"3", "丙"}})
            dbtest::AddContact(t, number, name);
    }
    Process app = Process::Start(Program("Linvora.exe"), SuiteDir());
    ASSERT_TRUE(app.Valid());
    EXPECT_TRUE(Is32Bit(app.Pid())) << "not the 32-bit build";
    HWND editor = WaitForTopWindow(addressbook::kRecordEditorClass, {}, app.Pid(), kStartLimit);
    ASSERT_NE(editor, nullptr) << "no address book window";
    EXPECT_TRUE(WaitUntil([&] { return TextOf(GetDlgItem(editor, addressbook::kIdNumberBox)) == "1"; }, kStepLimit));
    EXPECT_EQ(TextOf(GetDlgItem(editor, addressbook::FieldBoxId(1))), "甲");
    SaveScreenshot(editor, ArtifactPath("shipped32_linvora.bmp"));

    Press(editor, addressbook::kIdFind);  // 查找
    HWND search = WaitForTopWindow(addressbook::kSearchWindowClass, {}, app.Pid(), kStepLimit);
    ASSERT_NE(search, nullptr) << "no search window";
    Press(search, addressbook::kIdSearchAll);  // 全部
    HWND list = GetDlgItem(search, addressbook::kIdSearchResults);
    EXPECT_TRUE(WaitUntil([&] { return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 3; }, kStepLimit))
        << SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) << " rows listed";

    PostMessageW(search, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(search); }, kStepLimit));
    PostMessageW(editor, WM_CLOSE, 0, 0);
    EXPECT_TRUE(app.Wait(kStepLimit));
}

}  // namespace
