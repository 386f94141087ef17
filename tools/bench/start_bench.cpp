// Starts of the address book and the tray tool beside floors doing the same work, each a fresh
// process started by this driver, so that start_bench.sh can run them in turn and compare.
//   start_bench start EXE DIR CLASS   times EXE (run in DIR) until its window of class CLASS is shown
//                                     and painted; prints ms=...
//   start_bench floor DIR             the address book's floor: one window with the first record's
//                                     fields in edit boxes, read with bare SQLite from DIR\data
//   start_bench rest EXE DIR SECONDS  starts EXE, waits SECONDS, prints its private memory (MB)
//   start_bench idle                  the tray tool's floor: a hidden window, one icon, a 300 ms and a
//                                     1 s timer
// "floor DIR comctl" and "idle comctl" also load the common controls library first, as both programs
// do (their controls, tool tips and subclassed boxes need it): Wine's costs for it, shown apart.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <sqlite3.h>

#include "addressbook/ContactDb.h"
#include "addressbook/ContactRecord.h"
#include "automation/automation.h"
#include "platform/Registry.h"
#include "platform/Settings.h"
#include "platform/Utf.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

BOOL CALLBACK AnyUpdate(HWND child, LPARAM found) {
    if (GetUpdateRect(child, nullptr, FALSE)) *reinterpret_cast<bool*>(found) = true;
    return TRUE;
}

// Shown and painted: visible, its thread back in its message loop, nothing left to paint.
bool ShownAndPainted(HWND w) {
    if (!w || !IsWindowVisible(w)) return false;
    DWORD_PTR r = 0;
    if (!SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &r)) return false;
    bool pending = GetUpdateRect(w, nullptr, FALSE) != FALSE;
    if (!pending) EnumChildWindows(w, AnyUpdate, reinterpret_cast<LPARAM>(&pending));
    return !pending;
}

void End(autom::Process& p, HWND w) {
    if (w) PostMessageW(w, WM_CLOSE, 0, 0);
    if (!p.Wait(autom::Ms(10000))) p.Kill();
}

int Start(const std::string& exe, const std::string& dir, const std::string& cls) {
    auto start = Clock::now();
    autom::Process p = autom::Process::Start(exe, dir);
    if (!p.Valid()) return 1;
    HWND w = nullptr;
    double ms = -1;
    while (Ms(start) < 60000 && p.Running()) {
        if (!w) w = autom::FindTopWindow(cls, {}, p.Pid(), true);
        if (ShownAndPainted(w)) {
            ms = Ms(start);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    End(p, w);
    if (ms < 0) return 1;
    std::printf("ms=%.1f\n", ms);
    return 0;
}

// ---- the address book's floor ----

LRESULT CALLBACK FloorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void Loop() {
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

void LoadCommonControls() { LoadLibraryW(L"comctl32.dll"); }

int Floor(const std::string& dir) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(addressbook::DatabasePath(dir).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM adddata ORDER BY number, rowid LIMIT 1", -1, &st, nullptr);
    bool row = sqlite3_step(st) == SQLITE_ROW;
    WNDCLASSW wc{};
    wc.lpfnWndProc = FloorProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"StartBenchFloor";
    RegisterClassW(&wc);
    HWND w = CreateWindowExW(0, wc.lpszClassName, L"floor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 480, 560, nullptr,
                             nullptr, wc.hInstance, nullptr);
    for (int c = 0; c < static_cast<int>(addressbook::kFieldCount); ++c) {
        const char* text = row ? reinterpret_cast<const char*>(sqlite3_column_text(st, c)) : nullptr;
        CreateWindowExW(0, L"EDIT", platform::Widen(text ? text : "").c_str(),
                        WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 8 + (c % 2) * 230, 8 + (c / 2) * 22, 220,
                        20, w, nullptr, wc.hInstance, nullptr);
    }
    sqlite3_finalize(st);
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    Loop();
    sqlite3_close(db);
    return 0;
}

// ---- the tray tool at rest, and its floor ----

// As after an installation that has run once: no question at start.
void MarkInstalled() {
    HKEY k;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, platform::SettingsKeyPath(platform::kSettingsApp).c_str(), 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &k, nullptr) != ERROR_SUCCESS)
        return;
    std::wstring text = platform::Widen(platform::kInstallExpected);
    RegSetValueExW(k, platform::Widen(platform::kInstallMarker).c_str(), 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
    platform::WriteSetting(platform::kSettingsApp, "Config", "Firstrun", "yes");
}

int Rest(const std::string& exe, const std::string& dir, int seconds) {
    MarkInstalled();
    autom::Process p = autom::Process::Start(exe, dir);
    if (!p.Valid()) return 1;
    auto start = Clock::now();
    while (Ms(start) < seconds * 1000.0) {
        // A question at start (a new installation's mail server) is answered no: no check runs.
        if (HWND box = autom::FindTopWindow("#32770", {}, p.Pid(), true)) PostMessageW(box, WM_COMMAND, IDNO, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    HANDLE h = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, p.Pid());
    PROCESS_MEMORY_COUNTERS_EX pmc{};
    pmc.cb = sizeof pmc;
    bool ok = h && GetProcessMemoryInfo(h, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof pmc);
    if (h) CloseHandle(h);
    p.Kill();  // a close would ask whether to end
    if (!ok) return 1;
    // Wine leaves PrivateUsage 0 for another process; its page-file figure is the private one.
    SIZE_T priv = pmc.PrivateUsage ? pmc.PrivateUsage : pmc.PagefileUsage;
    std::printf("private=%.2f resident=%.2f\n", static_cast<double>(priv) / (1024.0 * 1024.0),
                static_cast<double>(pmc.WorkingSetSize) / (1024.0 * 1024.0));
    return 0;
}

LRESULT CALLBACK IdleProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER) return 0;
    return FloorProc(hwnd, msg, wp, lp);
}

int Idle() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = IdleProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"StartBenchIdle";
    RegisterClassW(&wc);
    HWND w = CreateWindowExW(0, wc.lpszClassName, L"idle", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                             wc.hInstance, nullptr);
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof nid;
    nid.hWnd = w;
    nid.uID = 1;
    nid.uFlags = NIF_ICON | NIF_TIP;
    nid.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
    lstrcpyW(nid.szTip, L"idle");
    Shell_NotifyIconW(NIM_ADD, &nid);
    SetTimer(w, 1, 300, nullptr);
    SetTimer(w, 2, 1000, nullptr);
    Loop();
    Shell_NotifyIconW(NIM_DELETE, &nid);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> a(argv, argv + argc);
    if (argc == 5 && a[1] == "start") return Start(a[2], a[3], a[4]);
    bool comctl = a.back() == "comctl";
    if (comctl) {
        LoadCommonControls();
        a.pop_back();
        --argc;
    }
    if (argc == 3 && a[1] == "floor") return Floor(a[2]);
    if (argc == 5 && a[1] == "rest") return Rest(a[2], a[3], std::atoi(argv[4]));
    if (argc == 2 && a[1] == "idle") return Idle();
    std::fprintf(stderr,
                 "usage: start_bench start EXE DIR CLASS | floor DIR [comctl] | rest EXE DIR SECONDS | idle [comctl]\n");
    return 2;
}
