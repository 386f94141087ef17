// The settings window. It reads the four settings when it opens and writes them all, in order, only
// on 确定; 取消, Esc and the close box leave them as they were.
#include "screensaver/SettingsWindow.h"

#include <commctrl.h>
#include <commdlg.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Twips.h"
#include "platform/World.h"
#include "platform/UniqueHandle.h"
#include "platform/Utf.h"
#include "platform/SettingsKeys.h"
#include "platform/SystemLibraries.h"
#include "platform/WindowState.h"
#include "res/screensaver_ids.h"
#include "screensaver/SaverRules.h"
#include "screensaver/SaverWindow.h"

namespace saver {
namespace {

constexpr char kCaption[] = "Zentri-Flash Screensaver设置";
constexpr char kHelpMenu[] = "帮助(&H)";
constexpr char kAboutItem[] = "关于…";
constexpr char kAboutText[] = "Zentri-Flash Screensaver\r\n版本：0.1beta\r\n作者：Velmo";
// The open dialog's filter: one entry, "Flash文件", listing *.swf.
constexpr char kFilterName[] = "Flash文件";
constexpr char kFilterPatterns[] = "*.swf";
constexpr const char* kQualityItems[] = {"低分辨率", "高分辨率", "自动降低分辨率", "自动升高分辨率"};
// Where the window opens before any movie was saved: looping on and the threshold the movie window
// uses for a missing `speed`, so the first 确定 stores what the screensaver did until then.
constexpr bool kFirstLooped = true;
constexpr int kFirstSpeed = kFallbackThreshold;

constexpr int kClientWidthTwips = 6645;
constexpr int kClientHeightTwips = 2430;
// The quality list's height when dropped, below its 21-pixel box.
constexpr int kQualityDropHeight = 120;

struct TwipsRect {
    int left, top, width, height;
};

// In tab order: each label with a mnemonic stands just before the control it leads to.
struct ControlSpec {
    int id;
    const wchar_t* cls;
    const char* caption;
    DWORD style;
    TwipsRect rect;
};
const ControlSpec kControls[] = {
    {kIdFileLabel, L"STATIC", "Flash文件位置(&F):", SS_LEFT, {120, 240, 1575, 255}},
    {kIdFileName, L"EDIT", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {1680, 240, 3615, 375}},
    {kIdBrowse, L"BUTTON", "浏览", BS_PUSHBUTTON | WS_TABSTOP, {5520, 240, 855, 375}},
    {kIdQualityLabel, L"STATIC", "Flash播放品质(&Q):", SS_LEFT, {120, 840, 1575, 255}},
    {kIdQuality, L"COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {1680, 840, 1695, 315}},
    {kIdLooped, L"BUTTON", "自动循环播放(&L)", BS_AUTOCHECKBOX | WS_TABSTOP, {4080, 840, 1695, 255}},
    {kIdSpeedLabel, L"STATIC", "鼠标灵敏度(&M):", SS_LEFT, {360, 1560, 1335, 255}},
    {kIdSpeed, TRACKBAR_CLASSW, "", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, {1680, 1560, 3615, 255}},
    {kIdHighLabel, L"STATIC", "高", SS_LEFT, {1680, 1320, 255, 255}},
    {kIdLowLabel, L"STATIC", "低", SS_LEFT, {5160, 1320, 255, 255}},
    {IDOK, L"BUTTON", "确定", BS_DEFPUSHBUTTON | WS_TABSTOP, {1800, 1920, 1215, 375}},
    {IDCANCEL, L"BUTTON", "取消", BS_PUSHBUTTON | WS_TABSTOP, {3960, 1920, 1215, 375}},
};

struct Form2 : FormBase {
    platform::UniqueHfont font;
    // The open dialog keeps the last chosen name and offers it again, as the window never sets it.
    std::string comFileName;
    HWND lastFocus = nullptr;  // the control to give the keys back to when the window is active again
};

HWND Item(const Form2& f, int id) { return GetDlgItem(f.hwnd, id); }

void CreateControls(Form2& f) {
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(f.hwnd, GWLP_HINSTANCE));
    for (const ControlSpec& c : kControls) {
        int height = c.id == kIdQuality ? platform::TwipsToPixels(c.rect.height) + kQualityDropHeight
                                        : platform::TwipsToPixels(c.rect.height);
        HWND item = CreateWindowExW(0, c.cls, platform::Widen(c.caption).c_str(), WS_CHILD | WS_VISIBLE | c.style,
                                    platform::TwipsToPixels(c.rect.left), platform::TwipsToPixels(c.rect.top),
                                    platform::TwipsToPixels(c.rect.width), height, f.hwnd,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), inst, nullptr);
        SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(f.font.get()), FALSE);
    }
    HWND quality = Item(f, kIdQuality);
    for (const char* text : kQualityItems)
        SendMessageW(quality, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::Widen(text).c_str()));
    SendMessageW(Item(f, kIdSpeed), TBM_SETRANGE, TRUE, MAKELPARAM(kSpeedMin, kSpeedMax));
    SendMessageW(Item(f, kIdSpeed), TBM_SETPOS, TRUE, kFirstSpeed);
    SendMessageW(Item(f, kIdLooped), BM_SETCHECK, kFirstLooped ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Form_Load(Form2& f) {
    SetWindowPos(f.hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE);
    // As in a dialog, the keys start at the first control, so Enter and Esc work at once.
    SetFocus(Item(f, kIdFileName));
    if (platform::ReadSetting(platform::keys::kSaverFile) == kNoMovie)
        return;  // nothing saved yet: the first state stays
    SetWindowTextW(Item(f, kIdFileName), platform::Widen(platform::ReadSetting(platform::keys::kSaverFile)).c_str());
    std::optional<int> quality = QualityItemOf(platform::ReadSetting(platform::keys::kSaverQuality));
    SendMessageW(Item(f, kIdQuality), CB_SETCURSEL, static_cast<WPARAM>(quality.value_or(-1)), 0);
    bool looped = LoopOf(platform::ReadSetting(platform::keys::kSaverLoop));
    SendMessageW(Item(f, kIdLooped), BM_SETCHECK, looped ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageW(Item(f, kIdSpeed), TBM_SETPOS, TRUE,
                 SliderValueOf(platform::ReadSetting(platform::keys::kSaverSpeed)));
}

void Command1_Click(Form2& f) {
    platform::OpenFileRequest request;
    const HWND window = f.hwnd;
    request.owner = window;
    request.filters = {{kFilterName, kFilterPatterns}};
    request.flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    request.startFile = f.comFileName;  // the last one chosen, empty at first
    request.fileChars = 32768;
    // Cancelling leaves the box as the user left it, typed text included.
    std::optional<std::string> chosen = platform::World().ChooseOpenFile(request);
    if (!chosen || !IsWindow(window)) return;
    f.comFileName = *chosen;
    if (!f.comFileName.empty()) SetWindowTextW(Item(f, kIdFileName), platform::Widen(f.comFileName).c_str());
}

// Every key is written whatever the one before gave; a refused write keeps the window for another try.
void Command2_Click(Form2& f) {
    bool stored = platform::WriteSetting(platform::keys::kSaverFile, platform::WindowTextUtf8(Item(f, kIdFileName)));
    auto quality = static_cast<int>(SendMessageW(Item(f, kIdQuality), CB_GETCURSEL, 0, 0));
    stored &= platform::WriteSetting(platform::keys::kSaverQuality, std::to_string(quality < 0 ? -1 : quality));
    bool looped = SendMessageW(Item(f, kIdLooped), BM_GETCHECK, 0, 0) == BST_CHECKED;
    stored &= platform::WriteSetting(platform::keys::kSaverLoop, looped ? "1" : "0");
    stored &= platform::WriteSetting(platform::keys::kSaverSpeed,
                                     std::to_string(static_cast<int>(SendMessageW(Item(f, kIdSpeed), TBM_GETPOS, 0, 0))));
    if (!stored) {
        platform::TellNotSaved(f.hwnd);
        return;
    }
    DestroyWindow(f.hwnd);
}

void Command3_Click(Form2& f) { DestroyWindow(f.hwnd); }

// The message box sizes its text by the advances the font reports, but Wine draws the blank of the
// suite's Chinese font wider than it reports it, so the last letter of "Screensaver" fell outside.
// While the about box opens, a hook on this thread gives its text (and the box) two average
// characters more and keeps the buttons centred.
HHOOK g_aboutHook = nullptr;

void WidenBoxText(HWND box) {
    HWND text = GetDlgItem(box, 0xFFFF);
    if (!text) return;
    TEXTMETRICW tm{};
    {
        platform::WindowDc dc(text);
        HGDIOBJ old = SelectObject(dc.get(), reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)));
        GetTextMetricsW(dc.get(), &tm);
        SelectObject(dc.get(), old);
    }
    const int extra = 2 * tm.tmAveCharWidth;
    RECT r{};
    GetWindowRect(text, &r);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
    SetWindowPos(text, nullptr, 0, 0, r.right - r.left + extra, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t cls[16] = {};
        GetClassNameW(c, cls, 16);
        if (lstrcmpiW(cls, L"Button") != 0) continue;
        GetWindowRect(c, &r);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
        SetWindowPos(c, nullptr, r.left + extra / 2, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    GetWindowRect(box, &r);
    SetWindowPos(box, nullptr, r.left - extra / 2, r.top, r.right - r.left + extra, r.bottom - r.top, SWP_NOZORDER);
}

LRESULT CALLBACK AboutHook(int code, WPARAM wp, LPARAM lp) {
    LRESULT next = CallNextHookEx(g_aboutHook, code, wp, lp);
    if (code == HCBT_ACTIVATE && g_aboutHook) {
        wchar_t cls[16] = {};
        GetClassNameW(reinterpret_cast<HWND>(wp), cls, 16);
        if (lstrcmpW(cls, L"#32770") == 0) {
            UnhookWindowsHookEx(g_aboutHook);
            g_aboutHook = nullptr;
            WidenBoxText(reinterpret_cast<HWND>(wp));
        }
    }
    return next;
}

void about_Click(Form2& f) {
    g_aboutHook = SetWindowsHookExW(WH_CBT, AboutHook, nullptr, GetCurrentThreadId());
    platform::MsgBox(kAboutText, MB_ICONINFORMATION, std::nullopt, f.hwnd);
    if (g_aboutHook) UnhookWindowsHookEx(g_aboutHook);  // a box that never showed
    g_aboutHook = nullptr;
}

void OnCommand(Form2& f, int id) {
    switch (id) {
        case kIdBrowse:
            Command1_Click(f);
            break;
        case IDOK:
            Command2_Click(f);
            break;
        case IDCANCEL:
            Command3_Click(f);
            break;
        case kIdAbout:
            about_Click(f);
            break;
        default:
            break;
    }
}

// Moves the focus as a dialog does: to the given control, or to the next or previous one in tab order.
void NextControl(Form2& f, WPARAM wp, LPARAM lp) {
    HWND target = LOWORD(lp) ? reinterpret_cast<HWND>(wp) : GetNextDlgTabItem(f.hwnd, GetFocus(), wp != 0);
    if (!target) return;
    SetFocus(target);
    if (SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(target, EM_SETSEL, 0, -1);
}

// As a dialog does, the focus goes back where it was after the open dialog or the about box.
void Form_Activate(Form2& f, bool active) {
    if (!active) {
        HWND focus = GetFocus();
        if (focus && IsChild(f.hwnd, focus)) f.lastFocus = focus;
    } else if (f.lastFocus && IsWindow(f.lastFocus)) {
        SetFocus(f.lastFocus);
    }
}

LRESULT CALLBACK Form2Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Form2* f = platform::WindowState<Form2>(hwnd, msg, lp);
    if (!f) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
        case WM_CREATE:
            CreateControls(*f);
            return 0;
        case WM_COMMAND:
            // Buttons report clicks, the menu and the dialog keys report 0.
            if (HIWORD(wp) == BN_CLICKED) OnCommand(*f, LOWORD(wp));
            return 0;
        case DM_GETDEFID:
            return MAKELRESULT(IDOK, DC_HASDEFID);
        case WM_ACTIVATE:
            Form_Activate(*f, LOWORD(wp) != WA_INACTIVE);
            return 0;
        case WM_NEXTDLGCTL:  // Tab and the labels' mnemonics, from the dialog keys
            NextControl(*f, wp, lp);
            return 0;
        case WM_DESTROY:
        case WM_NCDESTROY:
            return EndForm(hwnd, msg, wp, lp, f);
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

HMENU CreateForm2Menu() {
    HMENU bar = CreateMenu();
    HMENU help = CreatePopupMenu();
    AppendMenuW(help, MF_STRING, kIdAbout, platform::Widen(kAboutItem).c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), platform::Widen(kHelpMenu).c_str());
    return bar;
}

}  // namespace

HWND ShowSettingsWindow(HINSTANCE instance) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    RegisterFormClass(kSettingsWindowClass, Form2Proc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                      LoadIconW(instance, MAKEINTRESOURCEW(IDI_GLIMORA)));
    auto state = std::make_unique<Form2>();
    state->font = platform::SimSunFont(platform::PointsFontHeight(9));
    constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    RECT frame{0, 0, platform::TwipsToPixels(kClientWidthTwips), platform::TwipsToPixels(kClientHeightTwips)};
    AdjustWindowRectEx(&frame, kStyle, TRUE, 0);
    HMENU menu = CreateForm2Menu();
    Form2* f = CreateForm(instance, kSettingsWindowClass, platform::Widen(kCaption), kStyle,
                          {frame.right - frame.left, frame.bottom - frame.top}, menu, std::move(state));
    if (!f) {
        DestroyMenu(menu);
        return nullptr;
    }
    Form_Load(*f);
    return f->hwnd;
}

}  // namespace saver
