// The mail checker's window. It stays hidden except as the new-mail pop-up.
#include "mail/MailChecker.h"

#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "mail/CheckerIcon.h"
#include "mail/MailSettingsDialog.h"
#include "mail/MailSettings.h"
#include "mail/MailText.h"
#include "mail/Pop3Dialogue.h"
#include "mail/Pop3Link.h"
#include "mail/ReplyWait.h"
#include "platform/Controls.h"
#include "platform/MessageLoop.h"
#include "platform/ModalWindow.h"
#include "platform/SettingsKeys.h"
#include "platform/Twips.h"
#include "platform/UniqueHandle.h"
#include "platform/Utf.h"
#include "platform/WindowClass.h"
#include "platform/WindowState.h"
#include "platform/World.h"
#include "res/ids.h"
#include "res/mail_ids.h"
#include "skin/SkinForm.h"
#include "skin/XpButton.h"

namespace mail {
namespace {

constexpr const char* kClass = kCheckerClass;
constexpr const char* kIconClass = "ZentriMailTrayIcon";
constexpr int kClientWidth = 4800 / platform::kTwipsPerPixel;
constexpr int kClientHeight = 2550 / platform::kTwipsPerPixel;
constexpr COLORREF kBackground = RGB(250, 250, 250);
constexpr const char* kTypeMismatch = "类型不匹配";

// What a completed check shows: the pop-up's lines and picture, the icon, the sound and the
// pop-up itself. It is posted to run right after the dialogue, so that a check costs its four
// commands and the user sees the same things in the same order a moment later.
struct Announcement {
    std::string countLine, timeLine;
    int pictureId = 0;
    int iconId = 0;
    bool sound = false;
    bool popup = false;
};
constexpr UINT kMsgAnnounce = WM_APP + 1;

struct FrmMain {
    HWND hwnd = nullptr;
    HWND trayIcon = nullptr;  // `TrayIcon`
    HWND lblCount = nullptr;  // lblMsg(0)
    HWND lblTime = nullptr;   // lblMsg(1)
    HWND imgNewMail = nullptr;
    platform::UniqueHmenu menu;
    HWND aceptar = nullptr;  // cmdAceptar
    platform::UniqueHfont font, bigFont;
    Pop3Link wsock;
    int pictureId = 0;
    bool iconUp = false;
    bool timerRunning = false;
    bool checking = false;
    bool shownOnce = false;
    // The window can go while a handler of it waits (a check, a message box); the state is freed
    // only when no handler is running any more.
    int busy = 0;
    bool gone = false;
    bool ownedByWindow = false;  // until the creation succeeded, OpenCheckerWindow frees it
    bool quitSeen = false;
    std::optional<Announcement> announcement;  // posted, not yet shown
};

// Keeps the state alive across a handler that may let messages run.
class Hold {
public:
    explicit Hold(FrmMain& f) : f_(f) { ++f_.busy; }
    ~Hold() {
        if (--f_.busy == 0 && f_.gone && f_.ownedByWindow) delete &f_;
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    FrmMain& f_;
};

FrmMain* State(HWND hwnd) { return platform::StateOf<FrmMain>(hwnd); }

bool Abandoned(const FrmMain& f) { return f.gone || f.quitSeen; }

std::string LoadText(UINT id) {
    const wchar_t* p = nullptr;
    int n = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&p), 0);
    return n > 0 && p ? platform::Narrow(std::wstring_view(p, static_cast<size_t>(n))) : std::string();
}

void ChangeIcon(FrmMain& f, int iconId, const std::string& tip) {
    if (!Abandoned(f)) ChangeTrayIcon(f.trayIcon, iconId, tip);
}

void SetTimerRunning(FrmMain& f, bool on) {
    KillTimer(f.hwnd, kCheckTimerId);
    f.timerRunning = on && SetTimer(f.hwnd, kCheckTimerId, kCheckTimerMs, nullptr) != 0;
}

bool MenuChecked(const FrmMain& f, UINT id) { return (GetMenuState(f.menu.get(), id, MF_BYCOMMAND) & MF_CHECKED) != 0; }

void SetMenuCheck(FrmMain& f, UINT id, bool on) {
    CheckMenuItem(f.menu.get(), id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void SetMenuCaptions(FrmMain& f) {
    HMENU m = CreatePopupMenu();
    f.menu.reset(m);
    struct Item {
        UINT id;
        const char* caption;  // nullptr: separator
    } items[] = {
        {kCmdCheckNow, "检测邮箱"},
        {kCmdExecuteMail, "运行电子邮件程序"},
        {0, nullptr},
        {kCmdConfigurar, "设置"},
        {kCmdStartww, "随Zentri一起运行"},
        {kCmdHabilitado, "允许检测"},
        {0, nullptr},
        {kCmdCerrar, "退出"},
    };
    for (const Item& i : items) {
        if (i.caption)
            AppendMenuW(m, MF_STRING, i.id, platform::Widen(i.caption).c_str());
        else
            AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
    }
    SetMenuCheck(f, kCmdHabilitado, true);
}

void LoadStartupMenuState(FrmMain& f) {
    SetMenuCheck(f, kCmdStartww, platform::ReadSetting(platform::keys::kStartup) == "check");
}

// Runs what waits in the queue. False when the wait has to end: the window went or the tool is ending.
bool Pump(FrmMain& f) {
    if (!platform::PumpPendingMessages()) f.quitSeen = true;
    return !Abandoned(f);
}

void ErrorPath(FrmMain& f, const std::string& description) {
    platform::MsgBox(description, MB_OK | MB_ICONERROR);
    f.wsock.Close();
}

void FailureEnding(FrmMain& f, const Pop3Step& step) {
    const char *text = step.failText, *title = step.failTitle;
    UINT tipId = static_cast<UINT>(step.failTipId);
    platform::MsgBox(text, MB_OK | MB_ICONEXCLAMATION, title);
    ChangeIcon(f, IDI_MAIL_FAILED, LoadText(tipId));
    f.wsock.Close();
}

std::string GeneralDate() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t date[80] = {}, time[80] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, 80);
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &now, nullptr, time, 80);
    return platform::Narrow(date) + " " + platform::Narrow(time);
}

void SetPicture(FrmMain& f, int id) {
    f.pictureId = id;
    SendMessageW(f.imgNewMail, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconRes(id, 32)), 0);
}

void ShowPopup(FrmMain& f) {
    // A full minute from now to the next tick, even with the automatic checks switched off.
    SetTimerRunning(f, true);
    if (!f.shownOnce) {
        f.shownOnce = true;
        RECT r;
        GetWindowRect(f.hwnd, &r);
        int w = r.right - r.left, h = r.bottom - r.top;
        SetWindowPos(f.hwnd, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2,
                     0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Shown and put on top in one step: each is a round trip to the display under Wine.
    SetWindowPos(f.hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    // "知道了" takes the keys: Enter presses it, Esc does the same through the dialog keys.
    SetFocus(f.aceptar);
}

// The waiting pictures go round from where the last wait left them.
void TurnWaitIcon(FrmMain& f, const std::string& tip) {
    if (CheckerState.IconFrame == 0) CheckerState.IconFrame = IDI_MAIL_WAIT1;
    ChangeIcon(f, CheckerState.IconFrame, tip);
    CheckerState.IconFrame = static_cast<int16_t>(CheckerState.IconFrame + 10);
    if (CheckerState.IconFrame > IDI_MAIL_WAIT4) CheckerState.IconFrame = IDI_MAIL_WAIT1;
}

void SetPopupLines(FrmMain& f, const Announcement& a) {
    SetWindowTextW(f.lblCount, platform::Widen(a.countLine).c_str());
    SetWindowTextW(f.lblTime, platform::Widen(a.timeLine).c_str());
}

// The end of a completed check, in its order: the pop-up's lines and picture, the icon with the
// count line as its tip, the sound when mail waits, the pop-up.
void Announce(FrmMain& f) {
    if (!f.announcement || Abandoned(f)) return;
    Announcement a = std::move(*f.announcement);
    f.announcement.reset();
    SetPopupLines(f, a);
    SetPicture(f, a.pictureId);
    ChangeIcon(f, a.iconId, a.countLine);
    if (a.sound) {
        if (HasSoundDevice())
            PlayMailSound();
        else
            platform::World().Beep();
    }
    if (a.popup) ShowPopup(f);
}

// One POP3 dialogue, from connect to one of its three ends.
void Check(FrmMain& f) {
    std::string error;
    if (!f.wsock.Open(MailSettings.Host, kPop3Port, error)) {
        ErrorPath(f, error);
        return;
    }
    const WaitHooks hooks{[&f] { return Pump(f); },
                          [&f, tip = LoadText(IDS_MAIL_WAITING)] { TurnWaitIcon(f, tip); }};
    Pop3Dialogue dialogue(MailSettings.User, MailSettings.Passwd);
    std::string reply;
    Pop3Dialogue::Answer next{};
    for (;;) {
        Wait w = WaitFor(f.wsock, LeadingNumber(MailSettings.TimeOut), reply, hooks);
        if (w == Wait::Abandoned) return;
        dialogue.SetLogin(MailSettings.User, MailSettings.Passwd);  // a save while the check waited counts
        next = dialogue.Next(w == Wait::Reply ? std::optional<std::string_view>(reply) : std::nullopt);
        if (next.kind == Pop3Dialogue::Answer::Failed) {
            FailureEnding(f, Pop3StepAt(next.step));
            return;
        }
        if (next.kind == Pop3Dialogue::Answer::Done) break;
        if (!f.wsock.Send(next.text, error)) {
            ErrorPath(f, error);
            return;
        }
    }

    if (!next.countText) {
        ErrorPath(f, kTypeMismatch);
        return;
    }
    Announcement a;
    a.countLine = CountLine(*next.countText);
    a.timeLine = GeneralDate();
    if (!next.count) {
        SetPopupLines(f, a);  // the error path finds the two lines set
        ErrorPath(f, kTypeMismatch);
        return;
    }
    const double count = *next.count;
    a.pictureId = count > 0 ? IDI_MAIL_HAPPY : IDI_MAIL_SAD;
    a.iconId = count > 0 ? IDI_MAIL_FOUND : IDI_MAIL_EMPTY;
    a.sound = count > 0;
    // The answer to QUIT is not awaited, so a refused send changes nothing either.
    f.wsock.Send(Pop3Dialogue::kQuit, error);
    f.wsock.Close();
    CheckerState.CheckCountdown = WholeMinutes(MailSettings.Interval);
    a.popup = count > 0 || CheckerState.NotifyEmpty;
    CheckerState.NotifyEmpty = true;
    f.announcement = std::move(a);
    if (!PostMessageW(f.hwnd, kMsgAnnounce, 0, 0)) Announce(f);  // a full queue: shown at once
}

void mnuOptionsCheckNow_Click(FrmMain& f) {
    if (f.checking || Abandoned(f)) return;
    Announce(f);  // what the last check left to show comes first
    f.checking = true;
    Check(f);
    f.checking = false;
    if (f.gone) f.wsock.Close();
}

void tmrCheck_Timer(FrmMain& f) {
    if (CheckerState.CheckCountdown != std::numeric_limits<int16_t>::min()) --CheckerState.CheckCountdown;
    if (CheckerState.CheckCountdown == 0) {
        CheckerState.NotifyEmpty = false;
        mnuOptionsCheckNow_Click(f);
    }
}

void mnuOptionsExecutemail_Click(FrmMain&) {
    if (MailSettings.Program.empty()) return;
    HCURSOR before = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    bool started = platform::World().StartProcess(MailSettings.Program + " " + MailSettings.Arguments, SW_SHOWNORMAL);
    SetCursor(before ? before : LoadCursorW(nullptr, IDC_ARROW));
    if (!started) platform::MsgBox(kMailProgramFailed, MB_OK | MB_ICONEXCLAMATION, "注意");
}

void mnuOptionsConfigurar_Click(FrmMain&) {
    ShowMailSettings();
    // The dialog does not wait: a new interval counts from the next completed check.
    CheckerState.CheckCountdown = WholeMinutes(MailSettings.Interval);
}

void startww_Click(FrmMain& f) {
    if (!MenuChecked(f, kCmdStartww)) {
        // The tick shows what the store holds.
        if (!platform::WriteSetting(platform::keys::kStartup, "check")) {
            platform::TellNotSaved(f.hwnd);
            return;
        }
        SetMenuCheck(f, kCmdStartww, true);
    } else {
        platform::DeleteSetting(platform::keys::kStartup);
        SetMenuCheck(f, kCmdStartww, false);
    }
}

void mnuOptionsHabilitado_Click(FrmMain& f) {
    bool on = !MenuChecked(f, kCmdHabilitado);
    SetMenuCheck(f, kCmdHabilitado, on);
    SetTimerRunning(f, on);
}

void cmdAceptar_Click(FrmMain& f) {
    SetWindowPos(f.hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(f.hwnd, SW_HIDE);
}

void cmdOpenEmail_Click(FrmMain& f) {
    mnuOptionsExecutemail_Click(f);
    if (Abandoned(f)) return;
    cmdAceptar_Click(f);
}

void TrayIcon_MouseMove(FrmMain& f, LPARAM mouse) {
    if (mouse == WM_LBUTTONDBLCLK) {
        mnuOptionsCheckNow_Click(f);
    } else if (mouse == WM_RBUTTONDOWN) {
        POINT pt;
        GetCursorPos(&pt);
        SetForegroundWindow(f.hwnd);
        TrackPopupMenu(f.menu.get(), TPM_RIGHTBUTTON, pt.x, pt.y, 0, f.hwnd, nullptr);
        PostMessageW(f.hwnd, WM_NULL, 0, 0);
    }
}

void OnCommand(FrmMain& f, UINT id) {
    switch (id) {
        case kCmdCheckNow:
            mnuOptionsCheckNow_Click(f);
            break;
        case kCmdExecuteMail:
            mnuOptionsExecutemail_Click(f);
            break;
        case kCmdConfigurar:
            mnuOptionsConfigurar_Click(f);
            break;
        case kCmdStartww:
            startww_Click(f);
            break;
        case kCmdHabilitado:
            mnuOptionsHabilitado_Click(f);
            break;
        case kCmdCerrar:
            DestroyWindow(f.hwnd);
            break;
        case kCmdAceptar:
            cmdAceptar_Click(f);
            break;
        case kCmdOpenEmail:
            cmdOpenEmail_Click(f);
            break;
        // The dialog keys: Enter presses the button that has the focus, Esc closes the pop-up.
        case IDOK:
            if (GetFocus() == GetDlgItem(f.hwnd, kCmdOpenEmail))
                cmdOpenEmail_Click(f);
            else
                cmdAceptar_Click(f);
            break;
        case IDCANCEL:
            cmdAceptar_Click(f);
            break;
    }
}

void Form_Create(FrmMain& f) {
    f.font = platform::SimSunFont(-12, FW_NORMAL, DEFAULT_CHARSET);
    f.bigFont = platform::SimSunFont(-16, FW_BOLD, DEFAULT_CHARSET);
    f.trayIcon = CreateWindowExW(0, platform::Widen(kIconClass).c_str(), L"", WS_CHILD, 0, 0, 0, 0, f.hwnd, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    f.lblTime = skin::CreateControl(f.hwnd, "STATIC", "", SS_CENTER, 0, {1560, 240, 2415, 375}, f.font.get());
    f.imgNewMail = skin::CreateControl(f.hwnd, "STATIC", "", SS_ICON, 0, {360, 840, 555, 555}, f.font.get());
    f.lblCount = skin::CreateControl(f.hwnd, "STATIC", "", SS_CENTER, 0, {960, 840, 3645, 840}, f.bigFont.get());
    skin::XpButton aceptar = skin::XpButton::Create(f.hwnd, kCmdAceptar, "知道了", {1080, 1800, 1215, 375});
    aceptar.SetFont(f.font.get());
    f.aceptar = aceptar.Hwnd();
    skin::XpButton::Create(f.hwnd, kCmdOpenEmail, "去收信", {2520, 1800, 1215, 375}).SetFont(f.font.get());
    platform::TakeDialogKeys(f.hwnd);  // Enter, Esc and Tab on the pop-up
    SetTimerRunning(f, true);
}

void Form_Load(FrmMain& f) {
    SetMenuCaptions(f);
    LoadMailSettings();
    f.iconUp = AddTrayIcon(f.trayIcon, IDI_MAIL_EMPTY, kIconTipLoaded);
    if (!f.iconUp) {  // what the icon shows, had the shell taken it
        CheckerState.IconId = IDI_MAIL_EMPTY;
        CheckerState.IconTip = kIconTipLoaded;
    }
    mnuOptionsCheckNow_Click(f);
    if (Abandoned(f)) return;
    LoadStartupMenuState(f);
    HICON icon = LoadIconRes(IDI_TOOL, 32);
    SendMessageW(f.hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(f.hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(LoadIconRes(IDI_TOOL, 16)));
    SetWindowPos(f.hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Form_Unload(FrmMain& f) {
    DeleteTrayIcon(f.trayIcon);
    f.iconUp = false;
    f.wsock.Close();
    KillTimer(f.hwnd, kCheckTimerId);
    f.timerRunning = false;
}

LRESULT CALLBACK TrayIconProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kCheckerCallback) {
        if (FrmMain* f = State(GetParent(hwnd)); f && !f->gone) {
            Hold hold(*f);
            TrayIcon_MouseMove(*f, lp);
        }
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    FrmMain* f = platform::WindowState<FrmMain>(hwnd, msg, lp);
    if (!f) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        f->gone = true;
        f->hwnd = nullptr;
        if (f->busy == 0)
            platform::EndWindowState(hwnd, f);
        else
            platform::DetachWindowState(hwnd);  // the last Hold frees it
        return 0;
    }
    Hold hold(*f);
    switch (msg) {
        case WM_CREATE:
            Form_Create(*f);
            return 0;
        case WM_COMMAND:
            OnCommand(*f, LOWORD(wp));
            return 0;
        case WM_TIMER:
            if (wp == kCheckTimerId) tmrCheck_Timer(*f);
            return 0;
        case kMsgAnnounce:
            Announce(*f);
            return 0;
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wp);
            SetBkColor(dc, kBackground);
            return static_cast<LRESULT>(GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND));
        }
        case WM_SETFOCUS:  // the pop-up's keys go to "知道了"
            SetFocus(f->aceptar);
            return 0;
        case WM_CLOSE:  // the pop-up's close box does what "知道了" does
            cmdAceptar_Click(*f);
            return 0;
        case WM_DESTROY:
            Form_Unload(*f);
            return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void RegisterClasses() {
    platform::RegisterWindowClass(kClass, WndProc, {.backgroundColour = kBackground});
    platform::RegisterWindowClass(kIconClass, TrayIconProc, {.arrowCursor = false});
}

}  // namespace

HWND CheckerWindow() { return platform::FindThreadWindow(kClass); }

namespace {
FrmMain* Loaded() {
    HWND w = CheckerWindow();
    return w ? State(w) : nullptr;
}
}  // namespace

HWND CheckerIconWindow() {
    FrmMain* f = Loaded();
    return f ? f->trayIcon : nullptr;
}

bool OpenCheckerWindow() {
    if (CheckerWindow()) return true;
    RegisterClasses();
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const DWORD exStyle = WS_EX_TOOLWINDOW;
    RECT r{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    FrmMain* state = platform::CreateWithState(std::make_unique<FrmMain>(), [&](FrmMain* s) {
        return CreateWindowExW(exStyle, platform::Widen(kClass).c_str(), platform::Widen(kCheckerCaption).c_str(),
                               style, 0, 0, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                               GetModuleHandleW(nullptr), s);
    });
    if (!state) return false;
    Hold hold(*state);
    Form_Load(*state);
    return !Abandoned(*state);
}

void AddCheckerIconAgain() {
    FrmMain* f = Loaded();
    if (!f || f->iconUp) return;
    f->iconUp = AddTrayIcon(f->trayIcon, IDI_MAIL_EMPTY, kIconTipStarted);
}

void ResetCheckerObject() {
    if (!CheckerWindow()) CheckerState = CheckerRecords{};
}

CheckerView ViewChecker() {
    if (FrmMain* f = Loaded()) Announce(*f);
    CheckerView v;
    v.iconId = CheckerState.IconId;
    v.tip = CheckerState.IconTip;
    v.countdown = CheckerState.CheckCountdown;
    v.notifyEmpty = CheckerState.NotifyEmpty;
    FrmMain* f = Loaded();
    if (!f) return v;
    v.loaded = true;
    v.checking = f->checking;
    v.popupVisible = IsWindowVisible(f->hwnd) != FALSE;
    v.topmost = (GetWindowLongPtrW(f->hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    v.countLine = platform::WindowTextUtf8(f->lblCount);
    v.timeLine = platform::WindowTextUtf8(f->lblTime);
    v.pictureId = f->pictureId;
    v.timerRunning = f->timerRunning;
    v.autoChecks = MenuChecked(*f, kCmdHabilitado);
    v.startupChecked = MenuChecked(*f, kCmdStartww);
    return v;
}

}  // namespace mail
