// The tray tool's end after 是 on its exit question, beside floors: minimal programs that end the same
// way. Each run is a fresh process started by this driver, so exit_bench.sh can run them in turn.
//   exit_bench exit EXE DIR CLASS ask   starts EXE in DIR (with the install marker in place), shows
//                                       its window of class CLASS (the tool's icon double-click), asks
//                                       it to close from its system menu, answers 是 and times from the
//                                       answer: the box hidden (box=) and the window hidden (hidden=)
//                                       as Win32 sees them (a plain hide under Wine leaves a window on
//                                       the screen about 2 s more; the tool's window leaves at once),
//                                       the window gone (gone=), the icon gone (icon=) and the process
//                                       ended (end=), in ms
//   exit_bench exit EXE DIR CLASS plain the same, but WM_CLOSE is posted and timed from there
//   exit_bench asking                   floor: one visible window with the tool's styles and one icon
//                                       that asks the same question at close, ends on 是 and removes
//                                       its icon when its window is destroyed
//   exit_bench plain                    floor: the same window without an icon, closed without a
//                                       question (one window close: what Wine itself needs)
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <windows.h>
#include <shellapi.h>

#include "automation/automation.h"
#include "platform/Settings.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

constexpr wchar_t kFloorClass[] = L"ExitBenchFloor";
constexpr UINT kFloorIconMessage = WM_APP + 1;
bool g_ask = false;

LRESULT CALLBACK FloorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CLOSE:
            if (g_ask && MessageBoxW(nullptr, L"关闭程序将导致快捷键不可用，确定吗？", L"退出程序",
                                     MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) != IDYES)
                return 0;
            DestroyWindow(hwnd);
            return 0;
        case WM_DESTROY: {
            if (!g_ask) {
                PostQuitMessage(0);
                return 0;
            }
            NOTIFYICONDATAW nid{};
            nid.cbSize = sizeof nid;
            nid.hWnd = hwnd;
            nid.uID = 1;
            Shell_NotifyIconW(NIM_DELETE, &nid);
            PostQuitMessage(0);
            return 0;
        }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

int Floor(bool ask) {  // the asking floor has the tool's icon; the plain one is one window alone
    g_ask = ask;
    HINSTANCE inst = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = FloorProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kFloorClass;
    RegisterClassW(&wc);
    HWND w = CreateWindowExW(WS_EX_TOOLWINDOW, kFloorClass, L"floor", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, 400, 300,
                             448, 387, nullptr, nullptr, inst, nullptr);
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof nid;
    nid.hWnd = w;
    nid.uID = 1;
    nid.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
    nid.uCallbackMessage = kFloorIconMessage;
    nid.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wcscpy_s(nid.szTip, L"floor");
    if (ask) Shell_NotifyIconW(NIM_ADD, &nid);
    ShowWindow(w, SW_SHOW);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}

// The first visible message box of the process with a 是 (IDYES) button.
HWND YesButton(DWORD pid, HWND* box) {
    for (HWND b : autom::FindTopWindows("#32770", {}, pid, true)) {
        HWND yes = GetDlgItem(b, IDYES);
        if (yes && IsWindowVisible(yes)) {
            *box = b;
            return yes;
        }
    }
    return nullptr;
}

int Exit(const std::string& exe, const std::string& dir, const std::string& cls, bool ask) {
    HKEY k;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, platform::SettingsKeyPath(platform::kSettingsApp).c_str(), 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &k, nullptr) == ERROR_SUCCESS) {
        const wchar_t marker[] = L"Zentri has been installed successfully";
        RegSetValueExW(k, L"install", 0, REG_SZ, reinterpret_cast<const BYTE*>(marker), sizeof marker);
        RegCloseKey(k);
    }
    platform::WriteSetting(platform::kSettingsApp, "Config", "Firstrun", "yes");
    autom::Process p = autom::Process::Start(exe, dir);
    if (!p.Valid()) return 1;
    auto fail = [&](const char* why) {
        std::fprintf(stderr, "%s\n", why);
        p.Kill();
        return 1;
    };
    HWND w = autom::WaitForTopWindow(cls, {}, p.Pid(), autom::Ms(30000), false);
    if (!w) return fail("no window");
    const int icons = autom::CountTrayIcons();
    if (!IsWindowVisible(w)) PostMessageW(w, 0x600, 11, WM_LBUTTONDBLCLK);  // the tool's icon double-click
    if (!autom::WaitUntil([&] { return IsWindowVisible(w) != FALSE; }, autom::Ms(10000))) return fail("not shown");
    // Settled: the splash (if any) gone and the window's thread idle.
    std::this_thread::sleep_for(std::chrono::milliseconds(cls == "ZentriFormMain" ? 9000 : 500));
    DWORD_PTR r = 0;
    SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &r);

    Clock::time_point from;
    HWND box = nullptr;
    if (ask) {
        PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0);
        HWND yes = nullptr;
        if (!autom::WaitUntil([&] { return (yes = YesButton(p.Pid(), &box)) != nullptr; }, autom::Ms(10000)))
            return fail("no question");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the box painted, as a user sees it
        from = Clock::now();
        PostMessageW(yes, BM_CLICK, 0, 0);
    } else {
        from = Clock::now();
        PostMessageW(w, WM_CLOSE, 0, 0);
    }
    double boxGone = -1, hidden = -1, gone = -1, iconGone = -1, ended = -1;
    while (Ms(from) < 30000 && ended < 0) {
        if (boxGone < 0 && (!box || !IsWindow(box) || !IsWindowVisible(box))) boxGone = Ms(from);
        if (hidden < 0 && (!IsWindow(w) || !IsWindowVisible(w))) hidden = Ms(from);
        if (gone < 0 && !IsWindow(w)) gone = Ms(from);
        if (iconGone < 0 && autom::CountTrayIcons() < icons) iconGone = Ms(from);
        if (!p.Running()) ended = Ms(from);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (ended < 0) return fail("did not end");
    if (gone < 0) gone = ended;
    // The notification area may drop an icon a little after its process ended.
    if (iconGone < 0 && icons > 0 &&
        autom::WaitUntil([&] { return autom::CountTrayIcons() < icons; }, autom::Ms(5000), autom::Ms(1)))
        iconGone = Ms(from);
    std::printf("box=%.0f hidden=%.0f gone=%.0f icon=%.0f end=%.0f\n", boxGone, hidden, gone, iconGone, ended);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::string mode = argc > 1 ? autom::Narrow(argv[1]) : "";
    if (mode == "asking" || mode == "plain") return Floor(mode == "asking");
    if (mode == "exit" && argc > 5) {
        return Exit(autom::Narrow(argv[2]), autom::Narrow(argv[3]), autom::Narrow(argv[4]),
                    autom::Narrow(argv[5]) == "ask");
    }
    std::fprintf(stderr, "usage: exit_bench exit EXE DIR CLASS ask|plain | asking | plain\n");
    return 2;
}
