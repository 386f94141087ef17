// The tray tool's start-up and main window, driven from outside.
#include <gtest/gtest.h>

#include <vector>

#include "core/StartTool.h"
#include "tests/core/tool_fixture.h"

namespace {

using namespace autom;
using tooltest::MainWindow;
using tooltest::ToolTest;

// A first tool puts up its icon; a second copy from the same path must show 注意 with
// kAlreadyRunning and an icon, exit with code 0 after OK, and leave the first running with its one
// icon.
TEST_F(ToolTest, SecondInstanceTellsAndEnds) {
    tool_ = StartTool();
    ASSERT_TRUE(WaitUntil([&] { return CountTrayIcons() == baseIcons_ + 1; }));
    // The path is quoted so a path with spaces starts as one program.
    second_ = Process::Start('"' + tooltest::ToolPath() + '"');
    auto box = WaitForMessageBox(second_.Pid());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, "注意");
    EXPECT_EQ(box->text, core::kAlreadyRunning);
    EXPECT_TRUE(box->hasIcon);
    EXPECT_TRUE(AnswerMessageBox(box->hwnd, IDOK));
    EXPECT_EQ(second_.Wait(Ms(5000)), DWORD{0});
    EXPECT_TRUE(tool_.Running());
    EXPECT_EQ(CountTrayIcons(), baseIcons_ + 1);
}

// Each case writes a near miss of the marker, or none; the tool must refuse to start on every one.
TEST_F(ToolTest, InstallMarkerMustMatchExactly) {
    struct Case {
        const char* what;
        const wchar_t* marker;  // nullptr: absent
    } cases[] = {
        {"absent", nullptr},
        {"letter case", L"Zentri has been installed Successfully"},
        {"trailing blank", L"Zentri has been installed successfully "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.marker)
            tooltest::WriteMarker(L"install", c.marker);
        else
            tooltest::DeleteMarker(L"install");
        Process p = StartTool(false);
        // The box must come before any tray icon or main window exists, and the tool must end
        // after OK.
        auto box = WaitForMessageBox(p.Pid());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->title, "错误");
        EXPECT_EQ(box->text, core::kNotInstalled);
        EXPECT_EQ(CountTrayIcons(), baseIcons_);
        EXPECT_EQ(MainWindow(p.Pid()), nullptr);
        EXPECT_TRUE(AnswerMessageBox(box->hwnd, IDOK));
        EXPECT_TRUE(p.Wait(Ms(5000)));
        EXPECT_EQ(CountTrayIcons(), baseIcons_);
    }
}

TEST_F(ToolTest, IconDoubleClickShowsWindowAndClickHidesIt) {
    tool_ = StartTool();
    ASSERT_TRUE(WaitUntil([&] { return CountTrayIcons() == baseIcons_ + 1; }));
    HWND main = MainWindow(tool_.Pid());
    EXPECT_FALSE(IsWindowVisible(main));
    // Message 0x600 with 11 and WM_LBUTTONDBLCLK in lParam is what this test posts to show the
    // hidden window; the tests below post the same.
    PostMessageW(main, 0x600, 11, WM_LBUTTONDBLCLK);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(main) != FALSE; }));
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == main; }, Ms(3000)));
    RECT r;
    GetWindowRect(main, &r);
    // The expected outer size is fixed at 448 x 387.
    EXPECT_EQ(r.right - r.left, 448);
    EXPECT_EQ(r.bottom - r.top, 387);
    // An empty area of the window: its middle.
    ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(main); }));
}

TEST_F(ToolTest, AltF4AsksAndNoKeepsTheTool) {
    tool_ = StartTool();
    ASSERT_TRUE(WaitUntil([&] { return CountTrayIcons() == baseIcons_ + 1; }));
    HWND main = MainWindow(tool_.Pid());
    PostMessageW(main, 0x600, 11, WM_LBUTTONDBLCLK);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(main) && GetForegroundWindow() == main; }));

    // Alt+F4 goes to the foreground window, which the wait above made the main window.
    PressKeys({VK_MENU}, VK_F4);
    auto ask = WaitForMessageBox(tool_.Pid());
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->title, "退出程序");
    EXPECT_EQ(ask->text, "关闭程序将导致快捷键不可用，确定吗？\r\n隐藏本界面请点击窗口空白处！");
    EXPECT_EQ(ask->buttons, ButtonCaptions(MB_YESNO));
    ASSERT_TRUE(AnswerMessageBox(ask->hwnd, IDNO));
    // After No a hint box with an empty title and OK only must follow, and the tool and its icon
    // stay.
    auto hint = WaitForMessageBox(tool_.Pid());
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->title, "");
    EXPECT_EQ(hint->text, "你只要单击窗体的空白处即可隐藏窗体");
    EXPECT_EQ(hint->buttons, ButtonCaptions(MB_OK));
    ASSERT_TRUE(AnswerMessageBox(hint->hwnd, IDOK));
    EXPECT_TRUE(tool_.Running());
    EXPECT_EQ(CountTrayIcons(), baseIcons_ + 1);

    // The boxes took the foreground, so the main window is made active again before the second
    // Alt+F4.
    ASSERT_TRUE(ActivateForKeys(main));
    PressKeys({VK_MENU}, VK_F4);
    ask = WaitForMessageBox(tool_.Pid());
    ASSERT_TRUE(ask);
    ASSERT_TRUE(AnswerMessageBox(ask->hwnd, IDYES));
    // Ending talks to Wine's tray window, which is slow on a busy machine.
    EXPECT_TRUE(tool_.Wait(Ms(20000)));
    EXPECT_TRUE(WaitUntil([&] { return CountTrayIcons() == baseIcons_; }));
}

TEST_F(ToolTest, FirstRunAsksOnceWhateverTheAnswer) {
    // No first, then Yes; each pass deletes Firstrun so the question is asked again, and either
    // answer must store "yes".
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        platform::DeleteSetting(platform::kSettingsApp, "Config", "Firstrun");
        tool_ = StartTool();
        auto ask = WaitForMessageBox(tool_.Pid());
        ASSERT_TRUE(ask);
        EXPECT_EQ(ask->title, "设置");
        EXPECT_EQ(ask->text, "Velmo快捷小工具第一次运行，还未设置\r\n电子邮件服务器信息，请问立即设置吗？");
        EXPECT_EQ(ask->buttons, ButtonCaptions(MB_YESNO));
        ASSERT_TRUE(AnswerMessageBox(ask->hwnd, answer));
        EXPECT_TRUE(
            WaitUntil([] { return platform::ReadSetting(platform::kSettingsApp, "Config", "Firstrun") == "yes"; }));
        EXPECT_TRUE(tool_.Running());
        // The tool is ended on each pass so the next start is a first instance.
        EndTool(tool_);
    }

    tool_ = StartTool();
    ASSERT_TRUE(WaitUntil([&] { return CountTrayIcons() == baseIcons_ + 1; }));
    // With Firstrun stored, no question may come within 1.5 s of the icon appearing.
    EXPECT_FALSE(WaitForMessageBox(tool_.Pid(), Ms(1500)));
}

TEST_F(ToolTest, SizeStaysFixedAndMinimisedStaysMinimised) {
    tool_ = StartTool();
    HWND main = MainWindow(tool_.Pid());
    PostMessageW(main, 0x600, 11, WM_LBUTTONDBLCLK);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(main) != FALSE; }));
    // True only at 448 x 387 and not maximised.
    auto fixedSize = [&] {
        RECT r;
        GetWindowRect(main, &r);
        return r.right - r.left == 448 && r.bottom - r.top == 387 && !IsZoomed(main);
    };
    PostMessageW(main, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(WaitUntil(fixedSize));
    // A direct resize to 600 x 200 must be undone too.
    SetWindowPos(main, nullptr, 0, 0, 600, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(WaitUntil(fixedSize));
    PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(main) != FALSE; }));
    // 500 ms of messages pass, in which the window must not restore itself.
    PumpFor(Ms(500));
    EXPECT_TRUE(IsIconic(main));
}

TEST_F(ToolTest, LogoffEndsWithoutAQuestionAndSavesTheDistance) {
    platform::DeleteSetting(platform::kSettingsApp, "Config", "Current Distance");
    tool_ = StartTool();
    ASSERT_TRUE(WaitUntil([&] { return CountTrayIcons() == baseIcons_ + 1; }));
    HWND main = MainWindow(tool_.Pid());
    DWORD_PTR answer = 0;
    // Waits up to 10 s for the answer; TRUE lets the session end, and no question may be asked.
    SendMessageTimeoutW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 10000, &answer);
    EXPECT_EQ(answer, TRUE);
    PostMessageW(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_TRUE(tool_.Wait(Ms(20000)));
    // "#32770" is the dialog class, so no message box or dialog of the tool may remain.
    EXPECT_FALSE(FindTopWindow("#32770", {}, tool_.Pid()));
    EXPECT_TRUE(WaitUntil([&] { return CountTrayIcons() == baseIcons_; }));
    // "missing" is only the default, so any stored value shows the distance was saved on the way
    // out.
    EXPECT_NE(platform::ReadSetting(platform::kSettingsApp, "Config", "Current Distance", "missing"), "missing");
}

// The window's top strip as the screen shows it (the question box, centred, never covers it).
std::vector<COLORREF> TopStrip(const RECT& r) {
    // Samples every 7th pixel of rows 2, 5, ..., 17 of the window: a 448-pixel-wide window gives
    // 64 columns by 6 rows, 384 pixels. GetPixel reads the screen, so what counts is what is
    // shown, not the window's state.
    std::vector<COLORREF> pixels;
    HDC screen = GetDC(nullptr);
    for (int y = r.top + 2; y < r.top + 20; y += 3)
        for (int x = r.left + 2; x < r.right - 2; x += 7) pixels.push_back(GetPixel(screen, x, y));
    ReleaseDC(nullptr, screen);
    return pixels;
}

// After 是 the window leaves the screen first, not after the icon has gone: under Wine a shown
// window that is hidden or destroyed stays on the screen about 2 s more, so the window went last.
TEST_F(ToolTest, YesTakesTheWindowOffTheScreenBeforeTheIconGoes) {
    tool_ = StartTool();
    ASSERT_TRUE(WaitUntil([&] { return CountTrayIcons() == baseIcons_ + 1; }));
    HWND main = MainWindow(tool_.Pid());
    PostMessageW(main, 0x600, 11, WM_LBUTTONDBLCLK);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(main) && GetForegroundWindow() == main; }));
    RECT r{};
    GetWindowRect(main, &r);
    std::vector<COLORREF> shown;
    // Polls every 200 ms for up to 5 s until two reads in a row match; the first compare is
    // against the empty vector and fails.
    ASSERT_TRUE(WaitUntil(
        [&] {  // painted and settled
            std::vector<COLORREF> now = TopStrip(r);
            bool same = now == shown;
            shown = now;
            return same;
        },
        Ms(5000), Ms(200)));

    // SC_CLOSE brings up the same question as Alt+F4.
    PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    auto ask = WaitForMessageBox(tool_.Pid());
    ASSERT_TRUE(ask);
    ASSERT_TRUE(AnswerMessageBox(ask->hwnd, IDYES));
    // Polled every 5 ms so the moment the icon goes is caught closely.
    ASSERT_TRUE(WaitUntil([&] { return CountTrayIcons() == baseIcons_; }, Ms(20000), Ms(5)));
    // Well under the 2 s a hide waits for.
    EXPECT_TRUE(WaitUntil([&] { return TopStrip(r) != shown; }, Ms(500), Ms(10)))
        << "the window is still on the screen after its icon went";
    EXPECT_TRUE(tool_.Wait(Ms(20000)));
}

}  // namespace
