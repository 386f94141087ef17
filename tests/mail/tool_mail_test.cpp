// The mail checker inside the real tray tool: started with the tool, Exit, the tool's end while a
// check waits, and the settings dialog from the first-run question to the next check.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cwctype>

#include "res/core_ids.h"
#include "tests/core/tool_fixture.h"
#include "tests/mail/mail_fixture.h"

namespace {

using namespace autom;

class ToolMail : public tooltest::ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        for (const char* key : kKeys) platform::DeleteSetting(platform::kSettingsApp, "Config", key);
    }
    void TearDown() override {
        ToolTest::TearDown();
        for (const char* key : kKeys) platform::DeleteSetting(platform::kSettingsApp, "Config", key);
    }
    // The installed tool's file name is Zentri: its mail settings live under that name.
    static void UseServer(const std::string& host, const char* timeOut) {
        platform::WriteSetting(platform::kSettingsApp, "Config", "Host", host);
        platform::WriteSetting(platform::kSettingsApp, "Config", "User", "anna");
        platform::WriteSetting(platform::kSettingsApp, "Config", "Passwd", "Anna-Pass1");
        platform::WriteSetting(platform::kSettingsApp, "Config", "TimeOut", timeOut);
        platform::WriteSetting(platform::kSettingsApp, "Config", "startup", "check");
    }
    static HWND Checker(DWORD pid) { return FindTopWindow("ZentriMailChecker", {}, pid); }

    static constexpr const char* kKeys[] = {"Host", "User", "Passwd", "TimeOut", "startup"};
};

TEST_F(ToolMail, StartsWithTheToolAndExitLeavesTheTool) {
    mailtest::FillMaildir(L"anna", 3);
    UseServer(mailtest::TestAddress(1), "10");
    tool_ = StartTool();
    HWND popup = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (popup = FindTopWindow("ZentriMailChecker", {}, tool_.Pid(), true)); }, Ms(20000)));
    EXPECT_NE(FindChild(popup, "Static", "您的信箱中有 3 封新邮件"), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return CountTrayIcons() == baseIcons_ + 2; }));

    PostMessageW(popup, WM_COMMAND, mail::kCmdCerrar, 0);
    EXPECT_TRUE(WaitUntil([&] { return CountTrayIcons() == baseIcons_ + 1; }, Ms(15000)));
    // The icon goes in the window's WM_DESTROY, a moment before the window itself.
    EXPECT_TRUE(WaitUntil([&] { return Checker(tool_.Pid()) == nullptr; }, Ms(15000)));
    EXPECT_TRUE(tool_.Running());
    EXPECT_NE(tooltest::MainWindow(tool_.Pid()), nullptr);
}

// The lower-case names of the libraries a process has loaded.
std::vector<std::wstring> LoadedLibraries(DWORD pid) {
    std::vector<std::wstring> names;
    HANDLE p = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!p) return names;
    HMODULE mods[1024];
    DWORD bytes = 0;
    if (EnumProcessModules(p, mods, sizeof mods, &bytes)) {
        for (DWORD i = 0; i < std::min<DWORD>(bytes / sizeof(HMODULE), 1024); ++i) {
            wchar_t name[MAX_PATH] = {};
            GetModuleBaseNameW(p, mods[i], name, MAX_PATH);
            std::wstring n = name;
            for (wchar_t& c : n) c = static_cast<wchar_t>(std::towlower(c));
            names.push_back(n);
        }
    }
    CloseHandle(p);
    return names;
}

bool Has(const std::vector<std::wstring>& names, const wchar_t* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The panel's "电子邮件探测" loads the checker once; pressed again while it runs, nothing changes.
TEST_F(ToolMail, PanelButtonStartsTheCheckerOnce) {
    mailtest::FillMaildir(L"anna", 2);
    UseServer(mailtest::TestAddress(1), "10");
    platform::DeleteSetting(platform::kSettingsApp, "Config", "startup");
    tool_ = StartTool();
    HWND main = tooltest::MainWindow(tool_.Pid());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Checker(tool_.Pid()), nullptr);
    auto press = [&] {
        PostMessageW(main, WM_COMMAND, MAKEWPARAM(IDC_PANEL_CHECKMAIL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(main, IDC_PANEL_CHECKMAIL)));
    };
    press();
    HWND popup = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (popup = FindTopWindow("ZentriMailChecker", {}, tool_.Pid(), true)); }, Ms(20000)));
    EXPECT_NE(FindChild(popup, "Static", "您的信箱中有 2 封新邮件"), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return CountTrayIcons() == baseIcons_ + 2; }));

    ShowWindow(popup, SW_HIDE);  // so a second check's pop-up would be seen
    press();
    EXPECT_FALSE(WaitUntil([&] { return IsWindowVisible(popup) != FALSE; }, Ms(3000)));
    EXPECT_EQ(CountTrayIcons(), baseIcons_ + 2);
    EXPECT_EQ(FindTopWindows("ZentriMailChecker", {}, tool_.Pid()).size(), 1u);
    EXPECT_FALSE(WaitForMessageBox(tool_.Pid(), Ms(500)));
}

TEST_F(ToolMail, MailLibrariesLoadOnlyWithTheFirstCheck) {
    tool_ = StartTool();  // no check at start
    auto atRest = LoadedLibraries(tool_.Pid());
    ASSERT_FALSE(atRest.empty());
    for (const wchar_t* lib : {L"ws2_32.dll", L"crypt32.dll", L"winmm.dll"}) EXPECT_FALSE(Has(atRest, lib)) << lib;
    EndTool(tool_);

    mailtest::FillMaildir(L"anna", 1);
    UseServer(mailtest::TestAddress(1), "10");
    tool_ = StartTool();
    ASSERT_TRUE(
        WaitUntil([&] { return FindTopWindow("ZentriMailChecker", {}, tool_.Pid(), true) != nullptr; }, Ms(20000)));
    auto checked = LoadedLibraries(tool_.Pid());
    EXPECT_TRUE(Has(checked, L"ws2_32.dll"));
    EXPECT_TRUE(Has(checked, L"crypt32.dll"));
}

TEST_F(ToolMail, ToolEndsCleanlyWhileACheckWaits) {
    std::atomic<bool> connected{false};
    mailtest::ScriptServer server([&](mailtest::ScriptServer&, mailtest::Peer& p, int) {
        connected = true;
        p.ClosedWithin(20000);  // never greets
    });
    ASSERT_TRUE(server.Bound());
    UseServer(mailtest::ScriptServer::kAddress, "60");
    tool_ = StartTool();
    ASSERT_TRUE(WaitUntil([&] { return connected.load(); }, Ms(20000)));
    ASSERT_NE(Checker(tool_.Pid()), nullptr);
    PostMessageW(tooltest::MainWindow(tool_.Pid()), WM_CLOSE, 0, 0);
    EXPECT_EQ(tool_.Wait(Ms(15000)), DWORD{0});
    EXPECT_TRUE(WaitUntil([&] { return CountTrayIcons() == baseIcons_; }, Ms(15000)));
}

// The settings dialog as the user meets it, driven from outside the tool.
class ToolSettings : public ToolMail {
protected:
    void TearDown() override {
        ToolMail::TearDown();
        for (const char* key : {"emailadd", "Interval", "Program", "Arguments", "Sound"})
            platform::DeleteSetting(platform::kSettingsApp, "Config", key);
        platform::WriteSetting(platform::kSettingsApp, "Config", "Firstrun", "yes");
    }
    HWND Dialog() const { return FindTopWindow(mail::kSettingsDialogClass, {}, tool_.Pid()); }
    HWND Ctl(int id) const { return mailtest::DialogControl(Dialog(), id); }
    // Asked of the control itself: the text another process sees of an edit box is its first one.
    std::string Text(int id) const {
        wchar_t buf[256] = {};
        SendMessageW(Ctl(id), WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buf));
        return Narrow(buf);
    }
    void SetText(int id, const std::string& text) const {
        SendMessageW(Ctl(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Widen(text).c_str()));
    }
    void Post(int id) const { PostMessageW(Dialog(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    HWND Focus() const {
        GUITHREADINFO gi{};
        gi.cbSize = sizeof gi;
        GetGUIThreadInfo(GetWindowThreadProcessId(Dialog(), nullptr), &gi);
        return gi.hwndFocus;
    }
    // OK, then the box that tells what is wrong, answered.
    void OkRefused(const std::string& message) {
        Post(mail::kIdSettingsOk);
        auto box = WaitForMessageBox(tool_.Pid());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, message);
        EXPECT_EQ(box->title, "注意");
        EXPECT_TRUE(box->hasIcon);
        EXPECT_TRUE(AnswerMessageBox(box->hwnd, IDOK));
    }
    std::string PopupLine() const {
        HWND popup = FindTopWindow("ZentriMailChecker", {}, tool_.Pid(), true);
        return popup && FindChild(popup, "Static", "您的信箱中有 3 封新邮件") ? "3" : popup ? "other" : "";
    }
};

TEST_F(ToolSettings, FirstRunYesOpensTheDialogAndItsSettingsServeTheNextCheck) {
    mailtest::FillMaildir(L"anna", 3);
    mailtest::FillMaildir(L"bert", 1);
    platform::DeleteSetting(platform::kSettingsApp, "Config", "Firstrun");
    platform::WriteSetting(platform::kSettingsApp, "Config", "Host", mailtest::TestAddress(1));
    platform::WriteSetting(platform::kSettingsApp, "Config", "User", "bert");
    platform::WriteSetting(platform::kSettingsApp, "Config", "Passwd", "Bert-Pass2");
    platform::WriteSetting(platform::kSettingsApp, "Config", "startup", "check");
    tool_ = StartTool();

    auto question = WaitForMessageBox(tool_.Pid());
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title, "设置");
    EXPECT_EQ(question->buttons, ButtonCaptions(MB_YESNO));
    ASSERT_TRUE(AnswerMessageBox(question->hwnd, IDYES));
    ASSERT_TRUE(WaitUntil([&] { return Dialog() && IsWindowVisible(Dialog()); }, Ms(15000)));
    EXPECT_EQ(mailtest::FrontPage(Dialog()), 1);
    EXPECT_FALSE(IsWindowVisible(Ctl(mail::kIdPage1 + 1)));
    EXPECT_EQ(Text(mail::kIdInterval), "15");
    EXPECT_EQ(Text(mail::kIdTimeout), "30");
    EXPECT_EQ(Text(mail::kIdUser), "bert");
    // No wave-out device on these machines.
    EXPECT_FALSE(IsWindowEnabled(Ctl(mail::kIdSound)));
    EXPECT_FALSE(IsWindowEnabled(Ctl(mail::kIdBrowseSound)));

    // The dialog does not hold the tool: the checker starts beside it and logs in as bert.
    HWND popup = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (popup = FindTopWindow("ZentriMailChecker", {}, tool_.Pid(), true)); }, Ms(20000)));
    EXPECT_NE(FindChild(popup, "Static", "您的信箱中有 1 封新邮件"), nullptr);
    PostMessageW(popup, WM_COMMAND, mail::kCmdAceptar, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(popup); }));

    // OK with no address while page 3 shows: back to page 1, focus in the address box.
    Post(mail::kIdPageButton1 + 2);
    ASSERT_TRUE(WaitUntil([&] { return mailtest::FrontPage(Dialog()) == 3; }));
    OkRefused("您还没有输入您的电子邮件地址！");
    EXPECT_TRUE(WaitUntil([&] { return mailtest::FrontPage(Dialog()) == 1 && Focus() == Ctl(mail::kIdMailAdd); }));

    SetText(mail::kIdMailAdd, "anna@example.org");
    SetText(mail::kIdUser, "anna");
    SetText(mail::kIdPasswd, "Anna-Pass1");
    struct Case {
        int box;
        const char* text;
        const char* message;
    } refusals[] = {
        {mail::kIdInterval, "0", "输入的检查邮件时间间隔必须大于0"},
        {mail::kIdInterval, "00", "输入的检查邮件时间间隔必须大于0"},
        {mail::kIdTimeout, "0", "输入的服务器响应时间必须大于0"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.text);
        SetText(mail::kIdInterval, "15");
        SetText(mail::kIdTimeout, "30");
        Post(mail::kIdPageButton1);
        SetText(c.box, c.text);
        OkRefused(c.message);
        EXPECT_TRUE(WaitUntil([&] { return mailtest::FrontPage(Dialog()) == 2 && Focus() == Ctl(c.box); }));
    }

    // Real key presses into the interval box: letters, blanks and minus signs never arrive, a third
    // digit is refused, Backspace works.
    SetText(mail::kIdTimeout, "30");
    Post(mail::kIdPageButton1 + 1);
    ASSERT_TRUE(WaitUntil([&] { return Focus() == Ctl(mail::kIdInterval); }));
    ASSERT_TRUE(autom::ActivateForKeys(Dialog()));
    SendMessageW(Ctl(mail::kIdInterval), EM_SETSEL, 0, -1);
    TypeText(L"a -1x2 3");
    EXPECT_TRUE(WaitUntil([&] { return Text(mail::kIdInterval) == "12"; })) << Text(mail::kIdInterval);
    PressKeys({}, VK_BACK);
    EXPECT_TRUE(WaitUntil([&] { return Text(mail::kIdInterval) == "1"; })) << Text(mail::kIdInterval);

    // Cancel keeps what was there: "设置" in the checker menu opens the dialog with the old values.
    Post(mail::kIdSettingsCancel);
    ASSERT_TRUE(WaitUntil([&] { return Dialog() == nullptr; }));
    HWND checker = Checker(tool_.Pid());
    PostMessageW(checker, WM_COMMAND, mail::kCmdConfigurar, 0);
    ASSERT_TRUE(WaitUntil([&] { return Dialog() && IsWindowVisible(Dialog()); }));
    EXPECT_EQ(Text(mail::kIdUser), "bert");
    EXPECT_EQ(Text(mail::kIdInterval), "15");
    EXPECT_EQ(Text(mail::kIdMailAdd), "");
    // One dialog: asking again brings the same one forward.
    HWND first = Dialog();
    PostMessageW(checker, WM_COMMAND, mail::kCmdConfigurar, 0);
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == first; }));
    EXPECT_EQ(FindTopWindows(mail::kSettingsDialogClass, {}, tool_.Pid()).size(), 1u);

    // OK stores every key; a pasted "1a" is kept as it stands.
    SetText(mail::kIdMailAdd, "anna@example.org");
    SetText(mail::kIdUser, "anna");
    SetText(mail::kIdPasswd, "Anna-Pass1");
    SetText(mail::kIdInterval, "1a");
    Post(mail::kIdSettingsOk);
    ASSERT_TRUE(WaitUntil([&] { return Dialog() == nullptr; }));
    mailtest::ExpectStoredMail(std::string(platform::kSettingsApp),
                               {{"emailadd", "anna@example.org"},
                                {"Host", mailtest::TestAddress(1)},
                                {"User", "anna"},
                                {"Interval", "1a"},
                                {"Timeout", "30"},
                                {"Program", ""},
                                {"Arguments", ""},
                                {"Sound", "mail.wav"}},
                               "Anna-Pass1");

    // The next check logs in to Dovecot as anna, who has 3 messages.
    PostMessageW(FindChild(checker, "ZentriMailTrayIcon"), mail::kCheckerCallback, mail::kCheckerIconId,
                 WM_LBUTTONDBLCLK);
    EXPECT_TRUE(WaitUntil([&] { return PopupLine() == "3"; }, Ms(20000))) << PopupLine();
}

}  // namespace
