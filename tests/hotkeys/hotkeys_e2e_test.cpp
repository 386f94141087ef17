// Hotkeys through the real tool: key presses, the question, the switch, and release at the end.
#include <gtest/gtest.h>

#include "hotkeys/HotkeyTable.h"
#include "res/hotkeys_ids.h"
#include "tests/core/tool_fixture.h"
#include "tests/hotkeys/recorder.h"

namespace {

using namespace autom;

// True when this process can take the combination, i.e. nobody holds it.
bool ComboFree(UINT modifiers, UINT key) {
    // Registering with no window succeeds only while no process, the tool included, holds the
    // combination. The probe is released at once so it never keeps the tool from it.
    if (!RegisterHotKey(nullptr, 0x7001, modifiers, key)) return false;
    UnregisterHotKey(nullptr, 0x7001);
    return true;
}

struct Held {
    UINT modifiers, key;
};

class HotkeysE2E : public tooltest::ToolTest {
protected:
    // The table and the recorder's marks are wiped before the tool starts and again after it ends,
    // so each test begins with an empty table and a start count of zero.
    void SetUp() override {
        tooltest::ToolTest::SetUp();
        Clean();
    }
    void TearDown() override {
        tooltest::ToolTest::TearDown();
        Clean();
    }
    static void Clean() {
        platform::DeleteSettingSection(platform::kSettingsApp, hotkeys::kTableSection);
        hkrec::Forget();
    }
    static void Write(const std::string& key, const std::string& value) {
        platform::WriteSetting(platform::kSettingsApp, hotkeys::kTableSection, key, value);
    }
    static std::string Recorder() { return TestFolder() + "\\hk_recorder.exe"; }
    // Starts the tool and waits until it holds the combination.
    void StartHolding(UINT modifiers, UINT key) {
        // The tool registers while it starts, so the combination turning busy is the sign that key
        // presses will reach it.
        tool_ = StartTool();
        ASSERT_TRUE(WaitUntil([&] { return !ComboFree(modifiers, key); }, Ms(15000)));
    }
    // Polls the recorder's start count, which only grows, until it is at least n.
    static bool StartsReach(DWORD n, Ms limit = Ms(10000)) {
        return WaitUntil([&] { return hkrec::Starts() >= n; }, limit);
    }
    // A question of the tool, if one shows within a short while.
    std::optional<MessageBoxInfo> Question(Ms limit = Ms(1500)) { return WaitForMessageBox(tool_.Pid(), limit); }
};

// Slot 3 is on, its target is at key 103, and there is no question flag. Alt+3 must start the
// recorder with SW_SHOWDEFAULT and show no box.
TEST_F(HotkeysE2E, KeyPressOpensTheTarget) {
    Write("3", "1");
    Write("103", Recorder());
    StartHolding(MOD_ALT, '3');
    PressKeys({VK_MENU}, '3');
    ASSERT_TRUE(StartsReach(1));
    EXPECT_EQ(hkrec::LastShow(), DWORD(SW_SHOWDEFAULT));
    EXPECT_FALSE(Question(Ms(500)));
}

// Slot 12 takes its default, Alt+numeric-keypad 2. Kjxw "1" makes the tool ask first, and ShowMode
// "2" starts the target minimized.
TEST_F(HotkeysE2E, AskFirstOnlyWhenKjxwIsOne) {
    Write("12", "1");
    Write("112", Recorder());
    Write("Kjxw", "1");
    Write("ShowMode", "2");
    StartHolding(MOD_ALT, VK_NUMPAD2);

    PressKeys({VK_MENU}, VK_NUMPAD2);
    auto ask = Question(Ms(10000));
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->title, "Hotkey start");
    EXPECT_EQ(ask->text, "Are you sure you want to start program asminimize\r\n" + Recorder() + "?");
    EXPECT_EQ(ask->buttons, ButtonCaptions(MB_YESNO));
    ASSERT_TRUE(AnswerMessageBox(ask->hwnd, IDNO));
    // After No, the start count must stay at zero for 1.5 s.
    EXPECT_FALSE(StartsReach(1, Ms(1500)));

    PressKeys({VK_MENU}, VK_NUMPAD2);
    ask = Question(Ms(10000));
    ASSERT_TRUE(ask);
    ASSERT_TRUE(AnswerMessageBox(ask->hwnd, IDYES));
    ASSERT_TRUE(StartsReach(1));
    EXPECT_EQ(hkrec::LastShow(), DWORD(SW_SHOWMINIMIZED));

    DWORD n = 1;
    // Kjxw is rewritten while the tool runs, and only the exact "1" asks. "true" and "yes" start
    // at once, raising n to 2 and then 3.
    for (const char* other : {"true", "yes"}) {
        SCOPED_TRACE(other);
        Write("Kjxw", other);
        PressKeys({VK_MENU}, VK_NUMPAD2);
        EXPECT_TRUE(StartsReach(++n));
        EXPECT_FALSE(Question(Ms(300)));
    }
}

TEST_F(HotkeysE2E, IdentifiersOutsideTheTableDoNothing) {
    for (int i = 0; i < 20; ++i) {
        Write(std::to_string(i), "1");
        Write(std::to_string(i + 100), Recorder());
    }
    StartHolding(MOD_ALT, '0');
    HWND main = tooltest::MainWindow(tool_.Pid());
    // WM_HOTKEY is posted straight to the main window with identifiers outside the table; nothing
    // may start and the tool must keep running.
    PostMessageW(main, WM_HOTKEY, 0xFFFFB00A, 0);
    PostMessageW(main, WM_HOTKEY, 0xFFFFB01F, 0);
    EXPECT_FALSE(StartsReach(1, Ms(1500)));
    EXPECT_TRUE(tool_.Running());
    // The same road with an identifier of the table does start its slot.
    PostMessageW(main, WM_HOTKEY, 0xFFFFB013, 0);
    EXPECT_TRUE(StartsReach(1));
}

TEST_F(HotkeysE2E, SwitchReleasesEveryHotkeyAndRegistersThemAgain) {
    Write("0", "1");
    Write("19", "1");
    StartHolding(MOD_ALT, '0');
    HWND main = tooltest::MainWindow(tool_.Pid());
    HWND label = GetDlgItem(main, IDC_HK_SWITCH_LABEL);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(WindowText(label), "禁用快捷键");
    int icons = CountTrayIcons();

    // A posted press and release on the label flip the switch. The caption change is awaited
    // because posting returns at once.
    PostMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    ASSERT_TRUE(WaitUntil([&] { return WindowText(label) == "启用快捷键"; }));
    EXPECT_TRUE(ComboFree(MOD_ALT, '0'));
    EXPECT_TRUE(ComboFree(MOD_ALT, VK_NUMPAD9));
    // Switching off must leave the number of tray icons unchanged.
    EXPECT_EQ(CountTrayIcons(), icons);

    PostMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    ASSERT_TRUE(WaitUntil([&] { return WindowText(label) == "禁用快捷键"; }));
    EXPECT_FALSE(ComboFree(MOD_ALT, '0'));
    EXPECT_FALSE(ComboFree(MOD_ALT, VK_NUMPAD9));
}

// Every program and power slot uses its default combination. The test waits for power slot 2's
// default, Win+F12, and then checks that all twenty-three are held.
TEST_F(HotkeysE2E, EveryCombinationIsFreeAfterTheToolEnds) {
    std::vector<Held> held;
    for (int i = 0; i < 20; ++i) {
        Write(std::to_string(i), "1");
        held.push_back({MOD_ALT, UINT(hotkeys::DefaultKeyCode(i))});
    }
    // Registered only: nothing here presses them.
    for (int j = 0; j < 3; ++j) {
        Write(std::to_string(5000 + j), "1");
        held.push_back({MOD_WIN, UINT(hotkeys::DefaultPowKeyCode(j))});
    }
    StartHolding(MOD_WIN, VK_F12);
    for (const Held& h : held) EXPECT_FALSE(ComboFree(h.modifiers, h.key)) << h.modifiers << "+" << h.key;
    // After the tool ends, every combination must be free again, including the ones never pressed.
    EndTool(tool_);
    ASSERT_FALSE(tool_.Running());
    for (const Held& h : held) EXPECT_TRUE(ComboFree(h.modifiers, h.key)) << h.modifiers << "+" << h.key;
}

// Index 12 on slot 1 is refused. The tool first shows the refused-index box, with an icon and no
// title, then a second box saying registration failed.
TEST_F(HotkeysE2E, RefusedIndexAtStartIsReportedTwice) {
    Write("0", "1");
    Write("1", "1");
    Write("701", "12");
    tool_ = StartTool();
    auto first = WaitForMessageBox(tool_.Pid());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, "未被许可的开头键！");
    EXPECT_EQ(first->title, "");
    EXPECT_TRUE(first->hasIcon);
    ASSERT_TRUE(AnswerMessageBox(first->hwnd, IDOK));
    auto second = WaitForMessageBox(tool_.Pid());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->text, "无法注册快捷键！");
    ASSERT_TRUE(AnswerMessageBox(second->hwnd, IDOK));
    // Slot 0 came before the refused index and stays registered.
    EXPECT_FALSE(ComboFree(MOD_ALT, '0'));
    EXPECT_TRUE(ComboFree(MOD_ALT, '1'));
}

}  // namespace
