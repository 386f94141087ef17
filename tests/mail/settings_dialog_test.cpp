// The mail settings dialog in this process: pages, loading, the checks before saving, saving,
// cancelling, the browse buttons, the sound device and the ways it is opened.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "automation/automation.h"
#include "mail/MailSettingsFields.h"
#include "platform/NumberText.h"
#include "tests/mail/mail_fixture.h"

#include <commctrl.h>

namespace {

using namespace mailtest;
using autom::Ms;

// Looks the open settings window up afresh on each call, so after the dialog closes it gives
// nullptr.
HWND Dialog() { return mail::MailSettingsWindow(); }

HWND Ctl(int id) { return DialogControl(Dialog(), id); }

std::string Text(int id) { return autom::WindowText(Ctl(id)); }
// Sets the text directly, with no WM_CHAR, so the digit filter never sees it and values such as
// "-5" or "1a" reach the box as given.
void SetText(int id, const std::string& text) { SetWindowTextW(Ctl(id), autom::Widen(text).c_str()); }
// A BN_CLICKED command with no control handle in lParam, sent to the control's own parent, so the
// handler has only the id to go by.
void Click(int id) { SendMessageW(GetParent(Ctl(id)), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
// Reads the window's own WS_VISIBLE bit, unlike IsWindowVisible, which also needs every parent to
// be visible.
bool Shown(HWND h) { return (GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) != 0; }

int FrontPage() { return mailtest::FrontPage(Dialog()); }

// The three pages have consecutive ids from kIdPage1; the result lists pages 1, 2 and 3 in that
// order.
std::vector<bool> PagesShown() {
    return {Shown(Ctl(mail::kIdPage1)), Shown(Ctl(mail::kIdPage1 + 1)), Shown(Ctl(mail::kIdPage1 + 2))};
}

std::string Stored(const char* key) { return mailtest::StoredMailKey(key); }

class SettingsDialog : public Checker {
protected:
    // Every box filled with a valid value, in a dialog opened afresh.
    void OpenFilled() {
        mail::ShowMailSettings();
        ASSERT_NE(Dialog(), nullptr);
        SetText(mail::kIdMailAdd, "anna@example.org");
        SetText(mail::kIdHost, "127.0.0.1");
        SetText(mail::kIdUser, "anna");
        SetText(mail::kIdPasswd, "Anna-Pass1");
        SetText(mail::kIdInterval, "5");
        SetText(mail::kIdTimeout, "9");
        SetText(mail::kIdProgram, "C:\\Mail\\mail.exe");
        SetText(mail::kIdArguments, "-new");
        SetText(mail::kIdSound, "ding.wav");
    }
};

// Memory is loaded before the store is written, so Host shows memory's empty value while the
// address box shows the value written afterwards, and the interval, time-out and sound show 15, 30
// and mail.wav.
TEST_F(SettingsDialog, OpensOnPageOneWithWhatMemoryHolds) {
    mail::LoadMailSettings();
    WriteMail("emailadd", "anna@example.org");
    WriteMail("Host", "stored.example.org");  // the boxes show memory, not the store
    mail::ShowMailSettings();
    HWND d = Dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(autom::WindowText(d), " Velmo快捷小工具 - 电子邮件选项");
    RECT r;
    GetWindowRect(d, &r);
    EXPECT_EQ(r.right - r.left, 416);
    EXPECT_EQ(r.bottom - r.top, 409);
    EXPECT_EQ(PagesShown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(GetFocus(), Ctl(mail::kIdMailAdd));
    EXPECT_EQ(Text(mail::kIdMailAdd), "anna@example.org");
    EXPECT_EQ(Text(mail::kIdHost), "");
    EXPECT_EQ(Text(mail::kIdInterval), "15");
    EXPECT_EQ(Text(mail::kIdTimeout), "30");
    EXPECT_EQ(Text(mail::kIdSound), "mail.wav");
    EXPECT_EQ(SendMessageW(Ctl(mail::kIdPasswd), EM_GETPASSWORDCHAR, 0, 0), '*');
    EXPECT_EQ(SendMessageW(Ctl(mail::kIdPasswd), EM_GETLIMITTEXT, 0, 0), 20);
    EXPECT_EQ(SendMessageW(Ctl(mail::kIdUser), EM_GETLIMITTEXT, 0, 0), 30);
    // The tool tips of page 1, from the tip windows the dialog owns (the skin has its own).
    auto tipOf = [d](HWND box) {
        // Only tip windows owned by the dialog are asked; the first whose answer is not empty
        // gives the text, and an empty string means none knew the box.
        for (HWND tips : autom::FindTopWindows(TOOLTIPS_CLASSA, {}, GetCurrentProcessId())) {
            if (GetWindow(tips, GW_OWNER) != d) continue;
            wchar_t text[128] = {};
            TTTOOLINFOW ti{};
            ti.cbSize = TTTOOLINFOW_V2_SIZE;
            // The tool is named by the box's own handle with its parent as hwnd, the form Win32
            // uses for tools added by window handle.
            ti.hwnd = GetParent(box);
            ti.uId = reinterpret_cast<UINT_PTR>(box);
            ti.lpszText = text;
            SendMessageW(tips, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&ti));
            if (text[0]) return autom::Narrow(text);
        }
        return std::string();
    };
    EXPECT_EQ(tipOf(Ctl(mail::kIdMailAdd)), "您的电子邮件地址");
    EXPECT_EQ(tipOf(Ctl(mail::kIdHost)), "该电子邮件的POP3（接收）服务器地址");
    EXPECT_EQ(tipOf(Ctl(mail::kIdUser)), "该电子邮件的用户名，即电子邮件地址中@前面的部分");
    EXPECT_EQ(tipOf(Ctl(mail::kIdPasswd)), "该电子邮件的登陆密码");
    // No wave-out device here: the sound cannot be changed.
    EXPECT_FALSE(IsWindowEnabled(Ctl(mail::kIdSound)));
    EXPECT_FALSE(IsWindowEnabled(Ctl(mail::kIdBrowseSound)));
    EXPECT_TRUE(IsWindowEnabled(Ctl(mail::kIdBrowseProgram)));

    // Each page button shows its page alone, focus in its first box; a picture of each page.
    struct Case {
        int page;
        int focus;
        const char* shot;
    } cases[] = {
        {2, mail::kIdInterval, "mail_settings_page2.bmp"},
        {3, mail::kIdProgram, "mail_settings_page3.bmp"},
        {1, mail::kIdHost, "mail_settings_page1.bmp"},
    };
    // Page 1 comes last so it is reached from another page; focus then goes to the server box, not
    // to the address box that has it at opening.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // The page buttons have consecutive ids, so page 3 is kIdPageButton1 + 2.
        Click(mail::kIdPageButton1 + c.page - 1);
        std::vector<bool> expected(3, false);
        expected[static_cast<size_t>(c.page - 1)] = true;
        EXPECT_EQ(PagesShown(), expected);
        EXPECT_EQ(GetFocus(), Ctl(c.focus));
        // Lets the page finish painting before the screenshot is taken.
        autom::PumpFor(Ms(300));
        EXPECT_TRUE(autom::SaveScreenshot(d, autom::ArtifactPath(c.shot)));
    }
}

TEST_F(SettingsDialog, ASoundDeviceEnablesTheSoundBox) {
    world_.waveDevices = 1;
    mail::ShowMailSettings();
    EXPECT_TRUE(IsWindowEnabled(Ctl(mail::kIdSound)));
    EXPECT_TRUE(IsWindowEnabled(Ctl(mail::kIdBrowseSound)));
}

// Each case empties or sets one box of an otherwise valid dialog; "00", "-5" and an empty interval
// are refused like "0", so the number test is on the value, not the text.
TEST_F(SettingsDialog, OkChecksTheBoxesInOrder) {
    struct Case {
        const char* what;
        int box;  // emptied or set
        const char* text;
        const char* message;
        int page;
    } cases[] = {
        {"no address", mail::kIdMailAdd, "", "您还没有输入您的电子邮件地址！", 1},
        {"no server", mail::kIdHost, "", "您还没有设置您的POP3服务器或IP地址！", 1},
        {"no user", mail::kIdUser, "", "您没有输入您的用户名！", 1},
        {"no password", mail::kIdPasswd, "", "您没有输入您的登陆密码！", 1},
        {"interval 0", mail::kIdInterval, "0", "输入的检查邮件时间间隔必须大于0", 2},
        {"interval 00", mail::kIdInterval, "00", "输入的检查邮件时间间隔必须大于0", 2},
        {"interval pasted -5", mail::kIdInterval, "-5", "输入的检查邮件时间间隔必须大于0", 2},
        {"interval empty", mail::kIdInterval, "", "输入的检查邮件时间间隔必须大于0", 2},
        {"time-out 0", mail::kIdTimeout, "0", "输入的服务器响应时间必须大于0", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case, so exactly one message box means one complaint for one OK.
        world_.boxes.clear();
        OpenFilled();
        SetText(c.box, c.text);
        // Page 3 is shown first, so the page check below shows that OK turns to the page of the
        // failing box.
        Click(mail::kIdPageButton1 + 2);  // OK pressed while page 3 is shown
        Click(mail::kIdSettingsOk);
        ASSERT_EQ(world_.boxes.size(), 1u);
        EXPECT_EQ(world_.boxes[0].text, c.message);
        EXPECT_EQ(world_.boxes[0].title, "注意");
        // 48 is 0x30, the Win32 warning-icon style, with a single OK button.
        EXPECT_EQ(world_.boxes[0].style, 48u);
        // A refused OK leaves the dialog open, the bad text as it was, focus in that box and
        // nothing stored.
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_EQ(FrontPage(), c.page);
        EXPECT_EQ(GetFocus(), Ctl(c.box));
        EXPECT_EQ(Text(c.box), c.text);
        EXPECT_EQ(Stored("emailadd"), "<none>");
        // Destroyed so that the next OpenFilled builds a new dialog rather than bringing this one
        // forward.
        DestroyWindow(Dialog());
    }
    // Blanks are text: only the number tests can refuse them.
    world_.boxes.clear();
    OpenFilled();
    // A single blank counts as an address: no message, and the dialog closes.
    SetText(mail::kIdMailAdd, " ");
    Click(mail::kIdSettingsOk);
    EXPECT_TRUE(world_.boxes.empty());
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(SettingsDialog, TheNumberBoxesTakeTypedDigitsOnly) {
    mail::ShowMailSettings();
    for (int id : {mail::kIdInterval, mail::kIdTimeout}) {
        SCOPED_TRACE(id);
        HWND box = Ctl(id);
        SetText(id, "");
        // The literal is split because a hex escape takes every hex digit that follows, so "\x161"
        // would be one character. The characters are a, blank, minus, Tab, 22 (Ctrl+V), 1, x, 2,
        // 3.
        for (wchar_t ch : std::wstring(L"a -\t\x16"
                                       L"1x2"
                                       L"3"))
            SendMessageW(box, WM_CHAR, ch, 0);
        EXPECT_EQ(Text(id), "12");  // letters, blank, minus, Tab and Ctrl+V dropped; a third digit refused
        // 8 is Backspace, which the filter lets through and which removes the 2.
        SendMessageW(box, WM_CHAR, 8, 0);
        EXPECT_EQ(Text(id), "1");
    }
}

TEST_F(SettingsDialog, OkStoresEveryKeyAndMemory) {
    // A stale password is in the store first, so the saved one must replace it.
    WriteMail("Passwd", "old plain");
    OpenFilled();
    // Enter presses OK.
    SendMessageW(Dialog(), WM_COMMAND, IDOK, 0);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_TRUE(world_.boxes.empty());
    const mail::MailSettingsData& m = mail::MailSettings;
    EXPECT_EQ(m.Host, "127.0.0.1");
    EXPECT_EQ(m.User, "anna");
    EXPECT_EQ(m.Passwd, "Anna-Pass1");
    EXPECT_EQ(m.Interval, "5");
    EXPECT_EQ(m.TimeOut, "9");
    EXPECT_EQ(m.Program, "C:\\Mail\\mail.exe");
    EXPECT_EQ(m.Arguments, "-new");
    EXPECT_EQ(m.Sound, "ding.wav");
    // The password is given apart from the key list, so it is compared on its own rather than as
    // one of the plain keys.
    mailtest::ExpectStoredMail(mail::MailAppName(),
                               {{"emailadd", "anna@example.org"},
                                {"Host", "127.0.0.1"},
                                {"User", "anna"},
                                {"Interval", "5"},
                                {"Timeout", "9"},
                                {"Program", "C:\\Mail\\mail.exe"},
                                {"Arguments", "-new"},
                                {"Sound", "ding.wav"}},
                               "Anna-Pass1");
    // What was saved is what the next load reads.
    mail::MailSettings = {};
    mail::LoadMailSettings();
    EXPECT_EQ(m.TimeOut, "9");
    EXPECT_EQ(m.Passwd, "Anna-Pass1");
}

// Each way of closing is tried on a filled dialog; memory and the store must keep the loaded
// server, emailadd must stay unwritten, and reopening must show the loaded values, not the typed
// ones.
TEST_F(SettingsDialog, CancelEscAndCloseImageSaveNothing) {
    struct Case {
        const char* what;
        std::function<void()> close;
    } cases[] = {
        {"取消", [] { Click(mail::kIdSettingsCancel); }},
        {"Esc", [] { SendMessageW(Dialog(), WM_COMMAND, IDCANCEL, 0); }},
        {"close image",
         [] {
             // The close image sits at the top right of the frame.
             RECT r;
             GetClientRect(Dialog(), &r);
             // With integer division 465 / 15 is 31 and 120 / 15 is 8, so the press lands 23
             // pixels left of the client's right edge and 16 down.
             LPARAM at = MAKELPARAM(r.right - 465 / 15 + 8, 120 / 15 + 8);
             SendMessageW(Dialog(), WM_LBUTTONDOWN, MK_LBUTTON, at);
             SendMessageW(Dialog(), WM_LBUTTONUP, 0, at);
         }},
    };
    WriteMail("Host", "pop.example.org");
    mail::LoadMailSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenFilled();
        c.close();
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(mail::MailSettings.Host, "pop.example.org");
        EXPECT_EQ(Stored("Host"), "pop.example.org");
        EXPECT_EQ(Stored("emailadd"), "<none>");
        // Reopened to show that the typed values did not survive: the server box shows the loaded
        // value and the interval its default 15.
        mail::ShowMailSettings();
        EXPECT_EQ(Text(mail::kIdHost), "pop.example.org");
        EXPECT_EQ(Text(mail::kIdInterval), "15");
        DestroyWindow(Dialog());
    }
}

// One wave device enables the sound browse button; a cancelled choice leaves the box unchanged,
// and a chosen file, Chinese name included, replaces its text.
TEST_F(SettingsDialog, BrowseButtonsAskTheFileDialog) {
    world_.waveDevices = 1;
    mail::ShowMailSettings();
    SetText(mail::kIdProgram, "before.exe");
    world_.chosenFile = std::nullopt;  // cancelled: nothing changes
    Click(mail::kIdBrowseProgram);
    EXPECT_EQ(Text(mail::kIdProgram), "before.exe");
    world_.chosenFile = "C:\\Program Files\\Mail\\mail.exe";
    Click(mail::kIdBrowseProgram);
    EXPECT_EQ(Text(mail::kIdProgram), "C:\\Program Files\\Mail\\mail.exe");
    world_.chosenFile = "C:\\sounds\\新邮件.wav";
    Click(mail::kIdBrowseSound);
    EXPECT_EQ(Text(mail::kIdSound), "C:\\sounds\\新邮件.wav");

    // The cancelled request is recorded too, so requests 1 and 2 are the program and sound
    // browses.
    ASSERT_EQ(world_.fileRequests.size(), 3u);
    const platform::OpenFileRequest& program = world_.fileRequests[1];
    EXPECT_EQ(program.owner, Dialog());
    ASSERT_EQ(program.filters.size(), 1u);
    EXPECT_EQ(program.filters[0].first, "程序文件");
    EXPECT_EQ(program.filters[0].second, "*.exe");
    // The program browse starts from a fixed folder; the sound browse starts from the program's
    // own folder.
    EXPECT_EQ(program.initialDir, "c:\\Program Files\\");
    EXPECT_EQ(program.title, "Zentri电子邮件检查程序");
    EXPECT_EQ(program.flags, DWORD{0x1804});
    const platform::OpenFileRequest& sound = world_.fileRequests[2];
    ASSERT_EQ(sound.filters.size(), 1u);
    EXPECT_EQ(sound.filters[0].first, "wav声音文件");
    EXPECT_EQ(sound.filters[0].second, "*.wav");
    EXPECT_EQ(sound.initialDir, platform::ProgramFolder());
    EXPECT_EQ(sound.title, "Zentri电子邮件检查程序");
    EXPECT_EQ(sound.flags, DWORD{0x1804});
    // The dialog's own buffers: 255 characters holding 254 blanks, so the name box opens blank.
    for (const platform::OpenFileRequest* r : {&program, &sound}) {
        EXPECT_EQ(r->fileChars, 255u) << r->title;
        EXPECT_EQ(r->startFile, std::string(254, ' '));
        EXPECT_EQ(r->fileTitleChars, 255u);
        EXPECT_EQ(r->startFileTitle, std::string(254, ' '));
    }
}

// Runs `act` once from this thread's message loop, while a modal wait or a check runs it.
class Soon {
public:
    // A thread timer with no window, so WM_TIMER comes through whatever message loop this thread
    // is running, such as a modal dialog's loop or a check's wait.
    explicit Soon(std::function<void()> act) : act_(std::move(act)) {
        // Only one Soon can be active: a second one would replace this pointer, and only its act
        // would run.
        g_soon = this;
        id_ = SetTimer(nullptr, 0, 50, Fire);
    }
    // Killing the timer and clearing the pointer keeps a late WM_TIMER from running act after the
    // Soon is gone.
    ~Soon() {
        KillTimer(nullptr, id_);
        g_soon = nullptr;
    }
    Soon(const Soon&) = delete;
    Soon& operator=(const Soon&) = delete;

private:
    static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD) {
        // The timer is stopped first so it fires once; exchange empties act_ before the call, so a
        // timer message handled inside act cannot run it again.
        KillTimer(nullptr, id);
        if (g_soon && g_soon->act_) std::exchange(g_soon->act_, nullptr)();
    }
    static inline Soon* g_soon = nullptr;
    std::function<void()> act_;
    UINT_PTR id_ = 0;
};

// The first block ends before the dialog is opened again, so Soon's timer is gone by then.
TEST_F(SettingsDialog, OneInstanceAndTheModalOpening) {
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Modal: the owner is held until the dialog closes.
    bool ownerHeld = false;
    {
        // Runs inside ShowMailSettingsModal's own loop: it notes whether the owner is disabled
        // while the dialog is up, then presses 取消, which lets the call return.
        Soon s([&] {
            ownerHeld = Dialog() && !IsWindowEnabled(owner);
            Click(mail::kIdSettingsCancel);
        });
        mail::ShowMailSettingsModal(owner);
    }
    EXPECT_TRUE(ownerHeld);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(Dialog(), nullptr);

    // Open without waiting; a second request of either kind brings the same one forward at once.
    mail::ShowMailSettings();
    HWND first = Dialog();
    ASSERT_NE(first, nullptr);
    SetText(mail::kIdHost, "typed");
    SetForegroundWindow(owner);
    // With a non-modal dialog already open, the modal request returns at once, brings that dialog
    // forward and leaves the owner enabled.
    mail::ShowMailSettingsModal(owner);  // returns: nothing to wait for
    EXPECT_EQ(Dialog(), first);
    EXPECT_EQ(GetForegroundWindow(), first);
    EXPECT_TRUE(IsWindowEnabled(owner));
    mail::ShowMailSettings();
    EXPECT_EQ(Dialog(), first);
    // The typed text survives, so the second request reused the window rather than building and
    // loading a new one.
    EXPECT_EQ(Text(mail::kIdHost), "typed");
    EXPECT_EQ(autom::FindTopWindows(mail::kSettingsDialogClass, {}, GetCurrentProcessId()).size(), 1u);
    DestroyWindow(owner);
}

// The checker's 设置 command finds the dialog already open and brings the same window forward; the
// checker's countdown is still 15 afterwards.
TEST_F(SettingsDialog, TheCheckerMenuOpensTheSameDialog) {
    UseServer(ScriptServer::kAddress, "anna", "pw", "1", "15");
    ScriptServer server([](ScriptServer& s, Peer& p, int) { Converse(s, p, Replies{}); });
    ASSERT_TRUE(server.Bound());
    mail::StartMailChecker();
    ASSERT_TRUE(mail::ViewChecker().loaded);
    mail::ShowMailSettings();
    HWND first = Dialog();
    SendMessageW(mail::CheckerWindow(), WM_COMMAND, mail::kCmdConfigurar, 0);
    EXPECT_EQ(Dialog(), first);
    EXPECT_EQ(mail::ViewChecker().countdown, 15);
}

// The interval reaches the box by WM_PASTE, which the digit filter does not see; OK accepts "1a",
// stores it as typed, and the checker's countdown afterwards is 1, the number at the front.
TEST_F(SettingsDialog, APastedIntervalIsSavedAsTypedAndCountsItsNumber) {
    ScriptServer server([](ScriptServer& s, Peer& p, int) { Converse(s, p, Replies{}); });
    ASSERT_TRUE(server.Bound());
    OpenFilled();
    SetText(mail::kIdHost, ScriptServer::kAddress);
    // Pasted with the mouse: the key filter does not see it.
    HWND box = Ctl(mail::kIdInterval);
    SetText(mail::kIdInterval, "");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Three wide characters: "1a" and its terminator.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 3 * sizeof(wchar_t));
    wcscpy(static_cast<wchar_t*>(GlobalLock(mem)), L"1a");
    GlobalUnlock(mem);
    // Once SetClipboardData succeeds the clipboard owns the memory, so the test never frees it.
    SetClipboardData(CF_UNICODETEXT, mem);
    CloseClipboard();
    SendMessageW(box, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(mail::kIdInterval), "1a");
    Click(mail::kIdSettingsOk);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Stored("Interval"), "1a");
    mail::StartMailChecker();  // its first check completes and sets the countdown
    EXPECT_EQ(mail::ViewChecker().countdown, 1);
}

// The server withholds its greeting until `greet` is set; Soon saves bert's settings during
// StartMailChecker's wait and then sets it, and USER and PASS must carry bert's values, so the
// check reads the settings when it sends each command, not when it starts.
TEST_F(SettingsDialog, ASaveWhileACheckWaitsCountsForItsNextCommand) {
    std::atomic<bool> greet{false};
    ScriptServer server([&](ScriptServer& s, Peer& p, int) {
        autom::WaitUntil([&] { return greet.load(); }, Ms(10000));
        Converse(s, p, Replies{});
    });
    ASSERT_TRUE(server.Bound());
    UseServer(ScriptServer::kAddress, "old-user", "old-pass", "15", "15");
    mail::ShowMailSettings();
    // While the first check waits for the greeting, the user saves new settings.
    Soon s([&] {
        SetText(mail::kIdMailAdd, "bert@example.org");
        SetText(mail::kIdUser, "bert");
        SetText(mail::kIdPasswd, "Bert-Pass2");
        Click(mail::kIdSettingsOk);
        greet = true;
    });
    mail::StartMailChecker();
    EXPECT_TRUE(greet);
    EXPECT_EQ(Dialog(), nullptr);
    auto commands = server.Commands();
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[0], "USER bert");
    EXPECT_EQ(commands[1], "PASS Bert-Pass2");
}

TEST(SettingsFields, FirstProblemAndTheKeyFilter) {
    // "1a" and " 7" pass, so the checks take text that starts with digits, just as the dialog
    // keeps a pasted interval.
    mail::SettingsFields ok{"a@b", "h", "u", "p", "1a", " 7", "", "", ""};
    EXPECT_FALSE(mail::FirstFieldProblem(ok));
    // Several wrong at once: the earliest in the order is the one told.
    mail::SettingsFields many = ok;
    many.user.clear();
    many.interval = "0";
    auto p = mail::FirstFieldProblem(many);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->box, mail::FieldBox::User);
    // The interval and time-out boxes take a typed character only when it is a digit or Backspace.
    for (unsigned ch : {unsigned{'0'}, unsigned{'9'}, 8u}) EXPECT_TRUE(platform::DigitsOnlyAccepts(ch)) << ch;
    // 13 is Enter and 22 is Ctrl+V; 0xFF10 is refused as well, so only ASCII 0 to 9 and Backspace
    // pass.
    for (unsigned ch : {unsigned{'a'}, unsigned{' '}, unsigned{'-'}, 13u, 22u, 0xFF10u})
        EXPECT_FALSE(platform::DigitsOnlyAccepts(ch)) << ch;
}

}  // namespace
