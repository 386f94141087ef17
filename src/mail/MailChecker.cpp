// The mail checker's window. It stays hidden except as the new-mail pop-up.
#include "mail/MailChecker.h"

#include <shellapi.h>
#include <winsock2.h>

#include <cwchar>
#include <limits>
#include <string_view>

#include "platform/MessageLoop.h"
#include "mail/MailText.h"
#include "mail/MailSettings.h"
#include "mail/Pop3Link.h"
#include "platform/World.h"
#include "platform/Settings.h"
#include "platform/UniqueHandle.h"
#include "platform/Utf.h"
#include "platform/WindowState.h"
#include "res/ids.h"
#include "res/mail_ids.h"
#include "skin/XpButton.h"

namespace mail {
namespace {

constexpr const char* kClass = "ZentriMailChecker";
constexpr const char* kIconClass = "ZentriMailTrayIcon";
constexpr int kTwipsPerPixel = 15;
constexpr int kClientWidth = 4800 / kTwipsPerPixel;
constexpr int kClientHeight = 2550 / kTwipsPerPixel;
constexpr COLORREF kBackground = RGB(250, 250, 250);
constexpr DWORD kStepMs = 200;
constexpr const char* kTypeMismatch = "类型不匹配";

// What belongs to the checker as a whole and outlives an unload: a new load goes on from here.
struct FormObject {
    int16_t CheckCountdown = 0;
    bool NotifyEmpty = false;
    int16_t IconFrame = 0;
    NOTIFYICONDATAW record{};
    int shownIcon = 0;
    std::string shownTip;
};
FormObject g_form;
HWND g_checker = nullptr;

// Winsock for as long as a checker window lives.
class WsaSession {
public:
    WsaSession() {
        WSADATA d;
        ok_ = WSAStartup(MAKEWORD(2, 2), &d) == 0;
    }
    ~WsaSession() {
        if (ok_) WSACleanup();
    }
    WsaSession(const WsaSession&) = delete;
    WsaSession& operator=(const WsaSession&) = delete;

private:
    bool ok_ = false;
};

struct FrmMain {
    HWND hwnd = nullptr;
    HWND trayIcon = nullptr;  // `TrayIcon`
    HWND lblCount = nullptr;  // lblMsg(0)
    HWND lblTime = nullptr;   // lblMsg(1)
    HWND imgNewMail = nullptr;
    platform::UniqueHmenu menu;
    platform::UniqueHfont font, bigFont;
    WsaSession wsa;  // before the link: the link's socket goes first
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
    bool quitSeen = false;
};

// Keeps the state alive across a handler that may let messages run.
class Hold {
public:
    explicit Hold(FrmMain& f) : f_(f) { ++f_.busy; }
    ~Hold() {
        if (--f_.busy == 0 && f_.gone) delete &f_;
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

HICON LoadIconRes(int id, int size) {
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_SHARED));
}

HICON TrayPicture(int id) { return LoadIconRes(id, GetSystemMetrics(SM_CXSMICON)); }

void SetRecordTip(const std::string& tip) {
    std::wstring w = platform::Widen(tip);
    size_t room = sizeof g_form.record.szTip / sizeof(wchar_t) - 1;
    if (w.size() > room) w.resize(room);
    wcscpy(g_form.record.szTip, w.c_str());
}

void FillRecord(FrmMain& f, int iconId, const std::string& tip) {
    NOTIFYICONDATAW& r = g_form.record;
    r = NOTIFYICONDATAW{};
    r.cbSize = NOTIFYICONDATAW_V1_SIZE;
    r.hWnd = f.trayIcon;
    r.uID = kCheckerIconId;
    r.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    r.uCallbackMessage = kCheckerCallback;
    r.hIcon = TrayPicture(iconId);
    SetRecordTip(tip);
}

void AddTrayIcon(FrmMain& f) {
    FillRecord(f, IDI_MAIL_EMPTY, kIconTipLoaded);
    f.iconUp = Shell_NotifyIconW(NIM_ADD, &g_form.record) != FALSE;
    g_form.shownIcon = IDI_MAIL_EMPTY;
    g_form.shownTip = kIconTipLoaded;
}

void ChangeTrayIcon(FrmMain& f, int iconId, const std::string& tip) {
    if (Abandoned(f)) return;
    SetRecordTip(tip);
    g_form.record.hIcon = TrayPicture(iconId);
    Shell_NotifyIconW(NIM_MODIFY, &g_form.record);
    g_form.shownIcon = iconId;
    g_form.shownTip = tip;
}

void SetTimerRunning(FrmMain& f, bool on) {
    KillTimer(f.hwnd, kCheckTimerId);
    f.timerRunning = on && SetTimer(f.hwnd, kCheckTimerId, kCheckTimerMs, nullptr) != 0;
}

bool MenuChecked(const FrmMain& f, UINT id) {
    return (GetMenuState(f.menu.get(), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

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
        {kCmdCheckNow, "检测邮箱"}, {kCmdExecuteMail, "运行电子邮件程序"}, {0, nullptr},
        {kCmdConfigurar, "设置"},   {kCmdStartww, "随Zentri一起运行"},    {kCmdHabilitado, "允许检测"},
        {0, nullptr},               {kCmdCerrar, "退出"},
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
    SetMenuCheck(f, kCmdStartww, platform::ReadSetting(platform::kSettingsApp, "Config", "startup") == "check");
}

// Runs what waits in the queue. False when the wait has to end: the window went or the tool is ending.
bool Pump(FrmMain& f) {
    if (!platform::PumpPendingMessages()) f.quitSeen = true;
    return !Abandoned(f);
}

uint64_t Now() { return platform::World().TickMs(); }

enum class Wait { Ok, Failed, Abandoned };

// Waits for the server's next reply while the tool's messages keep running and the icon turns.
Wait WaitFor(FrmMain& f, std::string_view expected, std::string& reply) {
    if (g_form.IconFrame == 0) g_form.IconFrame = IDI_MAIL_WAIT1;
    const uint64_t start = Now();
    const std::string tip = LoadText(IDS_MAIL_WAITING);
    for (;;) {
        f.wsock.Read();
        switch (f.wsock.Replies().TakeReply(reply)) {
        case ReplyBuffer::Take::Line:
            return ReplyIs(reply, expected) ? Wait::Ok : Wait::Failed;
        case ReplyBuffer::Take::Overlong:
            return Wait::Failed;
        case ReplyBuffer::Take::None:
            break;
        }
        double elapsed = static_cast<double>(Now() - start) / 1000.0;
        if (!Pump(f)) return Wait::Abandoned;
        ChangeTrayIcon(f, g_form.IconFrame, tip);
        if (LeadingNumber(MailSettings.TimeOut) < elapsed) return Wait::Failed;

        // Sleep out the step on the socket and the queue together, so a reply is taken as it comes.
        const uint64_t stepEnd = Now() + kStepMs;
        bool replyCame = false;
        for (uint64_t now = Now(); now < stepEnd && !replyCame; now = Now()) {
            HANDLE ready = f.wsock.ReadyEvent();
            DWORD count = ready ? 1 : 0;
            DWORD r = MsgWaitForMultipleObjects(count, ready ? &ready : nullptr, FALSE,
                                                static_cast<DWORD>(stepEnd - now), QS_ALLINPUT);
            if (ready && r == WAIT_OBJECT_0) {
                f.wsock.Read();
                replyCame = f.wsock.Replies().HasReply();
            } else if (r == WAIT_OBJECT_0 + count) {
                if (!Pump(f)) return Wait::Abandoned;
            }
        }
        if (!replyCame) {
            g_form.IconFrame = static_cast<int16_t>(g_form.IconFrame + 10);
            if (g_form.IconFrame > IDI_MAIL_WAIT4) g_form.IconFrame = IDI_MAIL_WAIT1;
        }
    }
}

void ErrorPath(FrmMain& f, const std::string& description) {
    platform::MsgBox(description, MB_OK | MB_ICONERROR);
    f.wsock.Close();
}

void FailureEnding(FrmMain& f, const char* text, const char* title, UINT tipId) {
    platform::MsgBox(text, MB_OK | MB_ICONEXCLAMATION, title);
    ChangeTrayIcon(f, IDI_MAIL_FAILED, LoadText(tipId));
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
        SetWindowPos(f.hwnd, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(f.hwnd, SW_SHOW);
    SetWindowPos(f.hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// One POP3 dialogue, from connect to one of its three ends.
void Check(FrmMain& f) {
    std::string error;
    if (!f.wsock.Open(MailSettings.Host, kPop3Port, error)) {
        ErrorPath(f, error);
        return;
    }
    struct Step {
        std::string command;  // empty: the greeting
        std::string argument;
        const char* text;
        const char* title;
        UINT tipId;
    } steps[] = {
        {{}, {}, kNoAnswer, kNoAnswerTitle, IDS_MAIL_BAD_SERVER},
        {"USER ", MailSettings.User, kBadLogin, kBadLoginTitle, IDS_MAIL_BAD_USER},
        {"PASS ", MailSettings.Passwd, kBadLogin, kBadLoginTitle, IDS_MAIL_BAD_PASSWORD},
        {"STAT", {}, kNoAnswer, kNoAnswerTitle, IDS_MAIL_BAD_STAT},
    };
    std::string reply;
    for (const Step& s : steps) {
        if (!s.command.empty()) {
            // A user name or password with a line break in it is never sent: it is a wrong one.
            if (!FitsOneCommand(s.argument)) {
                FailureEnding(f, s.text, s.title, s.tipId);
                return;
            }
            if (!f.wsock.Send(s.command + s.argument + "\r\n", error)) {
                ErrorPath(f, error);
                return;
            }
        }
        Wait w = WaitFor(f, "+OK", reply);
        if (w == Wait::Abandoned) return;
        if (w == Wait::Failed) {
            FailureEnding(f, s.text, s.title, s.tipId);
            return;
        }
    }

    auto cut = CutStatCount(reply);
    if (!cut) {
        ErrorPath(f, kTypeMismatch);
        return;
    }
    std::string line = CountLine(*cut);
    SetWindowTextW(f.lblCount, platform::Widen(line).c_str());
    SetWindowTextW(f.lblTime, platform::Widen(GeneralDate()).c_str());
    auto count = StatCountNumber(*cut);
    if (!count) {
        ErrorPath(f, kTypeMismatch);
        return;
    }
    SetPicture(f, *count > 0 ? IDI_MAIL_HAPPY : IDI_MAIL_SAD);
    if (*count > 0) {
        ChangeTrayIcon(f, IDI_MAIL_FOUND, line);
        if (HasSoundDevice())
            PlayMailSound();
        else
            platform::World().Beep();
    } else {
        ChangeTrayIcon(f, IDI_MAIL_EMPTY, line);
    }
    // The answer to QUIT is not awaited, so a refused send changes nothing either.
    f.wsock.Send("QUIT\r\n", error);
    f.wsock.Close();
    g_form.CheckCountdown = WholeMinutes(MailSettings.Interval);
    if (*count > 0 || g_form.NotifyEmpty) ShowPopup(f);
    g_form.NotifyEmpty = true;
}

void mnuOptionsCheckNow_Click(FrmMain& f) {
    if (f.checking || Abandoned(f)) return;
    f.checking = true;
    Check(f);
    f.checking = false;
    if (f.gone) f.wsock.Close();
}

void tmrCheck_Timer(FrmMain& f) {
    if (g_form.CheckCountdown != std::numeric_limits<int16_t>::min()) --g_form.CheckCountdown;
    if (g_form.CheckCountdown == 0) {
        g_form.NotifyEmpty = false;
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
    // The settings dialog opens here once it exists.
    g_form.CheckCountdown = WholeMinutes(MailSettings.Interval);
}

void startww_Click(FrmMain& f) {
    if (!MenuChecked(f, kCmdStartww)) {
        platform::WriteSetting(platform::kSettingsApp, "Config", "startup", "check");
        SetMenuCheck(f, kCmdStartww, true);
    } else {
        platform::DeleteSetting(platform::kSettingsApp, "Config", "startup");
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
    case kCmdCheckNow: mnuOptionsCheckNow_Click(f); break;
    case kCmdExecuteMail: mnuOptionsExecutemail_Click(f); break;
    case kCmdConfigurar: mnuOptionsConfigurar_Click(f); break;
    case kCmdStartww: startww_Click(f); break;
    case kCmdHabilitado: mnuOptionsHabilitado_Click(f); break;
    case kCmdCerrar: DestroyWindow(f.hwnd); break;
    case kCmdAceptar: cmdAceptar_Click(f); break;
    case kCmdOpenEmail: cmdOpenEmail_Click(f); break;
    }
}

HWND Child(FrmMain& f, const wchar_t* cls, const char* text, DWORD style, int leftTw, int topTw, int widthTw,
           int heightTw, UINT id, HFONT font) {
    HWND h = CreateWindowExW(0, cls, platform::Widen(text).c_str(), WS_CHILD | WS_VISIBLE | style,
                             leftTw / kTwipsPerPixel, topTw / kTwipsPerPixel, widthTw / kTwipsPerPixel,
                             heightTw / kTwipsPerPixel, f.hwnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                             GetModuleHandleW(nullptr), nullptr);
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return h;
}

void Form_Create(FrmMain& f) {
    f.font.reset(CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"宋体"));
    f.bigFont.reset(CreateFontW(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"宋体"));
    f.trayIcon = CreateWindowExW(0, platform::Widen(kIconClass).c_str(), L"", WS_CHILD, 0, 0, 0, 0, f.hwnd, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    f.lblTime = Child(f, L"STATIC", "", SS_CENTER, 1560, 240, 2415, 375, 0, f.font.get());
    f.imgNewMail = Child(f, L"STATIC", "", SS_ICON, 360, 840, 555, 555, 0, f.font.get());
    f.lblCount = Child(f, L"STATIC", "", SS_CENTER, 960, 840, 3645, 840, 0, f.bigFont.get());
    skin::XpButton::Create(f.hwnd, kCmdAceptar, "知道了", {1080, 1800, 1215, 375}).SetFont(f.font.get());
    skin::XpButton::Create(f.hwnd, kCmdOpenEmail, "去收信", {2520, 1800, 1215, 375}).SetFont(f.font.get());
    SetTimerRunning(f, true);
}

void Form_Load(FrmMain& f) {
    SetMenuCaptions(f);
    LoadMailSettings();
    AddTrayIcon(f);
    mnuOptionsCheckNow_Click(f);
    if (Abandoned(f)) return;
    LoadStartupMenuState(f);
    HICON icon = LoadIconRes(IDI_TOOL, 32);
    SendMessageW(f.hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(f.hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(LoadIconRes(IDI_TOOL, 16)));
    SetWindowPos(f.hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Form_Unload(FrmMain& f) {
    Shell_NotifyIconW(NIM_DELETE, &g_form.record);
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
    if (msg == WM_NCCREATE) g_checker = hwnd;
    if (!f) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        platform::DetachWindowState(hwnd);
        if (g_checker == hwnd) g_checker = nullptr;
        f->gone = true;
        f->hwnd = nullptr;
        if (f->busy == 0) delete f;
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
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wp);
        SetBkColor(dc, kBackground);
        return static_cast<LRESULT>(GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND));
    }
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
    HINSTANCE inst = GetModuleHandleW(nullptr);
    std::wstring cls = platform::Widen(kClass), iconCls = platform::Widen(kIconClass);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(inst, cls.c_str(), &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = WndProc;
        wc.hInstance = inst;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = CreateSolidBrush(kBackground);
        wc.lpszClassName = cls.c_str();
        RegisterClassExW(&wc);
    }
    if (!GetClassInfoExW(inst, iconCls.c_str(), &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = TrayIconProc;
        wc.hInstance = inst;
        wc.lpszClassName = iconCls.c_str();
        RegisterClassExW(&wc);
    }
}

}  // namespace

HWND CheckerWindow() { return g_checker; }

HWND CheckerIconWindow() {
    FrmMain* f = g_checker ? State(g_checker) : nullptr;
    return f ? f->trayIcon : nullptr;
}

bool frmMain_Load() {
    if (g_checker) return true;
    RegisterClasses();
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const DWORD exStyle = WS_EX_TOOLWINDOW;
    RECT r{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    auto* state = new FrmMain;
    HWND hwnd = CreateWindowExW(exStyle, platform::Widen(kClass).c_str(), platform::Widen(kCheckerCaption).c_str(),
                                style, 0, 0, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                GetModuleHandleW(nullptr), state);
    if (!hwnd) {
        delete state;
        return false;
    }
    Hold hold(*state);
    Form_Load(*state);
    return !Abandoned(*state);
}

void frmMain_AddIconAgain() {
    FrmMain* f = g_checker ? State(g_checker) : nullptr;
    if (!f || f->iconUp) return;
    FillRecord(*f, IDI_MAIL_EMPTY, kIconTipStarted);
    if (Shell_NotifyIconW(NIM_ADD, &g_form.record)) {
        f->iconUp = true;
        g_form.shownIcon = IDI_MAIL_EMPTY;
        g_form.shownTip = kIconTipStarted;
    }
}

void ResetCheckerObject() {
    if (!g_checker) g_form = FormObject{};
}

CheckerView ViewChecker() {
    CheckerView v;
    v.iconId = g_form.shownIcon;
    v.tip = g_form.shownTip;
    v.countdown = g_form.CheckCountdown;
    v.notifyEmpty = g_form.NotifyEmpty;
    FrmMain* f = g_checker ? State(g_checker) : nullptr;
    if (!f) return v;
    v.loaded = true;
    v.checking = f->checking;
    v.popupVisible = IsWindowVisible(f->hwnd) != FALSE;
    v.topmost = (GetWindowLongPtrW(f->hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    wchar_t buf[256];
    GetWindowTextW(f->lblCount, buf, 256);
    v.countLine = platform::Narrow(buf);
    GetWindowTextW(f->lblTime, buf, 256);
    v.timeLine = platform::Narrow(buf);
    v.pictureId = f->pictureId;
    v.timerRunning = f->timerRunning;
    v.autoChecks = MenuChecked(*f, kCmdHabilitado);
    v.startupChecked = MenuChecked(*f, kCmdStartww);
    return v;
}

}  // namespace mail
