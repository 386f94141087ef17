// The mail checker in this process: settings, the check against Dovecot and a scripted server,
// the countdown and the menu.
#include <gtest/gtest.h>

#include <atomic>
#include <limits>

#include "automation/automation.h"
#include "automation/label_fit.h"
#include "platform/MessageLoop.h"
#include "platform/WindowClass.h"
#include "res/mail_ids.h"
#include "skin/XpButton.h"
#include "tests/mail/mail_fixture.h"

namespace {

using namespace mailtest;
using mail::ViewChecker;

const std::string kDovecot = TestAddress(1);
// Dovecot slows logins from an address after a refused one; refusals get an address of their own.
const std::string kDovecotForRefusals = TestAddress(2);
const std::string kNowhere = TestAddress(9);  // nothing listens there: connections are refused

// Loads a string resource from the test executable's own module and narrows it, so expectations
// compare with the same text the checker puts in its tips; the buffer starts zeroed, so an id that
// cannot be loaded gives an empty string, and text beyond 255 characters is cut off.
std::string Text(UINT id) {
    wchar_t buf[256] = {};
    LoadStringW(GetModuleHandleW(nullptr), id, buf, 256);
    return autom::Narrow(buf);
}

// ---- settings ----

TEST_F(Checker, SettingsDefaultsAndTheTimeoutKey) {
    // Before anything is written, the load yields the defaults checked below.
    mail::LoadMailSettings();
    // m is a reference to the shared settings object, so it sees every later LoadMailSettings
    // without being fetched again.
    const mail::MailSettingsData& m = mail::MailSettings;
    EXPECT_EQ(m.Interval, "15");
    EXPECT_EQ(m.TimeOut, "30");
    EXPECT_EQ(m.Sound, "mail.wav");
    // Joining the five strings checks with a single comparison that all of them are empty.
    EXPECT_EQ(m.Host + m.User + m.Passwd + m.Program + m.Arguments, "");
    // The stored key is spelled "Timeout" while the field is TimeOut; the reload must carry the
    // written value into that field.
    WriteMail("Timeout", "7");
    mail::LoadMailSettings();
    EXPECT_EQ(m.TimeOut, "7");
}

TEST_F(Checker, PasswordIsStoredProtected) {
    // WritePassword must store a value that is non-empty and does not contain the plain text
    // anywhere, yet loading it gives the plain password back.
    mail::WritePassword("Anna-Pass1");
    std::string stored = platform::ReadSetting(mail::MailAppName(), "Config", "Passwd");
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.find("Anna-Pass1"), std::string::npos);
    mail::LoadMailSettings();
    EXPECT_EQ(mail::MailSettings.Passwd, "Anna-Pass1");
    // A value that cannot be unprotected is the password itself, Base64-looking or not.
    for (const char* plain : {"Anna-Pass1", "abcd", "secret=="}) {
        // WriteMail stores the text unchanged, without protection, so each load here has to take
        // the fallback that keeps the value as written.
        WriteMail("Passwd", plain);
        mail::LoadMailSettings();
        EXPECT_EQ(mail::MailSettings.Passwd, plain);
    }
}

// With host, user or password missing, starting the checker asks exactly once, creates no checker
// window, and opens the settings dialog only when the answer is Yes.
TEST_F(Checker, MissingServerDataAsksAndStartsNothing) {
    struct Case {
        const char *what, *host, *user, *pass;
        int answer;
        bool dialog;  // Yes opens the settings dialog, without waiting for it
    } cases[] = {
        {"nothing stored", "", "", "", platform::kAnswerNo, false},
        {"no user", "pop.example.org", "", "pw", platform::kAnswerYes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // world_ lives for the whole test, so the recorded boxes and the scripted answer are reset
        // for each case.
        world_.boxes.clear();
        world_.answer = c.answer;
        WriteMail("Host", c.host);
        WriteMail("User", c.user);
        WriteMail("Passwd", c.pass);
        // The settings are reloaded after writing, so StartMailChecker works with this case's
        // values and not the previous case's.
        mail::LoadMailSettings();
        mail::StartMailChecker();
        ASSERT_EQ(world_.boxes.size(), 1u);
        EXPECT_EQ(world_.boxes[0].text, "您还没有设置您的邮件服务器信息，希望立即设置吗？");
        EXPECT_EQ(world_.boxes[0].title, "设置");
        EXPECT_EQ(world_.boxes[0].style, 4u);
        EXPECT_EQ(mail::CheckerWindow(), nullptr);
        // The window pointer is compared as a bool: No must leave no settings window, Yes must
        // leave one open.
        EXPECT_EQ(mail::MailSettingsWindow() != nullptr, c.dialog);
    }
}

// ---- against Dovecot ----

TEST_F(Checker, DovecotMailWaiting) {
    // The fourth UseServer argument is the time-out in seconds and the fifth is the interval that
    // the countdown is reloaded with, here 15.
    FillMaildir(L"anna", 3);
    UseServer(kDovecot, "anna", "Anna-Pass1", "5", "15");
    mail::StartMailChecker();
    // ViewChecker takes a snapshot of the checker's state; loaded must hold before any other field
    // in it means anything.
    auto v = ViewChecker();
    ASSERT_TRUE(v.loaded);
    EXPECT_TRUE(world_.boxes.empty());
    EXPECT_EQ(v.iconId, IDI_MAIL_FOUND);
    EXPECT_EQ(v.tip, "您的信箱中有 3 封新邮件");
    EXPECT_EQ(v.countLine, "您的信箱中有 3 封新邮件");
    EXPECT_FALSE(v.timeLine.empty());
    EXPECT_EQ(v.pictureId, IDI_MAIL_HAPPY);
    EXPECT_TRUE(v.popupVisible);
    EXPECT_TRUE(v.topmost);
    EXPECT_EQ(v.countdown, 15);
    // At its first show the pop-up stands in the middle of the screen.
    RECT r{};
    ASSERT_TRUE(GetWindowRect(mail::CheckerWindow(), &r));
    // The centre of the window must lie within one pixel of the screen centre; the tolerance
    // absorbs rounding when the width and height are halved.
    EXPECT_NEAR((r.left + r.right) / 2.0, GetSystemMetrics(SM_CXSCREEN) / 2.0, 1.0);
    EXPECT_NEAR((r.top + r.bottom) / 2.0, GetSystemMetrics(SM_CYSCREEN) / 2.0, 1.0);
    autom::PumpFor(autom::Ms(300));  // let the pop-up paint before the picture is taken
    autom::SaveScreenshot(mail::CheckerWindow(), autom::ArtifactPath("mail_popup.bmp"));
    // After the pop-up has painted, autom::CutLabels, measured with each control's own font, must
    // report nothing for it.
    EXPECT_EQ(autom::CutLabels(mail::CheckerWindow(), autom::OwnFontOf), std::vector<std::string>{});
    EXPECT_EQ(world_.beeps, 1);  // no wave-out device: the system beep
    EXPECT_TRUE(world_.sounds.empty());

    // With one wave-out device, the next check plays the configured file instead; beeps stays at
    // 1, so a check gives either the sound or the beep, never both.
    world_.waveDevices = 1;
    Command(mail::kCmdCheckNow);
    EXPECT_EQ(world_.sounds, std::vector<std::string>{"mail.wav"});
    EXPECT_EQ(world_.beeps, 1);
}

TEST_F(Checker, DovecotByHostName) {
    // A name is looked up while the tool's messages keep running.
    FillMaildir(L"anna", 2);
    // A host name instead of a numeric address sends the check through name resolution first.
    UseServer("localhost", "anna", "Anna-Pass1", "5", "15");
    mail::StartMailChecker();
    auto v = ViewChecker();
    EXPECT_TRUE(world_.boxes.empty());
    EXPECT_EQ(v.iconId, IDI_MAIL_FOUND);
    EXPECT_EQ(v.tip, "您的信箱中有 2 封新邮件");
}

TEST_F(Checker, DovecotEmptyMailboxIsQuietFirstThenShownFromTheMenu) {
    // Zero messages: the check at start-up leaves the pop-up hidden and makes no sound, while the
    // check from the menu shows the pop-up anyway, with the sad picture and still no message box.
    FillMaildir(L"bert", 0);
    UseServer(kDovecot, "bert", "Bert-Pass2");
    mail::StartMailChecker();
    auto v = ViewChecker();
    EXPECT_EQ(v.iconId, IDI_MAIL_EMPTY);
    EXPECT_EQ(v.tip, "您的信箱中有 0 封新邮件");
    EXPECT_FALSE(v.popupVisible);
    EXPECT_EQ(world_.beeps, 0);

    Command(mail::kCmdCheckNow);
    v = ViewChecker();
    EXPECT_TRUE(v.popupVisible);
    EXPECT_EQ(v.countLine, "您的信箱中有 0 封新邮件");
    EXPECT_EQ(v.pictureId, IDI_MAIL_SAD);
    EXPECT_TRUE(world_.boxes.empty());
}

// The check's own work is the dialogue; what it shows is posted and runs right after it, in order.
TEST_F(Checker, IconSoundAndPopupFollowTheDialogueOnceItsQueueRuns) {
    FillMaildir(L"anna", 3);
    UseServer(kDovecot, "anna", "Anna-Pass1", "5", "15");
    mail::StartMailChecker();
    ASSERT_EQ(ViewChecker().iconId, IDI_MAIL_FOUND);
    // Hiding the pop-up first means its visibility below reflects only the next check.
    Command(mail::kCmdAceptar);
    FillMaildir(L"anna", 0);
    int beeps = world_.beeps;

    // SendMessageW calls the handler directly and pumps nothing, so when it returns the posted
    // display work is still queued and the old icon and hidden pop-up remain.
    SendMessageW(mail::CheckerWindow(), WM_COMMAND, mail::kCmdCheckNow, 0);
    // The dialogue is over: the countdown is set, the pop-up's flag too; nothing shown has changed.
    EXPECT_EQ(mail::CheckerState.CheckCountdown, 15);
    // A check started from the menu sets NotifyEmpty, which is why an empty result below still
    // brings up the pop-up.
    EXPECT_TRUE(mail::CheckerState.NotifyEmpty);
    EXPECT_EQ(mail::CheckerState.IconId, IDI_MAIL_FOUND);
    EXPECT_FALSE(IsWindowVisible(mail::CheckerWindow()));

    // Pumping runs the posted work in order: icon, tip and pop-up now follow the empty result.
    platform::PumpPendingMessages();
    EXPECT_EQ(mail::CheckerState.IconId, IDI_MAIL_EMPTY);
    EXPECT_EQ(mail::CheckerState.IconTip, "您的信箱中有 0 封新邮件");
    EXPECT_TRUE(IsWindowVisible(mail::CheckerWindow()));
    EXPECT_EQ(world_.beeps, beeps);  // an empty mailbox is not announced by sound

    // Mail again: the sound comes with the icon, after the dialogue.
    Command(mail::kCmdAceptar);
    FillMaildir(L"anna", 2);
    // With mail waiting, the beep is also part of the posted work: it has not happened when
    // SendMessageW returns and comes only with the pump.
    SendMessageW(mail::CheckerWindow(), WM_COMMAND, mail::kCmdCheckNow, 0);
    EXPECT_EQ(world_.beeps, beeps);
    platform::PumpPendingMessages();
    EXPECT_EQ(world_.beeps, beeps + 1);
    auto v = ViewChecker();
    EXPECT_EQ(v.iconId, IDI_MAIL_FOUND);
    EXPECT_EQ(v.countLine, "您的信箱中有 2 封新邮件");
    EXPECT_EQ(v.pictureId, IDI_MAIL_HAPPY);
    EXPECT_TRUE(v.popupVisible);
    EXPECT_TRUE(v.topmost);
}

TEST_F(Checker, DovecotWrongPassword) {
    // A refused login gives the failed icon and the wrong-password tip and leaves the countdown at
    // 0 with NotifyEmpty cleared, so the countdown does not reload after a failure.
    UseServer(kDovecotForRefusals, "bert", "not-the-password", "10");
    mail::StartMailChecker();
    ASSERT_EQ(world_.boxes.size(), 1u);
    EXPECT_EQ(world_.boxes[0].text, "您的用户名或密码不正确");
    EXPECT_EQ(world_.boxes[0].title, "错误");
    EXPECT_EQ(world_.boxes[0].style, 48u);
    auto v = ViewChecker();
    EXPECT_EQ(v.iconId, IDI_MAIL_FAILED);
    EXPECT_EQ(v.tip, "您的电子邮件帐户密码不正确！");
    EXPECT_FALSE(v.popupVisible);
    EXPECT_EQ(v.countdown, 0);
    EXPECT_FALSE(v.notifyEmpty);
}

TEST_F(Checker, ClearPasswordIsStoredProtectedOnceRead) {
    FillMaildir(L"anna", 2);
    // By the time UseServer returns, MailSettings holds the plain password, but the stored value
    // has already been replaced by a protected one that OpenProtectedPassword turns back into it.
    UseServer(kDovecot, "anna", "Anna-Pass1");  // stored in clear, as an older installation left it
    EXPECT_EQ(mail::MailSettings.Passwd, "Anna-Pass1");
    std::string stored = platform::ReadSetting(mail::MailAppName(), "Config", "Passwd");
    EXPECT_NE(stored, "Anna-Pass1");
    EXPECT_EQ(stored.find("Anna-Pass1"), std::string::npos);
    EXPECT_EQ(mail::OpenProtectedPassword(stored), "Anna-Pass1");
    // Loading a value that is already protected must store it unchanged, not protect it a second
    // time.
    mail::LoadMailSettings();  // read back as the protected value it now is
    EXPECT_EQ(platform::ReadSetting(mail::MailAppName(), "Config", "Passwd"), stored);
    // The protected value written back must still log in.
    mail::StartMailChecker();
    EXPECT_TRUE(world_.boxes.empty());
    EXPECT_EQ(ViewChecker().tip, "您的信箱中有 2 封新邮件");
}

TEST_F(Checker, DovecotProtectedPasswordLogsIn) {
    FillMaildir(L"anna", 2);
    // The password is left empty here and then stored only through WritePassword, so the login
    // works only if the protected value opens correctly.
    UseServer(kDovecot, "anna", "");
    mail::WritePassword("Anna-Pass1");
    mail::LoadMailSettings();
    mail::StartMailChecker();
    EXPECT_TRUE(world_.boxes.empty());
    EXPECT_EQ(ViewChecker().tip, "您的信箱中有 2 封新邮件");
}

// ---- against the scripted server ----

struct ReplyCase {
    // One scripted outcome: the server's replies, the time-out in seconds, the expected message
    // box and the icon and tip the check must end with.
    const char* what;
    Replies replies;
    const char* timeOut;
    std::optional<std::string> boxText;   // nullopt: no message box
    std::optional<std::string> boxTitle;  // nullopt: the program's title
    unsigned boxStyle;
    int icon;         // 0: not one the check ends with
    std::string tip;  // "" when icon is 0
};

// Builds default replies and applies one change to them; the lambdas below capture nothing, so
// they convert to this function pointer.
Replies With(void (*change)(Replies&)) {
    Replies r;
    change(r);
    return r;
}

TEST_F(Checker, ScriptedReplies) {
    const std::string found3 = "您的信箱中有 3 封新邮件";
    // "count alone" has no blank after the 5, and "binary count" has bytes that are not digits;
    // both must end in the type-mismatch box with the icon left alone. 1099511627776 is 2^40 and
    // must appear digit for digit, so the count is not squeezed into 32 bits.
    const ReplyCase cases[] = {
        {"no greeting", With([](Replies& r) { r.greeting.clear(); }), "1", mail::kNoAnswer, mail::kNoAnswerTitle, 48,
         IDI_MAIL_FAILED, Text(IDS_MAIL_BAD_SERVER)},
        {"USER refused", With([](Replies& r) { r.user = "-ERR no such user\r\n"; }), "5", mail::kBadLogin, "错误", 48,
         IDI_MAIL_FAILED, "Quillpost: usuario POP3 inválido"},
        {"PASS refused", With([](Replies& r) { r.pass = "-ERR invalid password\r\n"; }), "5", mail::kBadLogin, "错误",
         48, IDI_MAIL_FAILED, "您的电子邮件帐户密码不正确！"},
        {"STAT refused", With([](Replies& r) { r.stat = "-ERR\r\n"; }), "5", mail::kNoAnswer, mail::kNoAnswerTitle, 48,
         IDI_MAIL_FAILED, "Quillpost: no puede ejecutar STAT"},
        {"count alone", With([](Replies& r) { r.stat = "+OK 5\r\n"; }), "5", "类型不匹配", std::nullopt, 16, 0, ""},
        {"count 12", With([](Replies& r) { r.stat = "+OK 12 4096\r\n"; }), "5", std::nullopt, std::nullopt, 0,
         IDI_MAIL_FOUND, "您的信箱中有 12 封新邮件"},
        {"count past 32 bits", With([](Replies& r) { r.stat = "+OK 1099511627776 9\r\n"; }), "5", std::nullopt,
         std::nullopt, 0, IDI_MAIL_FOUND, "您的信箱中有 1099511627776 封新邮件"},
        {"every reply byte by byte", With([](Replies& r) { r.byteByByte = true; }), "5", std::nullopt, std::nullopt, 0,
         IDI_MAIL_FOUND, found3},
        {"1 MB greeting line", With([](Replies& r) { r.greeting = "+OK " + std::string(1 << 20, 'x') + "\r\n"; }), "5",
         mail::kNoAnswer, mail::kNoAnswerTitle, 48, IDI_MAIL_FAILED, Text(IDS_MAIL_BAD_SERVER)},
        {"binary greeting", With([](Replies& r) { r.greeting = std::string("\0\xff\x01+OK\r\n", 8); }), "5",
         mail::kNoAnswer, mail::kNoAnswerTitle, 48, IDI_MAIL_FAILED, Text(IDS_MAIL_BAD_SERVER)},
        {"binary count", With([](Replies& r) { r.stat = "+OK \xfe\x01 9\r\n"; }), "5", "类型不匹配", std::nullopt, 16,
         0, ""},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's window is destroyed and the checker object reset, so each
        // StartMailChecker is a fresh load that makes its own first check.
        if (HWND w = mail::CheckerWindow()) DestroyWindow(w);
        mail::ResetCheckerObject();
        world_.boxes.clear();
        // Every connection to this server is answered with the case's replies; the server records
        // the commands it receives.
        ScriptServer server([&](ScriptServer& s, Peer& p, int) { Converse(s, p, c.replies); });
        ASSERT_TRUE(server.Bound());
        UseServer(ScriptServer::kAddress, "anna", "pw", c.timeOut);
        mail::StartMailChecker();
        if (c.boxText) {
            ASSERT_EQ(world_.boxes.size(), 1u);
            EXPECT_EQ(world_.boxes[0].text, *c.boxText);
            EXPECT_EQ(world_.boxes[0].title, c.boxTitle);
            EXPECT_EQ(world_.boxes[0].style, c.boxStyle);
        } else {
            EXPECT_TRUE(world_.boxes.empty());
        }
        auto v = ViewChecker();
        if (c.icon) {
            EXPECT_EQ(v.iconId, c.icon);
            EXPECT_EQ(v.tip, c.tip);
        } else {  // the error path leaves the icon as the add or the wait left it
            // When the check ends in an error box, the icon must be the empty one or one of the
            // four waiting frames, and the tip must not claim mail.
            EXPECT_TRUE(v.iconId == IDI_MAIL_EMPTY || (v.iconId >= IDI_MAIL_WAIT1 && v.iconId <= IDI_MAIL_WAIT4))
                << v.iconId;
            EXPECT_NE(v.tip, found3);
        }
        // Only a check that finds mail reloads the countdown, to the default interval of 15; every
        // other ending leaves it at 0.
        EXPECT_EQ(v.countdown, c.icon == IDI_MAIL_FOUND ? 15 : 0);
        auto commands = server.Commands();
        // A failure before STAT must never send STAT; "STAT refused" is left out because there
        // STAT is the command that failed.
        if (c.icon == IDI_MAIL_FAILED && std::string(c.what) != "STAT refused") {
            EXPECT_TRUE(std::find(commands.begin(), commands.end(), "STAT") == commands.end());
        }
        if (c.icon == IDI_MAIL_FOUND) {
            // A successful check sends exactly these four commands in this order, ending with
            // QUIT.
            EXPECT_EQ(commands, (std::vector<std::string>{"USER anna", "PASS pw", "STAT", "QUIT"}));
            // Announced: the pop-up with the count's line.
            EXPECT_EQ(v.countLine, c.tip);
            EXPECT_TRUE(v.popupVisible);
            EXPECT_EQ(v.pictureId, IDI_MAIL_HAPPY);
        }
    }
}

TEST_F(Checker, LineBreakInUserOrPasswordIsNeverSent) {
    // A user name with a line break is refused before anything is sent; a password with one still
    // lets USER go out but never PASS, and each case gets its own tip.
    struct Case {
        const char *user, *pass, *tip;
        std::vector<std::string> sent;
    } cases[] = {
        {"anna\r\nDELE 1", "pw", "Quillpost: usuario POP3 inválido", {}},
        {"anna", "pw\nDELE 1", "您的电子邮件帐户密码不正确！", {"USER anna"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        if (HWND w = mail::CheckerWindow()) DestroyWindow(w);
        world_.boxes.clear();
        ScriptServer server([&](ScriptServer& s, Peer& p, int) { Converse(s, p, Replies{}); });
        ASSERT_TRUE(server.Bound());
        UseServer(ScriptServer::kAddress, c.user, c.pass);
        mail::StartMailChecker();
        ASSERT_EQ(world_.boxes.size(), 1u);
        EXPECT_EQ(world_.boxes[0].text, mail::kBadLogin);
        EXPECT_EQ(ViewChecker().tip, c.tip);
        // Destroying the checker closes its connection, so the server's conversation ends and its
        // command list becomes final; the wait polls for up to three seconds.
        if (HWND w = mail::CheckerWindow()) DestroyWindow(w);  // the server sees the end of the connection
        EXPECT_TRUE(autom::WaitUntil([&] { return server.Commands() == c.sent; }, autom::Ms(3000)));
    }
}

TEST_F(Checker, RefusedConnectionEndsAsNoAnswer) {
    // The tick count wraps to 0 after 49.7 days; a wait across the wrap still lasts its time-out.
    struct Case {
        const char* name;
        uint32_t msBeforeWrap;  // 0: the clock as it is
    } cases[] = {{"plain clock", 0}, {"clock wrapping mid-wait", 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (HWND w = mail::CheckerWindow()) DestroyWindow(w);
        mail::ResetCheckerObject();
        world_.boxes.clear();
        // The shift makes the clock the check reads stand 300 ms short of 2^32, so a 1 s time-out
        // crosses the wrap after 300 ms; 0 leaves the clock as it is.
        world_.clockShift = c.msBeforeWrap ? 0u - GetTickCount() - c.msBeforeWrap : 0u;
        UseServer(kNowhere, "anna", "pw", "1");
        uint32_t start = GetTickCount();
        mail::StartMailChecker();
        // The unsigned difference stays correct even if the real tick count wraps between the two
        // reads.
        uint32_t took = GetTickCount() - start;
        // A time-out of "1" must last at least 1000 ms and end well before 5000 ms.
        EXPECT_GE(took, 1000u);
        EXPECT_LT(took, 5000u);
        ASSERT_EQ(world_.boxes.size(), 1u);
        EXPECT_EQ(world_.boxes[0].text, mail::kNoAnswer);
        EXPECT_EQ(world_.boxes[0].title, mail::kNoAnswerTitle);
        EXPECT_EQ(ViewChecker().iconId, IDI_MAIL_FAILED);
        EXPECT_EQ(ViewChecker().tip, Text(IDS_MAIL_BAD_SERVER));
    }
}

TEST_F(Checker, DroppedConnectionEndsTheWaitAtOnce) {
    // A server that sends part of a reply and then closes or resets must end the wait at once,
    // well inside the 10 s time-out.
    struct Case {
        const char* what;
        const char* partial;  // what the server sends of the reply before it goes
        bool atStat;          // mid-STAT rather than mid-greeting
        bool reset;           // a reset rather than an orderly close
        const char* boxText;
        UINT tipId;
    } cases[] = {
        {"reset mid-greeting", "+OK rea", false, true, mail::kNoAnswer, IDS_MAIL_BAD_SERVER},
        {"closed mid-greeting", "+OK rea", false, false, mail::kNoAnswer, IDS_MAIL_BAD_SERVER},
        {"reset mid-STAT", "+OK 3", true, true, mail::kNoAnswer, IDS_MAIL_BAD_STAT},
        {"closed mid-STAT", "+OK 3", true, false, mail::kNoAnswer, IDS_MAIL_BAD_STAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (HWND w = mail::CheckerWindow()) DestroyWindow(w);
        mail::ResetCheckerObject();
        world_.boxes.clear();
        ScriptServer server([&](ScriptServer& s, Peer& p, int) {
            // For the STAT cases the server plays the greeting and two +OK replies, recording USER
            // and PASS, then reads STAT before sending the partial reply.
            if (c.atStat) {
                p.Send("+OK ready\r\n");
                for (const char* answer : {"+OK\r\n", "+OK\r\n"}) {
                    auto line = p.ReadLine();
                    // No line means the client has already closed, so the script stops.
                    if (!line) return;
                    s.Record(*line);
                    p.Send(answer);
                }
                if (auto line = p.ReadLine()) s.Record(*line);
            }
            p.Send(c.partial);
            if (c.reset) p.ResetOnClose();
        });
        ASSERT_TRUE(server.Bound());
        UseServer(ScriptServer::kAddress, "anna", "pw", "10");
        uint32_t start = GetTickCount();
        mail::StartMailChecker();
        // Finishing in under a second shows that the end of the stream, not the time-out, ended
        // the wait.
        EXPECT_LT(GetTickCount() - start, 1000u);
        ASSERT_EQ(world_.boxes.size(), 1u);
        EXPECT_EQ(world_.boxes[0].text, c.boxText);
        EXPECT_EQ(world_.boxes[0].style, 48u);
        EXPECT_EQ(ViewChecker().iconId, IDI_MAIL_FAILED);
        // A drop during the greeting gives the bad-server tip; a drop during STAT gives the STAT
        // tip.
        EXPECT_EQ(ViewChecker().tip, Text(c.tipId));
        if (c.atStat) {
            EXPECT_EQ(server.Commands(), (std::vector<std::string>{"USER anna", "PASS pw", "STAT"}));
        }
    }
}

TEST_F(Checker, PopupKeysEnterAndEscape) {
    ScriptServer server([&](ScriptServer& s, Peer& p, int) { Converse(s, p, Replies{}); });
    ASSERT_TRUE(server.Bound());
    UseServer(ScriptServer::kAddress, "anna", "pw");
    mail::StartMailChecker();
    HWND popup = mail::CheckerWindow();
    // The accept button is found by its skinned button class and its caption.
    HWND aceptar = autom::FindChild(popup, skin::kXpButtonClass, "知道了");
    ASSERT_NE(aceptar, nullptr);
    // The tool's own loop, which gives the pop-up its dialog keys.
    auto pumpUntilHidden = [&] {
        return autom::WaitUntil([&] {
            platform::PumpPendingMessages();
            return !ViewChecker().popupVisible;
        });
    };
    for (WORD key : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(key);
        // The Enter round hid the pop-up, so the Escape round first brings it back with a manual
        // check.
        if (key == VK_ESCAPE) Command(mail::kCmdCheckNow);  // the pop-up again
        ASSERT_TRUE(ViewChecker().popupVisible);
        SetForegroundWindow(popup);
        platform::PumpPendingMessages();
        // Bringing the pop-up to the foreground must put focus on the accept button, so Enter and
        // Escape reach it as dialog keys.
        EXPECT_EQ(GetFocus(), aceptar);
        autom::PressKeys({}, key);
        EXPECT_TRUE(pumpUntilHidden());
        // Once hidden, the pop-up is no longer topmost.
        EXPECT_FALSE(ViewChecker().topmost);
        EXPECT_TRUE(world_.started.empty());  // "知道了", not "去收信"
    }
}

TEST_F(Checker, LateGreetingDoesNotEndTheNextWait) {
    // Manual-reset events let the server thread and the message-box hook hand control back and
    // forth: the first greeting is sent only while the first failure's box is up.
    HANDLE boxShown = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE lateSent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ScriptServer server([&](ScriptServer&, Peer& p, int n) {
        if (n == 1) {
            WaitForSingleObject(boxShown, 10000);
            p.Send("+OK late\r\n");
            SetEvent(lateSent);
        }
        p.ClosedWithin(10000);  // the second connection never greets
    });
    ASSERT_TRUE(server.Bound());
    // The hook acts only while exactly one box has been recorded, that is during the first check's
    // failure; the stale greeting arrives then, before the second check begins.
    world_.onMessage = [&] {
        if (world_.boxes.size() != 1) return;
        SetEvent(boxShown);
        WaitForSingleObject(lateSent, 10000);
        autom::PumpFor(autom::Ms(200));  // the greeting lands while the box is up
    };
    UseServer(ScriptServer::kAddress, "anna", "pw", "1");
    mail::StartMailChecker();
    ASSERT_EQ(world_.boxes.size(), 1u);

    uint32_t start = GetTickCount();
    Command(mail::kCmdCheckNow);
    // The second connection never greets, so the second check must still wait its full second and
    // fail; the late greeting from the first connection must not cut that wait short.
    EXPECT_GE(GetTickCount() - start, 1000u);
    ASSERT_EQ(world_.boxes.size(), 2u);
    EXPECT_EQ(world_.boxes[1].text, mail::kNoAnswer);
    EXPECT_EQ(ViewChecker().tip, Text(IDS_MAIL_BAD_SERVER));
    EXPECT_EQ(server.Connections(), 2);
    CloseHandle(boxShown);
    CloseHandle(lateSent);
}

// Incremented by the probe's window procedure on the thread that owns the window and read from the
// server's thread, hence atomic.
std::atomic<int> g_hotkeys{0};
LRESULT CALLBACK HotkeyProbe(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_HOTKEY) ++g_hotkeys;
    return DefWindowProcW(h, m, w, l);
}

TEST_F(Checker, WhileWaitingNoSecondCheckStartsAndHotkeysAreServed) {
    platform::RegisterWindowClass("MailTestHotkeyProbe", HotkeyProbe);
    HWND probe =
        CreateWindowW(L"MailTestHotkeyProbe", L"", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Ctrl+Alt+F9 is registered to the probe window; its WM_HOTKEY can arrive only if some loop
    // keeps dispatching messages.
    ASSERT_TRUE(RegisterHotKey(probe, 0x3A11, MOD_CONTROL | MOD_ALT, VK_F9));
    g_hotkeys = 0;

    // The test thread stores these handles and the server thread reads them, hence atomic.
    std::atomic<HWND> checker{nullptr}, icon{nullptr};
    std::atomic<bool> hotkeyDuringWait{false};
    ScriptServer server([&](ScriptServer& s, Peer& p, int n) {
        // Only the second connection is scripted by hand: after USER it posts a double click on
        // the tray icon and a timer tick and presses the hotkey, all while the checker waits for
        // the reply.
        if (n != 2) return Converse(s, p, Replies{});
        p.Send("+OK ready\r\n");
        auto user = p.ReadLine();
        if (!user) return;
        s.Record(*user);
        PostMessageW(icon, mail::kCheckerCallback, mail::kCheckerIconId, WM_LBUTTONDBLCLK);
        PostMessageW(checker, WM_TIMER, mail::kCheckTimerId, 0);
        autom::PressKeys({VK_CONTROL, VK_MENU}, VK_F9);
        // The hotkey must be handled while the check is still waiting, so the wait keeps
        // dispatching messages.
        hotkeyDuringWait = autom::WaitUntil([] { return g_hotkeys > 0; }, autom::Ms(5000));
        p.Send("+OK\r\n");
        Answer(s, p, Replies{});
    });
    ASSERT_TRUE(server.Bound());
    UseServer(ScriptServer::kAddress, "anna", "pw", "10", "1");
    mail::StartMailChecker();
    // Settings reload the countdown from the interval, 1, so the posted tick would reach 0 and
    // would start a check if one were allowed to.
    Command(mail::kCmdConfigurar);  // countdown 1: the posted tick brings it to 0
    ASSERT_EQ(ViewChecker().countdown, 1);
    checker = mail::CheckerWindow();
    icon = mail::CheckerIconWindow();
    Command(mail::kCmdCheckNow);
    EXPECT_TRUE(hotkeyDuringWait);
    // Exactly two connections: neither the double click nor the tick reaching 0 started a check
    // while one was running.
    EXPECT_EQ(server.Connections(), 2);
    EXPECT_EQ(ViewChecker().iconId, IDI_MAIL_FOUND);
    EXPECT_TRUE(world_.boxes.empty());
    UnregisterHotKey(probe, 0x3A11);
    DestroyWindow(probe);
}

TEST_F(Checker, ExitWhileWaitingLeavesNothingBehind) {
    std::atomic<HWND> checker{nullptr};
    std::atomic<int> closedSeen{0};
    ScriptServer server([&](ScriptServer& s, Peer& p, int n) {
        if (n == 2) return Converse(s, p, Replies{});
        // Connections 1 and 3: Exit arrives while the greeting is awaited.
        HWND w = checker.load();
        if (!w)
            autom::WaitUntil(
                [&] { return (w = autom::FindTopWindow(mail::kCheckerClass, {}, GetCurrentProcessId())) != nullptr; },
                autom::Ms(5000));
        PostMessageW(w, WM_COMMAND, mail::kCmdCerrar, 0);
        // Counts connections that the checker closed within five seconds of being told to exit.
        if (p.ClosedWithin(5000)) ++closedSeen;
    });
    ASSERT_TRUE(server.Bound());
    UseServer(ScriptServer::kAddress, "anna", "pw", "10");
    // Tray icons are counted before the load, so the checker's own icon can be seen appearing and
    // disappearing.
    int baseIcons = autom::CountTrayIcons();

    mail::StartMailChecker();  // Exit during the load's own check
    EXPECT_EQ(mail::CheckerWindow(), nullptr);
    mail::StartMailChecker();  // a new load, whose check completes
    ASSERT_NE(mail::CheckerWindow(), nullptr);
    EXPECT_TRUE(autom::WaitUntil([&] { return autom::CountTrayIcons() == baseIcons + 1; }));
    checker = mail::CheckerWindow();
    Command(mail::kCmdCheckNow);  // Exit during a check from the menu
    EXPECT_EQ(mail::CheckerWindow(), nullptr);
    // The server's thread sees the close a moment after the check has let go.
    EXPECT_TRUE(autom::WaitUntil([&] { return closedSeen == 2; }, autom::Ms(6000))) << closedSeen;
    EXPECT_TRUE(world_.boxes.empty());
    EXPECT_TRUE(autom::WaitUntil([&] { return autom::CountTrayIcons() == baseIcons; }));
}

// A second start reuses the loaded checker: same window, no new connection, and only one top-level
// window of the checker class in this process.
TEST_F(Checker, StartTwiceLoadsOnce) {
    ScriptServer server([&](ScriptServer& s, Peer& p, int) { Converse(s, p, Replies{}); });
    ASSERT_TRUE(server.Bound());
    UseServer(ScriptServer::kAddress, "anna", "pw");
    mail::StartMailChecker();
    HWND first = mail::CheckerWindow();
    mail::StartMailChecker();
    EXPECT_EQ(mail::CheckerWindow(), first);
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(autom::FindTopWindows("ZentriMailChecker", {}, GetCurrentProcessId()).size(), 1u);
}

// ---- countdown and menu ----

TEST_F(Checker, FailedCheckLeavesTheCountdownToRunDownAndStop) {
    // With a time-out of "0" and nobody listening, the check fails and leaves the countdown at 0.
    UseServer(kNowhere, "anna", "pw", "0");
    mail::StartMailChecker();
    ASSERT_EQ(world_.boxes.size(), 1u);
    HWND w = mail::CheckerWindow();
    // From 0, 32768 ticks bring the countdown to -32768, the int16_t minimum; the five further
    // ticks check that it stays there instead of wrapping to positive values and reaching 0 again.
    for (int i = 0; i < 32768 + 5; ++i) SendMessageW(w, WM_TIMER, mail::kCheckTimerId, 0);
    EXPECT_EQ(ViewChecker().countdown, std::numeric_limits<int16_t>::min());
    EXPECT_EQ(world_.boxes.size(), 1u);  // no tick reached 0 again: no check
}

TEST_F(Checker, CountdownStartsAQuietCheckAtZero) {
    ScriptServer server(
        [&](ScriptServer& s, Peer& p, int) { Converse(s, p, With([](Replies& r) { r.stat = "+OK 0 0\r\n"; })); });
    ASSERT_TRUE(server.Bound());
    UseServer(ScriptServer::kAddress, "anna", "pw", "5", "2");
    mail::StartMailChecker();
    // The manual check reloads the countdown to 2; the first tick leaves 1, and only the second
    // reaches 0 and opens connection 3.
    Command(mail::kCmdCheckNow);  // completed before: an empty mailbox now shows the pop-up
    ASSERT_TRUE(ViewChecker().popupVisible);
    Command(mail::kCmdAceptar);
    EXPECT_FALSE(ViewChecker().popupVisible);
    EXPECT_FALSE(ViewChecker().topmost);
    HWND w = mail::CheckerWindow();
    SendMessageW(w, WM_TIMER, mail::kCheckTimerId, 0);
    EXPECT_EQ(server.Connections(), 2);
    SendMessageW(w, WM_TIMER, mail::kCheckTimerId, 0);
    EXPECT_EQ(server.Connections(), 3);
    EXPECT_FALSE(ViewChecker().popupVisible);  // the countdown's check is quiet when empty
    // After the countdown's check the countdown is back at the interval.
    EXPECT_EQ(ViewChecker().countdown, 2);
}

TEST_F(Checker, AutoCheckSwitchAndThePopupRestartingTheTick) {
    ScriptServer server([&](ScriptServer& s, Peer& p, int) { Converse(s, p, Replies{}); });
    ASSERT_TRUE(server.Bound());
    UseServer(ScriptServer::kAddress, "anna", "pw");
    mail::StartMailChecker();
    auto v = ViewChecker();
    EXPECT_TRUE(v.autoChecks);
    EXPECT_TRUE(v.timerRunning);
    // Each toggle flips automatic checks; turning them off stops the timer and turning them back
    // on starts it again.
    Command(mail::kCmdHabilitado);
    v = ViewChecker();
    EXPECT_FALSE(v.autoChecks);
    EXPECT_FALSE(v.timerRunning);
    Command(mail::kCmdHabilitado);
    EXPECT_TRUE(ViewChecker().timerRunning);
    Command(mail::kCmdHabilitado);
    // With automatic checks off, a manual check that finds mail shows the pop-up, which restarts
    // the timer without turning automatic checks back on.
    Command(mail::kCmdCheckNow);  // mail waits: the pop-up turns the tick back on
    v = ViewChecker();
    EXPECT_TRUE(v.popupVisible);
    EXPECT_TRUE(v.timerRunning);
    EXPECT_FALSE(v.autoChecks);
}

TEST_F(Checker, StartWithTheToolItem) {
    ScriptServer server([&](ScriptServer& s, Peer& p, int) { Converse(s, p, Replies{}); });
    ASSERT_TRUE(server.Bound());
    UseServer(ScriptServer::kAddress, "anna", "pw");
    // A "check" value under the tool's own settings marks the start-up item; toggling it off
    // removes the key, so a read with a default returns that default, and toggling it on writes
    // "check" again.
    platform::WriteSetting(platform::kSettingsApp, "Config", "startup", "check");
    mail::StartMailChecker();
    EXPECT_TRUE(ViewChecker().startupChecked);
    Command(mail::kCmdStartww);
    EXPECT_FALSE(ViewChecker().startupChecked);
    EXPECT_EQ(platform::ReadSetting(platform::kSettingsApp, "Config", "startup", "missing"), "missing");
    Command(mail::kCmdStartww);
    EXPECT_TRUE(ViewChecker().startupChecked);
    EXPECT_EQ(platform::ReadSetting(platform::kSettingsApp, "Config", "startup"), "check");
}

TEST_F(Checker, MailProgramAndTheSettingsCommand) {
    ScriptServer server([&](ScriptServer& s, Peer& p, int) { Converse(s, p, Replies{}); });
    ASSERT_TRUE(server.Bound());
    UseServer(ScriptServer::kAddress, "anna", "pw", "5", "7");
    mail::StartMailChecker();
    ASSERT_TRUE(ViewChecker().popupVisible);
    world_.boxes.clear();

    // With no program set, the command starts nothing and shows no box.
    mail::MailSettings.Program = "";
    Command(mail::kCmdExecuteMail);
    EXPECT_TRUE(world_.started.empty());
    EXPECT_TRUE(world_.boxes.empty());

    // The command line is the program, a blank and the arguments, so empty arguments still leave a
    // trailing blank.
    mail::MailSettings.Program = "C:\\Mail\\mail.exe";
    mail::MailSettings.Arguments = "";
    Command(mail::kCmdExecuteMail);
    EXPECT_EQ(world_.started, std::vector<std::string>{"C:\\Mail\\mail.exe "});
    EXPECT_EQ(world_.startShow, SW_SHOWNORMAL);
    EXPECT_TRUE(world_.boxes.empty());

    // The start now fails: "去收信" must report it in a box and still hide the pop-up.
    world_.startWorks = false;
    mail::MailSettings.Arguments = "-check";
    Command(mail::kCmdOpenEmail);  // "去收信": tells of the failure and still hides the pop-up
    EXPECT_EQ(world_.started.back(), "C:\\Mail\\mail.exe -check");
    ASSERT_EQ(world_.boxes.size(), 1u);
    EXPECT_EQ(world_.boxes[0].text, mail::kMailProgramFailed);
    EXPECT_EQ(world_.boxes[0].title, "注意");
    EXPECT_EQ(world_.boxes[0].style, 48u);
    EXPECT_FALSE(ViewChecker().popupVisible);

    // The settings command reloads the countdown from the Interval in memory, so 9 shows up
    // without any settings being read.
    mail::MailSettings.Interval = "9";
    Command(mail::kCmdConfigurar);
    EXPECT_EQ(ViewChecker().countdown, 9);
}

}  // namespace
