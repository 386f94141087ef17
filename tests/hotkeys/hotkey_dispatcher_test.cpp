// The replacement window procedure: what a press does, and that every message goes on.
#include <gtest/gtest.h>

#include <algorithm>

#include "hotkeys/HotkeyDispatcher.h"
#include "platform/Utf.h"
#include "tests/hotkeys/unit_fixture.h"

namespace {

using hktest::Keys;

// The tray callback message, the same 0x600 the tray records carry; the window procedure must pass
// it on.
constexpr UINT kTray = 0x600;
// The last two hex digits read as a decimal slot number, so 0xFFFFB013 names program slot 13;
// 0xFFFFB020 to 0xFFFFB022 are power slots 0 to 2, as the first test's cases expect.
constexpr WPARAM kSlot0 = 0xFFFFB000, kSlot13 = 0xFFFFB013, kShutdownSlot = 0xFFFFB020, kRestartSlot = 0xFFFFB021,
                 kWebSlot = 0xFFFFB022;

// The expected shutdown.exe command line is built from this folder, so it matches the machine the
// test runs on.
std::string SystemFolder() {
    wchar_t dir[MAX_PATH + 1] = {};
    GetSystemDirectoryW(dir, MAX_PATH + 1);
    return platform::Narrow(dir);
}

class HkWndProcTest : public hktest::UnitTest {
protected:
    void SetUp() override {
        hktest::UnitTest::SetUp();
        // Subclasses the fixture window so each message meets HkWndProc first, with PrevWndProc
        // keeping the old procedure; Saw reads seen_ to tell whether a message went on past
        // HkWndProc.
        hotkeys::PrevWndProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hotkeys::HkWndProc)));
    }
    // SendMessageW returns only after the handling ends, so boxes, opens and starts are complete
    // when the test reads them.
    LRESULT Press(WPARAM id) { return SendMessageW(window_, WM_HOTKEY, id, 0); }
    bool Saw(UINT msg) const {
        return std::find(seen_.messages.begin(), seen_.messages.end(), msg) != seen_.messages.end();
    }
    // Used together with Clean before each table case, because the loop reuses one fixture and the
    // records would otherwise pile up.
    void Reset() {
        world_.boxes.clear();
        world_.opens.clear();
        world_.starts.clear();
        world_.answers.clear();
        seen_.messages.clear();
    }
};

TEST_F(HkWndProcTest, IdentifiersNameTheirSlots) {
    struct Case {
        uint64_t id;
        hotkeys::SlotRef::Kind kind;
        int index;
    } cases[] = {
        {0xFFFFB000, hotkeys::SlotRef::Program, 0},
        {0xFFFFB009, hotkeys::SlotRef::Program, 9},
        {0xFFFFB00A, hotkeys::SlotRef::None, 0},
        {0xFFFFB00F, hotkeys::SlotRef::None, 0},
        {0xFFFFB010, hotkeys::SlotRef::Program, 10},
        {0xFFFFB019, hotkeys::SlotRef::Program, 19},
        {0xFFFFB01A, hotkeys::SlotRef::None, 0},
        {0xFFFFB01F, hotkeys::SlotRef::None, 0},
        {0xFFFFB020, hotkeys::SlotRef::Power, 0},
        {0xFFFFB022, hotkeys::SlotRef::Power, 2},
        {0xFFFFB023, hotkeys::SlotRef::None, 0},
        {0xFFFFAFFF, hotkeys::SlotRef::None, 0},
        {0, hotkeys::SlotRef::None, 0},
        {0xFFFFFFFFFFFFB005ull, hotkeys::SlotRef::Program, 5},
    };
    // Bits above the low 32 do not count, so 0xFFFFFFFFFFFFB005 still names program slot 5; for
    // None the index is not checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        hotkeys::SlotRef s = hotkeys::SlotOfHotkeyId(c.id);
        EXPECT_EQ(s.kind, c.kind);
        if (c.kind != hotkeys::SlotRef::None) {
            EXPECT_EQ(s.index, c.index);
        }
    }
}

TEST_F(HkWndProcTest, ProgramSlotOpensItsTargetInItsWindowMode) {
    struct Case {
        const char* showMode;  // nullptr: missing
        const char* ask;       // Kjxw; nullptr: missing
        int answer;
        bool asks;
        const char* word;
        int show;  // -1: nothing opens
    } cases[] = {
        {nullptr, nullptr, 0, false, "", SW_SHOWDEFAULT},
        {"0", "1", IDYES, true, "maximize", SW_SHOWMAXIMIZED},
        {"1", "1", IDYES, true, "default", SW_SHOWDEFAULT},
        {"2", "1", IDYES, true, "minimize", SW_SHOWMINIMIZED},
        {"2", "1", IDNO, true, "minimize", -1},
        {" 2 ", "0", 0, false, "", SW_SHOWMINIMIZED},
        {"1.5", "true", 0, false, "", SW_SHOWMINIMIZED},
        {"0.5", "yes", 0, false, "", SW_SHOWMAXIMIZED},
        {"7", "1", IDYES, true, "default", SW_SHOWDEFAULT},
        {"-1", " 1", 0, false, "", SW_SHOWDEFAULT},
        {"fast", "1", IDYES, false, "", -1},
        {"", nullptr, 0, false, "", -1},
    };
    // Across the cases, only a Kjxw of exactly 1 asks. ShowMode 0, 1 and 2 give maximized, default
    // and minimized, and missing or out-of-range values give default. ' 2 ' is taken as 2, 1.5 as
    // 2 and 0.5 as 0, while 'fast' or an empty value opens nothing and asks nothing.
    const std::string target = "C:\\Tools\\editor.exe";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ShowMode " << (c.showMode ? c.showMode : "(none)") << ", Kjxw "
                                        << (c.ask ? c.ask : "(none)"));
        Clean();
        Reset();
        // Slot 13 is switched on, with its target under key 113, the 100-plus-slot key.
        Load({{"13", "1"}, {"113", target}});
        if (c.showMode) hktest::WriteTable({{"ShowMode", c.showMode}});
        if (c.ask) hktest::WriteTable({{"Kjxw", c.ask}});
        // A zero answer queues nothing, so any box that appears is answered OK by the fake.
        if (c.answer) world_.answers.push_back(c.answer);
        Press(kSlot13);
        if (c.asks) {
            ASSERT_EQ(world_.boxes.size(), 1u);
            // The mode word follows 'as' with no space, then comes a CRLF and the target.
            EXPECT_EQ(world_.boxes[0].text,
                      std::string("Are you sure you want to start program as") + c.word + "\r\n" + target + "?");
            EXPECT_EQ(world_.boxes[0].title, "Hotkey start");
            // Style 4 is MB_YESNO; answering IDNO stops the open.
            EXPECT_EQ(world_.boxes[0].style, 4u);
        } else {
            EXPECT_TRUE(world_.boxes.empty());
        }
        if (c.show < 0) {
            EXPECT_TRUE(world_.opens.empty());
        } else {
            ASSERT_EQ(world_.opens.size(), 1u);
            const hktest::Open& o = world_.opens[0];
            EXPECT_EQ(o.owner, window_);
            EXPECT_EQ(o.verb, "open");
            EXPECT_EQ(o.file, target);
            EXPECT_EQ(o.params, "");
            EXPECT_EQ(o.dir, "");
            EXPECT_EQ(o.show, c.show);
        }
        // Whether or not anything opened, the hotkey still goes on to the previous procedure.
        EXPECT_TRUE(Saw(WM_HOTKEY));
    }
}

TEST_F(HkWndProcTest, SlotsThatAreOffDoNothing) {
    // Slot 0 has a target but its on flag is 0, and the three power slots are off, so no press
    // acts.
    Load({{"0", "0"}, {"100", "C:\\a.exe"}, {"5000", "0"}, {"5001", "0"}, {"5002", "0"}});
    for (WPARAM id : {kSlot0, kShutdownSlot, kRestartSlot, kWebSlot}) Press(id);
    EXPECT_TRUE(world_.boxes.empty());
    EXPECT_TRUE(world_.opens.empty());
    EXPECT_TRUE(world_.starts.empty());
}

TEST_F(HkWndProcTest, ShutdownAndRestartConfirmUnlessNoalertIsExactlyYes) {
    struct Case {
        WPARAM id;
        const char* noalert;  // nullptr: missing
        int answer;
        bool asks;
        bool starts;
    } cases[] = {
        {kShutdownSlot, nullptr, IDOK, true, true}, {kShutdownSlot, nullptr, IDCANCEL, true, false},
        {kShutdownSlot, "yes", 0, false, true},     {kShutdownSlot, "YES", IDCANCEL, true, false},
        {kShutdownSlot, "Yes", IDOK, true, true},   {kRestartSlot, nullptr, IDOK, true, true},
        {kRestartSlot, "", IDCANCEL, true, false},  {kRestartSlot, "yes", 0, false, true},
        {kRestartSlot, " yes", IDOK, true, true},
    };
    // Only noalert spelled exactly 'yes' skips the question: 'YES', 'Yes', ' yes' and an empty
    // value still ask, and a cancelled question starts nothing.
    const std::string folder = SystemFolder();
    for (const Case& c : cases) {
        bool shutdown = c.id == kShutdownSlot;
        SCOPED_TRACE(testing::Message() << (shutdown ? "shutdown" : "restart") << ", noalert "
                                        << (c.noalert ? c.noalert : "(none)"));
        Clean();
        Reset();
        Load({{"5000", "1"}, {"5001", "1"}});
        if (c.noalert) platform::WriteSetting(platform::kSettingsApp, "Config", "noalert", c.noalert);
        if (c.answer) world_.answers.push_back(c.answer);
        Press(c.id);
        if (c.asks) {
            ASSERT_EQ(world_.boxes.size(), 1u);
            EXPECT_EQ(world_.boxes[0].text, shutdown ? "计算机将关闭，请确定已经保存了所有的工作！"
                                                     : "计算机将重启，请确定已经保存了所有的工作！");
            EXPECT_EQ(world_.boxes[0].title, shutdown ? "快捷关机" : "快捷重启");
            // 33 is MB_OKCANCEL combined with MB_ICONQUESTION.
            EXPECT_EQ(world_.boxes[0].style, 33u);
        } else {
            EXPECT_TRUE(world_.boxes.empty());
        }
        if (c.starts) {
            ASSERT_EQ(world_.starts.size(), 1u);
            // Power slots start shutdown.exe directly through StartProcess, with -s or -r and -f
            // -t 0, and never go through the shell.
            EXPECT_EQ(world_.starts[0].commandLine, folder + "\\shutdown.exe " + (shutdown ? "-s" : "-r") + " -f -t 0");
            EXPECT_EQ(world_.starts[0].show, SW_SHOWNORMAL);
        } else {
            EXPECT_TRUE(world_.starts.empty());
        }
        EXPECT_TRUE(world_.opens.empty());
    }
}

TEST_F(HkWndProcTest, WebSlotOpensItsAddressMaximised) {
    // The web slot is on but no address is stored, so the first press opens the default home page.
    Load({{"5002", "1"}});
    Press(kWebSlot);
    // This is written after the first press, and the second press opens the new address, so the
    // address is read again at each press.
    hktest::WriteTable({{"TxtIetNr", "http://news.example/today"}});
    Press(kWebSlot);
    ASSERT_EQ(world_.opens.size(), 2u);
    EXPECT_EQ(world_.opens[0].file, "http://www.velmo.example");
    EXPECT_EQ(world_.opens[1].file, "http://news.example/today");
    for (const hktest::Open& o : world_.opens) {
        EXPECT_EQ(o.verb, "open");
        EXPECT_EQ(o.show, SW_SHOWMAXIMIZED);
        EXPECT_EQ(o.owner, window_);
    }
    EXPECT_TRUE(world_.boxes.empty());
    EXPECT_TRUE(world_.starts.empty());
}

TEST_F(HkWndProcTest, EveryMessageGoesOnToThePreviousProcedure) {
    Load({{"0", "1"}, {"100", "C:\\a.exe"}});
    world_.failShellOpen = true;  // a failure inside the handling ends that handling only
    Press(kSlot0);
    EXPECT_TRUE(Saw(WM_HOTKEY));
    seen_.messages.clear();
    // 0xB00A and 0xB01F name no slot, yet both still go on, so the message is counted twice.
    for (WPARAM id : {WPARAM(0xFFFFB00A), WPARAM(0xFFFFB01F)}) Press(id);
    EXPECT_EQ(std::count(seen_.messages.begin(), seen_.messages.end(), UINT(WM_HOTKEY)), 2);
    // The caller gets the previous procedure's result, which is 1234 here.
    EXPECT_EQ(SendMessageW(window_, WM_USER + 5, 0, 0), 1234);
    SendMessageW(window_, kTray, 11, WM_LBUTTONUP);
    EXPECT_TRUE(Saw(kTray));
    EXPECT_TRUE(world_.boxes.empty());
    EXPECT_TRUE(world_.opens.empty());
}

// A target longer than the shell can take is a failed start: silent, nothing reaches the shell,
// and the message still goes on. Up to the limit the target is opened as it stands.
TEST_F(HkWndProcTest, TargetsTooLongForTheShellFailSilently) {
    // With the 3-character drive prefix, limit - 3 letters make a target of exactly the limit, and
    // limit - 2 letters make one that is one past it.
    const std::size_t limit = platform::kLongestShellTarget;
    struct Case {
        const char* what;
        WPARAM id;
        std::string target;
        bool opens;
    } cases[] = {
        {"program at the limit", kSlot13, "C:\\" + std::string(limit - 3, 'a'), true},
        {"program one past the limit", kSlot13, "C:\\" + std::string(limit - 2, 'a'), false},
        {"program of 3,100 characters", kSlot13, "C:\\" + std::string(3100, 'a'), false},
        {"Chinese program past the limit", kSlot13,
         "C:\\" +
             [] {
                 std::string s;
                 // The limit count of one Chinese character plus the prefix is past the limit
                 // whether the length is counted in UTF-8 bytes or in UTF-16 units.
                 for (std::size_t i = 0; i < platform::kLongestShellTarget; ++i) s += "张";
                 return s;
             }(),
         false},
        {"web address of www. and 4,000 characters", kWebSlot, "www." + std::string(4000, 'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clean();
        Reset();
        // Both the program slot and the web slot get the case's target, so one table serves
        // whichever slot the case presses.
        Load({{"13", "1"}, {"113", c.target}, {"5002", "1"}, {"TxtIetNr", c.target}});
        Press(c.id);
        EXPECT_EQ(world_.opens.size(), c.opens ? 1u : 0u);
        // Checked only when something opened, so a failed size check does not lead to indexing an
        // empty vector.
        if (c.opens && !world_.opens.empty()) {
            EXPECT_EQ(world_.opens[0].file, c.target);
        }
        EXPECT_TRUE(world_.boxes.empty());
        EXPECT_TRUE(Saw(WM_HOTKEY));
    }
}

// The real platform is never handed such a target either: the call fails and the program runs on.
TEST(ShellLaunch, TheRealShellIsNeverHandedAnOverlongTarget) {
    // Three overlong targets of different forms: a web address, a mailto link and a path.
    for (const std::string& target :
         {"www." + std::string(4000, 'a'), "mailto:" + std::string(1000, 'a'), "C:\\" + std::string(3100, 'a')}) {
        SCOPED_TRACE(target.substr(0, 8));
        EXPECT_FALSE(platform::ShellTakes(target, ""));
        // A result of 32 or less means the open failed, as with ShellExecute; SW_HIDE keeps
        // anything from showing.
        EXPECT_LE(platform::RealOutside().ShellOpen(nullptr, "open", target, "", "", SW_HIDE), 32);
    }
    // An ordinary address is accepted, so the refusals above come from length and not from
    // refusing every target.
    EXPECT_TRUE(platform::ShellTakes("http://www.velmo.example", ""));
}

}  // namespace
