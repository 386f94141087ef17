// The main panel and the quick-action panel through the tool itself (recording its shell requests):
// the buttons and what they open, the clock, the address-book launch, and Form2 on the icon's right
// button with its choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/AddressBookLaunch.h"
#include "core/QuickPanel.h"
#include "core/SplashWindow.h"
#include "core/StartTool.h"
#include "core/UnitDialog.h"
#include "hotkeys/HotkeyEditor.h"
#include "mail/MailSettingsDialog.h"
#include "res/core_ids.h"
#include "addressbook/RecordEditor.h"
#include "skin/VendorLinks.h"
#include "tests/core/click_there.h"
#include "tests/core/shell_record.h"
#include "tests/core/tool_fixture.h"

namespace {

using namespace autom;

// Posted to the main window with a mouse message as lParam, it makes the tool react as to that
// event over its notification-area icon; RightClickIcon sends WM_RBUTTONDOWN this way and two
// tests send WM_LBUTTONDBLCLK to show the main panel.
constexpr UINT kTrayMessage = 0x600;
// The address-book launch needs this marker with exactly this text;
// AddressBookNeedsTheMarkerExactly shows that a lowercase first letter, a trailing space or no
// marker at all each count as not installed.
constexpr const wchar_t* kAddinst = L"Addinst";
constexpr const wchar_t* kAddinstGood = L"Linvora has been installed successfully";

// Captions on the quick panel are compared after every '\n' is removed, so a caption split over
// two lines, such as "a\nb", matches the one-line "ab".
std::string WithoutBreaks(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
    return s;
}

// Each test starts with an empty shell record and the good marker. Teardown ends the tool through
// the base class, then any address-book windows of other processes, then clears the record and the
// marker so the next test starts from the same state.
class Panel : public tooltest::ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        // The record counts from zero in every test; shellrec::At(1) is the first request of this
        // test.
        shellrec::Forget();
        // Address-book tests that need another marker overwrite or delete it themselves.
        tooltest::WriteMarker(kAddinst, kAddinstGood);
    }
    void TearDown() override {
        ToolTest::TearDown();
        EndAddressBooks();
        shellrec::Forget();
        tooltest::DeleteMarker(kAddinst);
    }
    // The recording build of the tool writes its shell requests where shellrec reads them, so
    // tests can check what the tool asked the shell to open.
    static std::string RecordingTool() { return TestFolder() + "\\ZentriRec.exe"; }

    void Start() {
        tool_ = StartTool(true, RecordingTool());
        main_ = tooltest::MainWindow(tool_.Pid());
        ASSERT_NE(main_, nullptr);
    }
    std::string Text(HWND window, int id) { return WindowText(GetDlgItem(window, id)); }
    // Posts the BN_CLICKED command a button would send, so the button needs neither focus nor a
    // place on screen; the post returns at once, so callers wait for the effect.
    static void Press(HWND window, int id) {
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
    }
    // Waits up to the limit for a top window of the class owned by the tool; callers compare the
    // result with nullptr.
    HWND Shown(const char* cls, Ms limit = Ms(10000)) { return WaitForTopWindow(cls, {}, tool_.Pid(), limit, true); }
    HWND RightClickIcon() {
        PostMessageW(main_, kTrayMessage, 11, WM_RBUTTONDOWN);
        return Shown(core::kQuickPanelClass);
    }
    // Elements are numbered from IDC_QUICK_FIRST_ACTION. The timed send with SMTO_ABORTIFHUNG
    // gives false after 2 s instead of blocking on a hung tool, since r then stays 0.
    static bool Checked(HWND form2, int element) {
        DWORD_PTR r = 0;
        SendMessageTimeoutW(GetDlgItem(form2, IDC_QUICK_FIRST_ACTION + element), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &r);
        return r == BST_CHECKED;
    }
    // The posted click is handled later by the tool's thread, so the result comes from polling
    // Checked for up to 5 s.
    static bool Choose(HWND form2, int element) {
        PostMessageW(GetDlgItem(form2, IDC_QUICK_FIRST_ACTION + element), BM_CLICK, 0, 0);
        return WaitUntil([&] { return Checked(form2, element); }, Ms(5000));
    }
    // The control that has the focus in the window's thread.
    static HWND Focus(HWND window) {
        // cbSize must be set or the call fails; on failure hwndFocus stays null from the zero
        // initialisation.
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        // Focus belongs to a thread, and the tool runs in another process, so the query goes to
        // the thread that owns the window.
        GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui);
        return gui.hwndFocus;
    }
    static bool FocusOn(HWND window, int id) {
        return WaitUntil([&] { return Focus(window) == GetDlgItem(window, id); }, Ms(5000));
    }
    // A destroyed window counts as hidden too, so callers that need it to survive check IsWindow
    // as well.
    static bool Hidden(HWND w) {
        return WaitUntil([&] { return !IsWindow(w) || !IsWindowVisible(w); }, Ms(5000));
    }
    // A message box of the tool within a short while.
    std::optional<MessageBoxInfo> ToolBox(Ms limit = Ms(1500)) { return WaitForMessageBox(tool_.Pid(), limit); }
    // Waits up to 10 s for the tool's not-installed box with its icon and a single button, then
    // answers OK so the tool can go on.
    void ExpectNotInstalledBox() {
        auto box = ToolBox(Ms(10000));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->title, core::kAddressBookMissingTitle);
        EXPECT_EQ(box->text, core::kAddressBookMissing);
        EXPECT_TRUE(box->hasIcon);
        EXPECT_EQ(box->buttons.size(), 1u);
        EXPECT_TRUE(AnswerMessageBox(box->hwnd, IDOK));
    }
    // Address books the tool started end with the test.
    void EndAddressBooks() {
        // Two kinds of window: the address book's record editor and standard dialogs, the latter
        // kept only when titled kAttention or "错误".
        for (const char* cls : {addressbook::kRecordEditorClass, "#32770"}) {
            for (HWND w : FindTopWindows(cls)) {
                DWORD pid = ProcessOf(w);
                // Windows of this test process and of the tool itself are left alone.
                if (pid == GetCurrentProcessId() || (tool_.Valid() && pid == tool_.Pid())) continue;
                // Comparing through std::string compares the text; two const char* would compare
                // addresses.
                if (cls == std::string("#32770") && WindowText(w) != addressbook::kAttention && WindowText(w) != "错误")
                    continue;
                // A process that cannot be opened is skipped; one that is opened gets up to 5 s to
                // exit after the terminate.
                if (HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
                    TerminateProcess(p, 0);
                    WaitForSingleObject(p, 5000);
                    CloseHandle(p);
                }
            }
        }
    }

    HWND main_ = nullptr;
};

struct ButtonRow {
    int id;
    const char* caption;
};

// Shows the main panel, checks its captions and that the date has been filled in, then captures it
// and the quick panel once each shows on screen.
TEST_F(Panel, ScreenshotsShowThePanelAndTheQuickPanel) {
    Start();
    PostMessageW(main_, kTrayMessage, 11, WM_LBUTTONDBLCLK);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(main_) != FALSE; }));
    const ButtonRow rows[] = {
        {IDC_PANEL_OP, "添加快捷热键"},        {IDC_PANEL_MOUOPT, "鼠标计程设置"},
        {IDC_PANEL_LINVORA, "通   讯   录"},   {IDC_PANEL_MAILOPTION, "邮件服务器设置"},
        {IDC_PANEL_CHECKMAIL, "电子邮件探测"}, {IDC_PANEL_AB, "关于快捷工具"},
        {IDC_PANEL_HTTP, "我就要Velmo网"},     {IDC_PANEL_KEFUCENT, "意见建议反馈"},
        {IDC_PANEL_SETTINGS, "设置选项："},    {IDC_PANEL_MAILGROUP, "邮件探测："},
        {IDC_PANEL_HELPGROUP, "相关帮助："},   {IDC_PANEL_MOUSE_CAPTION, "鼠标："},
        {IDC_PANEL_TIME_CAPTION, "时间："},          {IDC_PANEL_DATE_CAPTION, "日期："},
    };
    for (const ButtonRow& r : rows) EXPECT_EQ(Text(main_, r.id), r.caption) << r.id;
    // "date" is the label before the first tick writes the date.
    EXPECT_TRUE(WaitUntil([&] { return Text(main_, IDC_PANEL_DATE) != "date"; }, Ms(5000)));
    // Waits for a non-black pixel at client point (250, 200), then half a second more, before the
    // capture.
    ASSERT_TRUE(odotest::WaitOnScreen(main_, 250, 200));
    PumpFor(Ms(500));
    EXPECT_TRUE(SaveScreenshot(main_, ArtifactPath("main_panel.bmp")));

    HWND form2 = RightClickIcon();
    ASSERT_NE(form2, nullptr);
    ASSERT_TRUE(odotest::WaitOnScreen(form2, 170, 100));
    PumpFor(Ms(500));
    EXPECT_TRUE(SaveScreenshot(form2, ArtifactPath("quick_panel.bmp")));
}

TEST_F(Panel, RightClickShowsForm2AndOkAtOnceOpensTheHotkeyEditor) {
    Start();
    HWND form2 = RightClickIcon();
    ASSERT_NE(form2, nullptr);
    EXPECT_EQ(WindowText(form2), core::kQuickPanelCaption);
    struct Row {
        int element;
        const char* caption;
    };
    // Listed by caption, not by element number; element 1 has no control, as checked below.
    const Row rows[] = {{3, "添加快捷方式"},
                        {2, "检查电子邮件"},
                        {4, "通讯录"},
                        {0, "锁定电脑（建议设置Windows帐户密码）"},
                        {5, "休眠（请确定电脑已经打开休眠功能）"}};
    for (const Row& r : rows) {
        EXPECT_EQ(WithoutBreaks(Text(form2, IDC_QUICK_FIRST_ACTION + r.element)), r.caption) << r.element;
        // Only element 3 starts checked.
        EXPECT_EQ(Checked(form2, r.element), r.element == 3) << r.element;
    }
    EXPECT_EQ(GetDlgItem(form2, IDC_QUICK_FIRST_ACTION + 1), nullptr);
    EXPECT_EQ(Text(form2, IDC_QUICK_OK), "确定");
    EXPECT_EQ(Text(form2, IDC_QUICK_CANCEL), "取消");

    Press(form2, IDC_QUICK_OK);
    HWND editor = Shown(hotkeys::kHotkeyEditorClass);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(Hidden(form2));
    EXPECT_TRUE(IsWindow(form2));         // only hidden
    EXPECT_TRUE(IsWindowEnabled(main_));  // not modal
}

// The hide of a window that was active waits about 2 s for a window manager under Wine with none: the
// editor is on screen before the panel goes, so it comes as soon as from the main panel.
TEST_F(Panel, FromTheQuickPanelTheEditorIsUpBeforeThePanelGoes) {
    Start();
    HWND form2 = RightClickIcon();
    ASSERT_NE(form2, nullptr);
    Press(form2, IDC_QUICK_OK);
    // Polling every 1 ms catches the first moment the panel is invisible; the editor is then
    // looked up once, with no wait, so it must already exist by then.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(form2); }, Ms(10000), Ms(1)));
    EXPECT_NE(FindTopWindow(hotkeys::kHotkeyEditorClass, {}, tool_.Pid(), true), nullptr);
    // The editor is also found through the usual wait, so it does show.
    EXPECT_NE(Shown(hotkeys::kHotkeyEditorClass), nullptr);
}

// Keys alone: the arrows change the choice, Tab and Shift+Tab go between it and the buttons, Enter is
// "确定" (or the focused button), Esc is "取消".
TEST_F(Panel, TheQuickPanelTakesTheKeyboard) {
    Start();
    HWND form2 = RightClickIcon();
    ASSERT_NE(form2, nullptr);
    // The panel opens with the focus on its checked element 3.
    ASSERT_TRUE(FocusOn(form2, IDC_QUICK_FIRST_ACTION + 3));
    struct Step {
        std::vector<WORD> modifiers;
        WORD key;
        int focus;    // the control that has the focus after it
        int checked;  // the element checked after it
    };
    // Traced from element 3: Right goes to 2, Down to 4, Left to 2, Up back to 3, and the check
    // follows the focus. Tab goes to 确定 then 取消; Shift+Tab goes back to 确定, then to the choice,
    // then round to 取消, and the check stays on 3.
    const Step steps[] = {
        {{}, VK_RIGHT, IDC_QUICK_FIRST_ACTION + 2, 2},   {{}, VK_DOWN, IDC_QUICK_FIRST_ACTION + 4, 4},
        {{}, VK_LEFT, IDC_QUICK_FIRST_ACTION + 2, 2},    {{}, VK_UP, IDC_QUICK_FIRST_ACTION + 3, 3},
        {{}, VK_TAB, IDC_QUICK_OK, 3},         {{}, VK_TAB, IDC_QUICK_CANCEL, 3},
        {{VK_SHIFT}, VK_TAB, IDC_QUICK_OK, 3}, {{VK_SHIFT}, VK_TAB, IDC_QUICK_FIRST_ACTION + 3, 3},
        {{VK_SHIFT}, VK_TAB, IDC_QUICK_CANCEL, 3},
    };
    int n = 0;
    for (const Step& s : steps) {
        // Numbers the steps from 1, so a failure names its row.
        SCOPED_TRACE(++n);
        PressKeys(s.modifiers, s.key);
        EXPECT_TRUE(FocusOn(form2, s.focus));
        EXPECT_TRUE(Checked(form2, s.checked));
    }
    // Esc unloads the panel as 取消 does.
    PressKeys({}, VK_ESCAPE);
    // Esc destroys the panel, where 确定 only hides it.
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(form2); }));
    // Enter on the focused 取消 presses 取消.
    form2 = RightClickIcon();
    ASSERT_NE(form2, nullptr);
    ASSERT_TRUE(FocusOn(form2, IDC_QUICK_FIRST_ACTION + 3));
    // From the choice, Shift+Tab goes round to 取消, as in the last row of the table.
    PressKeys({VK_SHIFT}, VK_TAB);
    ASSERT_TRUE(FocusOn(form2, IDC_QUICK_CANCEL));
    PressKeys({}, VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(form2); }));
    // Enter elsewhere is 确定: the hotkey editor, and the panel hides.
    form2 = RightClickIcon();
    ASSERT_NE(form2, nullptr);
    ASSERT_TRUE(FocusOn(form2, IDC_QUICK_FIRST_ACTION + 3));
    // With the focus on the choice, Enter acts as 确定.
    PressKeys({}, VK_RETURN);
    HWND editor = Shown(hotkeys::kHotkeyEditorClass);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(Hidden(form2));
    EXPECT_TRUE(IsWindow(form2));
}

// Tab reaches every button of the main panel.
TEST_F(Panel, TabReachesEveryPanelButton) {
    Start();
    PostMessageW(main_, kTrayMessage, 11, WM_LBUTTONDBLCLK);
    // The keys go to the foreground window, so the panel must be in front before the first Tab.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(main_) != FALSE && GetForegroundWindow() == main_; }));
    const int buttons[] = {IDC_PANEL_OP,        IDC_PANEL_MOUOPT, IDC_PANEL_LINVORA, IDC_PANEL_MAILOPTION,
                           IDC_PANEL_CHECKMAIL, IDC_PANEL_AB,     IDC_PANEL_HTTP,    IDC_PANEL_KEFUCENT};
    std::vector<int> reached;
    // Two more presses than buttons leave room for stops that are not among the eight; only that
    // each button id appears is checked, not the order.
    for (size_t i = 0; i < std::size(buttons) + 2; ++i) {
        HWND before = Focus(main_);
        PressKeys({}, VK_TAB);
        // The result is not checked: a Tab that does not move the focus records the same id again.
        WaitUntil([&] { return Focus(main_) != before; }, Ms(3000));
        reached.push_back(GetDlgCtrlID(Focus(main_)));
    }
    for (int id : buttons) EXPECT_NE(std::find(reached.begin(), reached.end(), id), reached.end()) << id;
}

TEST_F(Panel, LockHidesWithoutAMessageAndTheChoiceStaysUntilCancel) {
    Start();
    HWND form2 = RightClickIcon();
    ASSERT_NE(form2, nullptr);
    // Choosing element 0 clears element 3, which is checked below.
    ASSERT_TRUE(Choose(form2, 0));
    EXPECT_FALSE(Checked(form2, 3));
    Press(form2, IDC_QUICK_OK);
    EXPECT_TRUE(Hidden(form2));
    // Lock sends exactly one shell request: open the LockWS.lnk shortcut in the test folder, shown
    // normally.
    ASSERT_TRUE(WaitUntil([] { return shellrec::Count() == 1; }));
    EXPECT_EQ(shellrec::At(1), shellrec::Line("Open", TestFolder() + "/LockWS.lnk", "", "", SW_SHOWNORMAL));
    auto box = ToolBox();
    if (box) {  // the shell may say the shortcut is missing; the tool says nothing
        EXPECT_NE(box->title, core::kProgramTitle);
        EXPECT_NE(box->title, core::kAddressBookMissingTitle);
        AnswerMessageBox(box->hwnd, IDOK);
    }

    // The panel was only hidden, so the same handle returns with element 0 still chosen.
    EXPECT_EQ(RightClickIcon(), form2);  // the same panel, with the last choice
    EXPECT_TRUE(Checked(form2, 0));
    EXPECT_FALSE(Checked(form2, 3));

    // 取消 destroys the panel; the next one starts again with element 3.
    Press(form2, IDC_QUICK_CANCEL);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(form2); }));
    form2 = RightClickIcon();
    ASSERT_NE(form2, nullptr);
    EXPECT_TRUE(Checked(form2, 3));
    EXPECT_FALSE(Checked(form2, 0));

    // The title bar's close image unloads it as "取消" does.
    ASSERT_TRUE(Choose(form2, 5));
    // (329, 16) is the close image in client coordinates; the panel must be on screen before the
    // posted move, down and up reach it.
    ASSERT_TRUE(odotest::WaitOnScreen(form2, 329, 16));
    PostMessageW(form2, WM_MOUSEMOVE, 0, MAKELPARAM(329, 16));
    PostMessageW(form2, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(329, 16));
    PostMessageW(form2, WM_LBUTTONUP, 0, MAKELPARAM(329, 16));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(form2); }));
    form2 = RightClickIcon();
    ASSERT_NE(form2, nullptr);
    EXPECT_TRUE(Checked(form2, 3));
    // Element 5 was chosen but not carried out: the panel comes back with element 3 and no new
    // shell request.
    EXPECT_EQ(shellrec::Count(), 1u);
}

TEST_F(Panel, MailChoiceHidesThePanelBeforeTheSettingsQuestion) {
    Start();  // the recording tool has no mail settings of its own
    HWND form2 = RightClickIcon();
    ASSERT_NE(form2, nullptr);
    ASSERT_TRUE(Choose(form2, 2));
    Press(form2, IDC_QUICK_OK);
    // The panel must already be hidden when the box shows; it is titled "设置" and offers Yes and
    // No, and No is answered.
    auto box = ToolBox(Ms(10000));
    ASSERT_TRUE(box);
    EXPECT_FALSE(IsWindowVisible(form2));
    EXPECT_EQ(box->title, "设置");
    EXPECT_EQ(box->buttons, ButtonCaptions(MB_YESNO));
    EXPECT_TRUE(AnswerMessageBox(box->hwnd, IDNO));
}

TEST_F(Panel, AddressBookNeedsTheMarkerExactly) {
    const wchar_t* markers[] = {L"linvora has been installed successfully", L"Linvora has been installed successfully ",
                                nullptr};
    // Each pass writes or deletes the marker, then starts a new tool and ends it at the end of the
    // pass.
    for (const wchar_t* marker : markers) {
        SCOPED_TRACE(marker ? Narrow(marker) : "no marker");
        if (marker)
            tooltest::WriteMarker(kAddinst, marker);
        else
            tooltest::DeleteMarker(kAddinst);
        Start();
        Press(main_, IDC_PANEL_LINVORA);
        ExpectNotInstalledBox();

        HWND form2 = RightClickIcon();
        ASSERT_NE(form2, nullptr);
        ASSERT_TRUE(Choose(form2, 4));
        Press(form2, IDC_QUICK_OK);
        ExpectNotInstalledBox();
        // The not-installed case leaves the panel visible and sends nothing to the shell.
        EXPECT_TRUE(IsWindowVisible(form2));  // the panel stays under the message
        EXPECT_EQ(shellrec::Count(), 0u);
        EndTool(tool_);
    }
}

// The tool asks the shell again on every click; a second run is refused by the address book
// itself, not by the tool.
TEST_F(Panel, AddressBookStartsOncePerClick) {
    Start();
    const std::string line = shellrec::Line("Open", TestFolder() + "/linvora.exe", "", "", SW_SHOWNORMAL);
    Press(main_, IDC_PANEL_LINVORA);
    ASSERT_TRUE(WaitUntil([] { return shellrec::Count() == 1; }));
    EXPECT_EQ(shellrec::At(1), line);
    // The address book is up (its editor, or its own word about its database).
    auto addressBookUp = [&] {
        for (HWND w : FindTopWindows(addressbook::kRecordEditorClass, {}, 0, true))
            if (ProcessOf(w) != tool_.Pid()) return true;
        for (HWND w : FindTopWindows("#32770", "错误", 0, true))
            if (ProcessOf(w) != tool_.Pid()) return true;
        return false;
    };
    // The address book is another process; up to 20 s is allowed for its first window.
    ASSERT_TRUE(WaitUntil(addressBookUp, Ms(20000)));

    Press(main_, IDC_PANEL_LINVORA);
    HWND refusal = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (refusal = FindTopWindow("#32770", addressbook::kAttention, 0, true)); }, Ms(20000)));
    auto info = ReadMessageBox(refusal);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->text, addressbook::kAlreadyRunning);
    EXPECT_TRUE(AnswerMessageBox(refusal, IDOK));
    // The refused click still made a second shell request.
    EXPECT_EQ(shellrec::Count(), 2u);

    HWND form2 = RightClickIcon();
    ASSERT_NE(form2, nullptr);
    ASSERT_TRUE(Choose(form2, 4));
    Press(form2, IDC_QUICK_OK);
    EXPECT_TRUE(Hidden(form2));
    EXPECT_TRUE(WaitUntil([] { return shellrec::Count() == 3; }));
    // The quick panel's address-book choice makes a third request with the same line.
    EXPECT_EQ(shellrec::At(3), line);
}

TEST_F(Panel, ClockTicksEverySecondWhileHidden) {
    Start();
    EXPECT_FALSE(IsWindowVisible(main_));
    std::string first;
    // "time" is the label before the first tick; the panel stays hidden throughout.
    ASSERT_TRUE(WaitUntil([&] { return (first = Text(main_, IDC_PANEL_TIME)) != "time"; }, Ms(5000)));
    EXPECT_TRUE(WaitUntil([&] { return Text(main_, IDC_PANEL_TIME) != first; }, Ms(3000)));
    wchar_t time[80] = {}, date[80] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 80);
    // The date must match the user locale's short date format.
    EXPECT_EQ(Text(main_, IDC_PANEL_DATE), Narrow(date));
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, time, 80);
    // Now is read anew on each poll, so a second that passes between the read and the label does
    // not fail the check.
    EXPECT_TRUE(WaitUntil(
        [&] {
            wchar_t now[80] = {};
            GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, now, 80);
            return Text(main_, IDC_PANEL_TIME) == Narrow(now);
        },
        Ms(3000)));
    EXPECT_FALSE(IsWindowVisible(main_));
}

// The modal dialogs hold the panel, not its timers; closing one gives the panel back.
TEST_F(Panel, ModalButtonsBlockThePanelButNotTheClockOrTheOdometer) {
    // For each modal button: the panel is disabled while the dialog is up, the clock and the
    // odometer still change, and closing the dialog enables the panel without a message box.
    Start();
    struct Row {
        int id;
        const char* cls;
    };
    const Row rows[] = {{IDC_PANEL_OP, hotkeys::kHotkeyEditorClass},
                        {IDC_PANEL_MOUOPT, core::kFrmUnitsClass},
                        {IDC_PANEL_MAILOPTION, mail::kSettingsDialogClass},
                        {IDC_PANEL_AB, core::kStartupClass}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cls);
        // The about button opens a window of the splash's class, so the splash from the start must
        // be gone first or Shown could find it instead.
        if (HWND splash = FindTopWindow(core::kStartupClass, {}, tool_.Pid())) {  // the splash goes by itself
            ASSERT_TRUE(WaitUntil([&] { return !IsWindow(splash); }, Ms(12000)));
        }
        Press(main_, r.id);
        HWND dialog = Shown(r.cls);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowEnabled(main_); }));
        std::string clock = Text(main_, IDC_PANEL_TIME), odo = Text(main_, IDC_ODO_READING);
        // Moving the cursor from (10, 10) to (400, 300) 350 ms apart gives the odometer distance
        // to add.
        SetCursorPos(10, 10);
        PumpFor(Ms(350));
        SetCursorPos(400, 300);
        EXPECT_TRUE(WaitUntil([&] { return Text(main_, IDC_PANEL_TIME) != clock; }, Ms(3000)));
        EXPECT_TRUE(WaitUntil([&] { return Text(main_, IDC_ODO_READING) != odo; }, Ms(3000)));
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(main_) != FALSE; }));
        EXPECT_FALSE(ToolBox(Ms(300)));
    }
}

// Each press waits for its own request, so request 1 is the home page and request 2 is the mailto:
// link to the feedback mailbox.
TEST_F(Panel, LinkButtonsAskTheShellForTheVendorPages) {
    Start();
    Press(main_, IDC_PANEL_HTTP);
    ASSERT_TRUE(WaitUntil([] { return shellrec::Count() == 1; }));
    Press(main_, IDC_PANEL_KEFUCENT);
    ASSERT_TRUE(WaitUntil([] { return shellrec::Count() == 2; }));
    EXPECT_NE(shellrec::At(1).find(skin::kHomePage), std::string::npos) << shellrec::At(1);
    EXPECT_NE(shellrec::At(2).find(std::string("mailto:") + skin::kFeedbackMailbox), std::string::npos)
        << shellrec::At(2);
}

}  // namespace
