// The splash and about window: a picture with labels, no title bar, not skinned.
#include "core/SplashWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <array>
#include <cstring>

#include "core/MainWindow.h"
#include "core/PackedBitmap.h"
#include "platform/ModalWindow.h"
#include "platform/Controls.h"
#include "platform/Twips.h"
#include "platform/World.h"
#include "platform/UniqueHandle.h"
#include "platform/Utf.h"
#include "platform/WindowClass.h"
#include "platform/WindowState.h"
#include "res/core_ids.h"
#include "res/ids.h"
#include "res/skin_ids.h"
#include "skin/VendorLinks.h"

namespace core {
namespace {

// Both are computed from twips once at start and serve as the window size and as the area Paint
// copies from the picture at 0,0.
const int kWidth = platform::TwipsToPixels(6300);
const int kHeight = platform::TwipsToPixels(3960);
// This single timer closes the splash: WM_TIMER unloads on this id, WM_DESTROY kills it, and the
// about mode kills it before it waits.
constexpr UINT_PTR kTimer1Id = 1;

// Each row makes one STATIC child whose control id is `id`; DesignOf finds the row again from a
// label window, and `clickable` drives the blue text and the hand cursor.
struct LabelDesign {
    int id;
    const char* text;  // nullptr: set at load or at run time
    const char* tip;   // nullptr: none
    bool shown;
    bool clickable;
    RECT place;  // pixels
};

// Design state; each load starts from it.
const std::array<LabelDesign, 6> kLabels = {{
    {IDC_STARTUP_PRODUCT, kProductLine, nullptr, true, false, {24, 150, 396, 172}},
    {IDC_STARTUP_NOTICE, kNotice, nullptr, true, false, {24, 236, 396, 252}},
    {IDC_STARTUP_VERSION, nullptr, nullptr, false, false, {24, 180, 260, 196}},
    {IDC_STARTUP_SYSINFO, kSysInfoLink, "显示您工作的这台电脑的信息！", false, true, {320, 180, 396, 196}},
    {IDC_STARTUP_HOMEPAGE, skin::kHomePage, "欢迎访问我们的主页！", false, true, {24, 204, 200, 220}},
    {IDC_STARTUP_MAILBOX, skin::kFeedbackMailbox, "如果有任何问题请至信给我们！", false, true, {220, 204, 396, 220}},
}};

// Per-window state that lives from CreateWithState until EndWindowState at WM_NCDESTROY. By then
// the child labels are already destroyed, so the fonts they used are freed after them.
struct Startup {
    HWND hwnd = nullptr;
    bool ownedByWindow = false;
    platform::UniqueHbitmap picture;
    platform::UniqueHfont font;
    platform::UniqueHfont bold;
    platform::UniqueHcursor hand;
    bool pressed = false;     // a button press began on the window's own surface
    bool aboutModal = false;  // the about mode's wait is running
};

Startup* State(HWND hwnd) { return platform::StateOf<Startup>(hwnd); }

// This is a linear search over the six rows; it returns null for any window that is not one of the
// labels, such as a tooltip window.
const LabelDesign* DesignOf(HWND label) {
    int id = GetDlgCtrlID(label);
    for (const LabelDesign& d : kLabels)
        if (d.id == id) return &d;
    return nullptr;
}

// The labels are transparent: whatever lay under a changed label is painted again first.
void SetLabelText(HWND hwnd, int id, const std::string& text) {
    HWND label = GetDlgItem(hwnd, id);
    if (!label) return;
    SetWindowTextW(label, platform::Widen(text).c_str());
    RECT r;
    GetWindowRect(label, &r);
    // The rectangle is passed as two points, so both corners move from screen to client
    // coordinates.
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
    // The erase makes WM_ERASEBKGND paint the picture over the old text, and RDW_ALLCHILDREN then
    // lets the label draw its new text on top.
    RedrawWindow(hwnd, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Show(HWND hwnd, int id) { ShowWindow(GetDlgItem(hwnd, id), SW_SHOW); }

void Form_Load(Startup& s) {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    // A missing or unreadable picture leaves this null, and Paint then fills with the window
    // colour.
    s.picture.reset(LoadPackedBitmap(inst, IDB_SPLASH));
    s.font = platform::SimSunFont(-12);
    s.bold = platform::SimSunFont(-16, FW_BOLD);
    // If this load fails, WM_SETCURSOR falls back to the system hand cursor.
    s.hand.reset(static_cast<HCURSOR>(LoadImageW(inst, MAKEINTRESOURCEW(IDC_SKIN_HAND), IMAGE_CURSOR, 32, 32, 0)));
    HWND tip = platform::CreateToolTips(s.hwnd);
    for (const LabelDesign& d : kLabels) {
        // SS_NOTIFY makes a label report STN_CLICKED to the window. The rows that start hidden are
        // shown only by the about mode.
        DWORD style = WS_CHILD | SS_LEFT | SS_NOPREFIX | SS_NOTIFY | (d.shown ? WS_VISIBLE : 0);
        HWND label = CreateWindowExW(0, L"STATIC", d.text ? platform::Widen(d.text).c_str() : L"", style, d.place.left,
                                     d.place.top, d.place.right - d.place.left, d.place.bottom - d.place.top, s.hwnd,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(d.id)), inst, nullptr);
        // A label that cannot be created is skipped, and the rest are still made.
        if (!label) continue;
        SetWindowFont(label, d.id == IDC_STARTUP_PRODUCT ? s.bold.get() : s.font.get(), FALSE);
        if (tip && d.tip) {
            std::wstring text = platform::Widen(d.tip);
            TOOLINFOW ti{};
            ti.cbSize = sizeof ti;
            // TTF_IDISHWND makes uId the label's handle, and TTF_SUBCLASS lets the tooltip watch
            // that label's mouse itself, so no messages have to be relayed.
            ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            ti.hwnd = s.hwnd;
            ti.uId = reinterpret_cast<UINT_PTR>(label);
            ti.lpszText = text.data();
            SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
        }
    }
    // The version label stays hidden but gets its text now, so the about mode only has to show it.
    SetLabelText(s.hwnd, IDC_STARTUP_VERSION, VersionLine());
    // After kTimer1Interval milliseconds (8000), WM_TIMER unloads the splash unless the about mode
    // has killed the timer first.
    SetTimer(s.hwnd, kTimer1Id, kTimer1Interval, nullptr);
}

void Unload(Startup& s) { DestroyWindow(s.hwnd); }

void Label_Click(Startup&, int id) {
    switch (id) {
        case IDC_STARTUP_HOMEPAGE:
            skin::OpenHome();
            break;
        case IDC_STARTUP_SYSINFO:
            StartSysInfo();
            break;
        case IDC_STARTUP_MAILBOX:
            skin::SendFeedback();
            break;
        default:  // the other labels have no click of their own
            break;
    }
}

// The memory DC gets the old object selected back before UniqueHdc deletes it, so the picture is
// not left selected in a DC that is being deleted.
void Paint(Startup& s, HDC dc) {
    RECT all{0, 0, kWidth, kHeight};
    if (!s.picture) {
        FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
        return;
    }
    platform::UniqueHdc mem(CreateCompatibleDC(dc));
    HGDIOBJ old = SelectObject(mem.get(), s.picture.get());
    BitBlt(dc, 0, 0, kWidth, kHeight, mem.get(), 0, 0, SRCCOPY);
    SelectObject(mem.get(), old);
}

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Startup* s = platform::WindowState<Startup>(hwnd, msg, lp);
    if (!s) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
        // Returning 1 marks the background as erased, so the picture drawn here is what the
        // transparent labels show through.
        case WM_ERASEBKGND:
            Paint(*s, reinterpret_cast<HDC>(wp));
            return 1;
        // A NULL_BRUSH together with TRANSPARENT mode keeps the static control from filling its
        // rectangle. A window with no design row gets the dark grey text colour.
        case WM_CTLCOLORSTATIC: {  // text straight on the picture; links in blue
            const LabelDesign* d = DesignOf(reinterpret_cast<HWND>(lp));
            SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
            SetTextColor(reinterpret_cast<HDC>(wp), d && d->clickable ? RGB(0, 51, 153) : RGB(32, 32, 32));
            return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        }
        case WM_SETCURSOR:
            // Here wp is the window under the cursor, and only clickable labels get the hand;
            // every other window falls through to DefWindowProc and its class cursor.
            if (const LabelDesign* d = DesignOf(reinterpret_cast<HWND>(wp)); d && d->clickable) {
                SetCursor(s->hand ? s->hand.get() : LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        case WM_COMMAND:
            // The id of the clicked label arrives in LOWORD; labels that are not clickable do
            // nothing in Label_Click.
            if (HIWORD(wp) == STN_CLICKED) Label_Click(*s, LOWORD(wp));
            return 0;
        case WM_LBUTTONDOWN:
            s->pressed = true;
            return 0;
        case WM_LBUTTONUP:  // Form_Click
            // A press on a label goes to that label, not to this window, so only a press and
            // release on the picture itself closes the window.
            if (s->pressed) Unload(*s);
            return 0;
        case WM_TIMER:
            // Only the splash ever gets here, since the about mode kills the timer before it
            // waits.
            if (wp == kTimer1Id) Unload(*s);  // Timer1_Timer
            return 0;
        case WM_DESTROY:
            KillTimer(hwnd, kTimer1Id);
            return 0;
        case WM_NCDESTROY:
            platform::EndWindowState(hwnd, s);
            return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// A program path as one word of a command line, blanks and all.
std::string Quoted(const std::string& program) {
    // For example, C:\Program Files\x.exe becomes "C:\Program Files\x.exe" with quotes around it,
    // while a path that already begins with a quote is returned unchanged.
    return !program.empty() && program.front() == '"' ? program : '"' + program + '"';
}

// The window of this thread, loaded now if it is not.
HWND Loaded() {
    // Each thread has at most one of these windows, so an about request made while the splash is
    // up reuses the splash window.
    if (HWND found = platform::FindThreadWindow(kStartupClass)) return found;

    HINSTANCE inst = GetModuleHandleW(nullptr);
    std::wstring cls = platform::Widen(kStartupClass);
    platform::RegisterWindowClass(kStartupClass, WndProc, {.icon = LoadIconW(inst, MAKEINTRESOURCEW(IDI_TOOL))});

    // At 15 twips a pixel, 6300 twips is 420 pixels, so a 1024-pixel-wide screen gives x = (1024 -
    // 420) / 2 = 302.
    int x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    Startup* state = platform::CreateWithState(std::make_unique<Startup>(), [&](Startup* s) {
        // WS_POPUP gives no caption, WS_EX_TOOLWINDOW keeps the window off the taskbar, and it has
        // no owner.
        return CreateWindowExW(WS_EX_TOOLWINDOW, cls.c_str(), L"", WS_POPUP, x, y, kWidth, kHeight, nullptr, nullptr,
                               inst, s);
    });
    // If creation fails, both callers get null and do nothing.
    if (!state) return nullptr;
    Form_Load(*state);
    return state->hwnd;
}

}  // namespace

std::string VersionLine() {
    // The numbers are not padded: a minor of 71 reads "0.71", while a minor of 7 reads "0.7".
    return "Velmo快捷小工具  版本:" + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor);
}

void Startup_ShowSplash() {
    // On top, but the keyboard stays where the user has it while the tool starts.
    if (HWND hwnd = Loaded())
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Startup_ShowAbout() {
    HWND hwnd = Loaded();
    Startup* s = hwnd ? State(hwnd) : nullptr;
    if (!s) return;
    // aboutModal is only ever set here, and a new load starts it false, so a second call made
    // during the wait returns at once.
    if (s->aboutModal) {  // already waiting: bringing it forward is enough
        SetForegroundWindow(hwnd);
        return;
    }
    // Killing the timer here keeps the eight-second close from ending the about window. The hidden
    // labels are then shown, and the product line is swapped for the author line.
    Show(hwnd, IDC_STARTUP_SYSINFO);
    KillTimer(hwnd, kTimer1Id);
    Show(hwnd, IDC_STARTUP_HOMEPAGE);
    Show(hwnd, IDC_STARTUP_MAILBOX);
    Show(hwnd, IDC_STARTUP_VERSION);
    SetLabelText(hwnd, IDC_STARTUP_PRODUCT, kAuthorLine);
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    s->aboutModal = true;
    // The flag is set before the wait, so a second call made while the wait runs only brings the
    // window forward.
    platform::RunModal(hwnd, MainHwnd);
}

// The second location is tried only when the first key or value cannot be read. A readable PATH
// that is empty, or one that fails to start, goes straight to the message.
void StartSysInfo() {
    std::string path;
    if (GetKeyValue(HKEY_LOCAL_MACHINE, kMsInfoKey, "PATH", path)) {
        if (!path.empty() && platform::World().StartProcess(Quoted(path), SW_SHOWNORMAL)) return;
    } else if (GetKeyValue(HKEY_LOCAL_MACHINE, kToolsLocationKey, "MSINFO", path)) {
        std::string program = path + "\\MSINFO32.EXE";
        // The program is started only if the file exists and is not a directory.
        DWORD attributes = GetFileAttributesW(platform::Widen(program).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
            platform::World().StartProcess(Quoted(program), SW_SHOWNORMAL))
            return;
    }
    platform::MsgBox(kSysInfoFailed, MB_OK);
}

bool GetKeyValue(HKEY keyRoot, const std::string& keyName, const std::string& subKeyRef, std::string& keyVal) {
    platform::UniqueHkey key;
    // Reading is all this needs; asking for more would fail for a standard user under HKLM.
    if (RegOpenKeyExW(keyRoot, platform::Widen(keyName).c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) {
        keyVal.clear();
        return false;
    }
    // A value larger than 1024 bytes makes the query fail, which returns false with keyVal
    // cleared. The buffer is aligned so it can be read as a DWORD.
    alignas(DWORD) BYTE buffer[1024] = {};
    DWORD size = sizeof buffer, type = 0;
    if (RegQueryValueExW(key.get(), platform::Widen(subKeyRef).c_str(), nullptr, &type, buffer, &size) !=
        ERROR_SUCCESS) {
        keyVal.clear();
        return false;
    }
    if (type == REG_SZ) {
        // The size counts bytes, and the text is cut at its first NUL. For example, 10 bytes
        // holding "abcd" and its terminator give 5 characters and end as "abcd".
        std::wstring text(reinterpret_cast<const wchar_t*>(buffer), size / sizeof(wchar_t));
        if (size_t nul = text.find(L'\0'); nul != std::wstring::npos) text.resize(nul);
        keyVal = platform::Narrow(text);
    } else if (type == REG_DWORD && size >= sizeof(DWORD)) {
        DWORD number = 0;
        std::memcpy(&number, buffer, sizeof number);
        // The number is read as signed, so 0xFFFFFFFF gives "-1".
        keyVal = std::to_string(static_cast<int32_t>(number));
    }
    return true;
}

}  // namespace core
