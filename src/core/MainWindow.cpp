// The tray tool's main window: hidden at start, shown from the notification-area icon.
#include "core/MainWindow.h"

#include <windowsx.h>

#include "core/MainOdometer.h"
#include "core/MainPanel.h"
#include "core/QuickPanel.h"
#include "core/TrayIcon.h"
#include "hotkeys/HotkeyRegistration.h"
#include "hotkeys/HotkeyState.h"
#include "hotkeys/HotkeySwitch.h"
#include "hotkeys/HotkeyDispatcher.h"
#include "mail/MailSettings.h"
#include "mail/MailSettingsDialog.h"
#include "platform/MessageLoop.h"
#include "platform/World.h"
#include "platform/SettingsKeys.h"
#include "platform/Twips.h"
#include "platform/Utf.h"
#include "platform/WindowClass.h"
#include "platform/WindowState.h"
#include "res/ids.h"
#include "skin/SkinForm.h"
#include "skin/SkinWindowProc.h"

namespace core {

HWND MainHwnd = nullptr;

namespace {

constexpr const char* kCloseQuestion = "关闭程序将导致快捷键不可用，确定吗？\r\n隐藏本界面请点击窗口空白处！";
constexpr const char* kHideHint = "你只要单击窗体的空白处即可隐藏窗体";

// The main window's skin: its Label9 and Vx places, and the title icon at its own size.
skin::SkinSpec MainSkinSpec() {
    return {.widthTwips = kMainWidthTwips,
            .heightTwips = kMainHeightTwips,
            .caption = kMainCaption,
            .label9 = {360, 5160, 3495, 495},
            .vxLeft = 6120,
            .vxTop = 5070,
            .titleIconSource = {0, 0, 340, 340},
            .onClose = [] { FormMain_ImcloseClick(); }};
}

struct FormMain {
    HWND hwnd = nullptr;
    bool ownedByWindow = false;
    skin::SkinForm skin{MainSkinSpec()};
    bool closeFromControlMenu = false;  // set by the system menu's Close (Alt+F4 included)
    bool unloading = false;
};

FormMain* State(HWND hwnd) { return platform::StateOf<FormMain>(hwnd); }

int PixelWidth() { return platform::TwipsToPixels(kMainWidthTwips); }
int PixelHeight() { return platform::TwipsToPixels(kMainHeightTwips); }

void StartChecks(FormMain&) {
    mail::LoadMailSettings();
    if (platform::ReadSetting(platform::keys::kFirstrun) != "yes") {
        if (platform::MsgBox("Velmo快捷小工具第一次运行，还未设置\r\n电子邮件服务器信息，请问立即设置吗？",
                             MB_YESNO | MB_ICONQUESTION, "设置") == platform::kAnswerYes)
            mail::ShowMailSettings();
        // Not kept, the question only comes again at the next start.
        (void)platform::WriteSetting(platform::keys::kFirstrun, "yes");
    }
    if (platform::ReadSetting(platform::keys::kStartup) == "check") mail::StartMailChecker();
}

void Form_Load(FormMain& f) {
    if (!TrayAdd(f.hwnd)) {
        platform::MsgBox("无法向系统托盘添加图标！", MB_OK);
        ShowWindow(f.hwnd, SW_SHOW);
    }
    MainHwnd = f.hwnd;
    hotkeys::Host = {f.hwnd, [](HWND owner, int enabled) { TraySet(owner, enabled); }, kTrayCallback, ShowQuickPanel};
    if (!hotkeys::RegHk()) platform::MsgBox("无法注册快捷键！", MB_OK);
    if (!hotkeys::RegPowIe()) platform::MsgBox("无法注册系统开、关机及网络快捷键！", MB_OK);
    hotkeys::InstallHkWndProc(f.hwnd);
    hotkeys::HkDisabled = false;
    InitMouse(f.hwnd);
    StartChecks(f);
}

// Any request to close; true when the close goes ahead.
bool Form_QueryUnload(FormMain&, UnloadMode mode) {
    bool cancel = false;
    if (mode == UnloadMode::ControlMenu) {
        if (platform::MsgBox(kCloseQuestion, MB_YESNO | MB_ICONQUESTION, "退出程序") != platform::kAnswerYes) {
            cancel = true;
            platform::MsgBox(kHideHint, MB_ICONINFORMATION, "");
        }
    }
    SaveOdoDistance();  // on every request, a cancelled one too
    return !cancel;
}

BOOL CALLBACK DestroyOther(HWND hwnd, LPARAM mainWindow) {
    if (hwnd != reinterpret_cast<HWND>(mainWindow)) DestroyWindow(hwnd);
    return TRUE;
}

void Form_Unload(FormMain& f) {
    if (f.unloading) return;
    f.unloading = true;
    // The last save at close; the user hears of a distance that was not kept.
    if (!SaveOdoDistance()) platform::TellNotSaved(nullptr);
    hotkeys::UnRegHk();
    hotkeys::UnRegPowIe();
    hotkeys::RemoveHkWndProc(f.hwnd);
    TrayDel(f.hwnd);
    // Every other window of the tool goes too; each cleans up after itself in its WM_DESTROY.
    EnumThreadWindows(GetCurrentThreadId(), DestroyOther, reinterpret_cast<LPARAM>(f.hwnd));
}

// Takes a shown window off the screen at once. Wine, with no window manager, waits up to 2 s for the
// manager before a shown top-level window leaves the screen when it is hidden or destroyed: an empty
// shape takes it off at once, and with its visible style cleared DestroyWindow has nothing to hide.
void OffScreenNow(HWND hwnd) {
    if (!IsWindowVisible(hwnd)) return;
    SetWindowRgn(hwnd, CreateRectRgn(0, 0, 0, 0), TRUE);
    SetWindowLongPtrW(hwnd, GWL_STYLE, GetWindowLongPtrW(hwnd, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_VISIBLE));
}

void Unload(FormMain& f) {
    OffScreenNow(f.hwnd);  // the answer was yes: the window goes first, the rest follows unseen
    Form_Unload(f);
    DestroyWindow(f.hwnd);
}

void Form_Resize(FormMain& f, UINT state) {
    if (state == SIZE_MAXIMIZED) {
        ShowWindow(f.hwnd, SW_RESTORE);
    } else if (state == SIZE_RESTORED) {
        RECT r;
        GetWindowRect(f.hwnd, &r);
        if (r.right - r.left != PixelWidth() || r.bottom - r.top != PixelHeight())
            SetWindowPos(f.hwnd, nullptr, 0, 0, PixelWidth(), PixelHeight(),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The fixed size first, then the skin's layout.
bool SizeFirst(FormMain& f, HWND, UINT msg, WPARAM wp, LPARAM, LRESULT*) {
    if (msg == WM_SIZE) Form_Resize(f, static_cast<UINT>(wp));
    return false;
}

LRESULT OwnMessages(FormMain& f, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_SIZE:  // the size rule ran before the skin's layout
            return 0;
        case kTrayCallback:
            TrayIcon_MouseMove(lp);
            return 0;
        case WM_COMMAND:
            if (HIWORD(wp) == BN_CLICKED && MainPanel_Command(hwnd, LOWORD(wp))) return 0;
            break;
        case WM_LBUTTONUP:  // a click on an empty area hides the window
            ShowWindow(hwnd, SW_HIDE);
            return 0;
        case WM_SYSCOMMAND:
            if ((wp & 0xFFF0) == SC_CLOSE) {
                f.closeFromControlMenu = true;
                LRESULT r = DefWindowProcW(hwnd, msg, wp, lp);
                // The close may have destroyed the window and its state by now.
                if (IsWindow(hwnd) && State(hwnd) == &f) f.closeFromControlMenu = false;
                return r;
            }
            break;
        case WM_CLOSE: {
            UnloadMode mode = f.closeFromControlMenu ? UnloadMode::ControlMenu : UnloadMode::TaskManager;
            if (Form_QueryUnload(f, mode)) Unload(f);
            return 0;
        }
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            if (wp) {
                Form_QueryUnload(f, UnloadMode::WindowsSession);
                Unload(f);
            }
            return 0;
        case WM_DESTROY:
            Form_Unload(f);
            return 0;
        case WM_NCDESTROY:  // the state is freed after this
            MainHwnd = nullptr;
            hotkeys::Host = {};
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

constexpr WNDPROC WndProc = skin::SkinWindowProc<FormMain, OwnMessages, SizeFirst>;

}  // namespace

HWND FormMain_Load() {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    std::wstring cls = platform::Widen(kMainClass);
    platform::RegisterWindowClass(
        kMainClass, WndProc,
        {CS_DBLCLKS, LoadIconW(inst, MAKEINTRESOURCEW(IDI_TOOL)),
         static_cast<HICON>(LoadImageW(inst, MAKEINTRESOURCEW(IDI_TOOL), IMAGE_ICON, 16, 16, LR_SHARED)),
         CreateSolidBrush(RGB(250, 250, 250))});

    int x = (GetSystemMetrics(SM_CXSCREEN) - PixelWidth()) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - PixelHeight()) / 2;
    // No WS_CLIPCHILDREN: the panel's frames paint no inside of their own, the window's paint reaches under them.
    FormMain* state = platform::CreateWithState(std::make_unique<FormMain>(), [&](FormMain* s) {
        return CreateWindowExW(WS_EX_TOOLWINDOW, cls.c_str(), platform::Widen(kMainCaption).c_str(),
                               WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, x, y, PixelWidth(), PixelHeight(), nullptr,
                               nullptr, inst, s);
    });
    if (!state) return nullptr;
    HWND hwnd = state->hwnd;
    hotkeys::CreateHotkeySwitch(hwnd);
    CreateOdoLabel(hwnd);
    CreateMainPanel(hwnd);
    platform::TakeDialogKeys(hwnd);  // Tab through the panel's buttons
    Form_Load(*state);
    return hwnd;
}

void FormMain_ShowInFront() {
    if (!MainHwnd) return;
    if (IsIconic(MainHwnd)) ShowWindow(MainHwnd, SW_RESTORE);
    ShowWindow(MainHwnd, SW_SHOW);
    SetForegroundWindow(MainHwnd);
}

void TrayIcon_MouseMove(LPARAM mouse) {
    if (mouse == WM_LBUTTONDBLCLK) FormMain_ShowInFront();
    // WM_RBUTTONDOWN reaches the quick-action panel through the hotkey window procedure.
}

void FormMain_ImcloseClick() {
    if (!MainHwnd) return;
    if (platform::MsgBox(kCloseQuestion, MB_YESNO | MB_ICONQUESTION, "退出程序") == platform::kAnswerYes) {
        SaveOdoDistance();
        FormMain_Unload();
    }
}

void FormMain_Unload() {
    if (FormMain* f = MainHwnd ? State(MainHwnd) : nullptr) {
        if (Form_QueryUnload(*f, UnloadMode::Code)) Unload(*f);
    }
}

}  // namespace core
