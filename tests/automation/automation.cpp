/*
 * Windows automation helpers for tests that drive a program from outside. They convert between
 * UTF-8 and UTF-16, and wait by polling while pumping the test's own messages. They find top-level
 * and child windows by class, title and process, and read and answer standard message boxes by
 * their button ids and captions. They also synthesize keyboard and mouse input through SendInput,
 * save screenshots, and pick artifact paths. Process owns the handles from CreateProcessW and puts
 * each program into a job that is killed when the test program ends; destroying or move-assigning
 * a Process kills the program it holds.
 */
#include "automation/automation.h"

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace autom {

// The first call measures and the second fills. The length is passed explicitly, so no terminator
// is added and embedded nulls survive. Empty input returns early because the size query would
// report 0.
std::wstring Widen(const std::string& s) {
    if (s.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string Narrow(const std::wstring& w) {
    if (w.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// Dispatches this thread's messages throughout the span, so windows the test itself owns keep
// answering. Each sleep is at most 10 ms and ends early when input arrives.
void PumpFor(Ms span) {
    auto end = std::chrono::steady_clock::now() + span;
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        auto left = std::chrono::duration_cast<Ms>(end - std::chrono::steady_clock::now());
        // Leaving here once the span has run out keeps a zero or negative wait from being passed
        // on.
        if (left.count() <= 0) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<long long>(left.count(), 10)),
                                  QS_ALLINPUT);
    } while (std::chrono::steady_clock::now() < end);
}

// The condition is checked before any pumping, so an already-true condition returns at once. It
// also gets one last check after the pump that crosses the deadline.
bool WaitUntil(const std::function<bool()>& done, Ms limit, Ms step) {
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        PumpFor(step);
    }
}

// SetForegroundWindow can be refused, so the foreground is awaited. Then a WM_NULL round trip
// makes sure the window's thread has handled what came before. limit serves both as the wait and
// as the message timeout.
bool ActivateForKeys(HWND window, Ms limit) {
    SetForegroundWindow(window);
    if (!WaitUntil([&] { return GetForegroundWindow() == window; }, limit)) return false;
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(limit.count()), &ignored) != 0;
}

std::string WindowText(HWND hwnd) {
    int n = GetWindowTextLengthW(hwnd);
    std::wstring w(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(hwnd, w.data(), n + 1);
    // Cuts at the first null, in case fewer characters came back than the length promised.
    w.resize(wcslen(w.c_str()));
    return Narrow(w);
}

// Works like BoxText, but returns "<no answer>" when the length query times out.
std::string ControlText(HWND control) {
    DWORD_PTR n = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 5000, &n)) return "<no answer>";
    std::wstring w(n + 1, L'\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutW(control, WM_GETTEXT, w.size(), reinterpret_cast<LPARAM>(w.data()), SMTO_NORMAL, 5000, &got);
    w.resize(got);
    return Narrow(w);
}

std::string ClassName(HWND hwnd) {
    wchar_t buf[256] = {};
    // Class names longer than 255 characters come back truncated.
    GetClassNameW(hwnd, buf, 256);
    return Narrow(buf);
}

DWORD ProcessOf(HWND hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

namespace {
// An empty cls or title and a pid of 0 each mean no filter on that field.
struct FindArgs {
    std::string cls, title;
    DWORD pid;
    bool visibleOnly;
    std::vector<HWND> found;
};

BOOL CALLBACK Collect(HWND hwnd, LPARAM lp) {
    auto* a = reinterpret_cast<FindArgs*>(lp);
    // Visibility is checked first, since it is the cheapest test; returning TRUE keeps the
    // enumeration going.
    if (a->visibleOnly && !IsWindowVisible(hwnd)) return TRUE;
    if (a->pid && ProcessOf(hwnd) != a->pid) return TRUE;
    if (!a->cls.empty() && ClassName(hwnd) != a->cls) return TRUE;
    if (!a->title.empty() && WindowText(hwnd) != a->title) return TRUE;
    a->found.push_back(hwnd);
    return TRUE;
}
}  // namespace

std::vector<HWND> FindTopWindows(const std::string& cls, const std::string& title, DWORD pid, bool visibleOnly) {
    FindArgs a{cls, title, pid, visibleOnly, {}};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&a));
    return a.found;
}

HWND FindTopWindow(const std::string& cls, const std::string& title, DWORD pid, bool visibleOnly) {
    auto all = FindTopWindows(cls, title, pid, visibleOnly);
    // The first window in enumeration order wins.
    return all.empty() ? nullptr : all.front();
}

HWND WaitForTopWindow(const std::string& cls, const std::string& title, DWORD pid, Ms limit, bool visibleOnly) {
    HWND found = nullptr;
    // The WaitUntil result is not needed, because found stays null on timeout.
    WaitUntil([&] { return (found = FindTopWindow(cls, title, pid, visibleOnly)) != nullptr; }, limit);
    return found;
}

// EnumChildWindows reaches descendants at every depth, and the callback stops at the first match.
HWND FindChild(HWND parent, const std::string& cls, const std::string& text) {
    struct Args {
        std::string cls, text;
        HWND found;
    } a{cls, text, nullptr};
    struct Cb {
        static BOOL CALLBACK Each(HWND h, LPARAM lp) {
            auto* a = reinterpret_cast<Args*>(lp);
            if (!a->cls.empty() && ClassName(h) != a->cls) return TRUE;
            if (!a->text.empty() && WindowText(h) != a->text) return TRUE;
            a->found = h;
            return FALSE;
        }
    };
    EnumChildWindows(parent, Cb::Each, reinterpret_cast<LPARAM>(&a));
    return a.found;
}

std::optional<MessageBoxInfo> ReadMessageBox(HWND box) {
    if (!IsWindow(box) || ClassName(box) != "#32770") return std::nullopt;
    MessageBoxInfo info;
    info.hwnd = box;
    info.title = WindowText(box);
    // The text is read from the child with id 0xFFFF. If there is no such child, text stays empty.
    if (HWND text = GetDlgItem(box, 0xFFFF)) info.text = WindowText(text);
    struct Cb {
        static BOOL CALLBACK Each(HWND h, LPARAM lp) {
            auto* i = reinterpret_cast<MessageBoxInfo*>(lp);
            std::string cls = ClassName(h);
            if (cls == "Button") {
                i->buttons.push_back(WindowText(h));
                i->buttonIds.push_back(GetDlgCtrlID(h));
            }
            // A box without an icon still has the icon's static control, with no icon in it.
            if (cls == "Static" && (GetWindowLongW(h, GWL_STYLE) & SS_ICON) && IsWindowVisible(h) &&
                SendMessageW(h, STM_GETICON, 0, 0) != 0)
                i->hasIcon = true;
            return TRUE;
        }
    };
    EnumChildWindows(box, Cb::Each, reinterpret_cast<LPARAM>(&info));
    return info;
}

std::optional<MessageBoxInfo> WaitForMessageBox(DWORD pid, Ms limit) {
    HWND box = WaitForTopWindow("#32770", {}, pid, limit, true);
    if (!box) return std::nullopt;
    // Give the box a moment to fill in its text.
    std::optional<MessageBoxInfo> info;
    // Polls for up to 2 s until at least one button has been read. Whatever was read last is
    // returned, even with no buttons.
    WaitUntil([&] { return (info = ReadMessageBox(box)) && !info->buttons.empty(); }, 2s);
    return info;
}

// Captions as the box's buttons read them in the Chinese system language. Unknown ids give an
// empty string.
std::string ButtonCaption(int buttonId) {
    switch (buttonId) {
        case IDOK:
            return "确定";
        case IDCANCEL:
            return "取消";
        case IDABORT:
            return "中止(&A)";
        case IDRETRY:
            return "重试(&R)";
        case IDIGNORE:
            return "忽略(&I)";
        case IDYES:
            return "是(&Y)";
        case IDNO:
            return "否(&N)";
        default:
            return {};
    }
}

std::vector<std::string> ButtonCaptions(UINT type) {
    std::vector<int> ids;
    // Masking drops the icon and default-button flags, so MB_OK | MB_ICONERROR gives {"确定"}. Types
    // not listed give an empty vector.
    switch (type & MB_TYPEMASK) {
        case MB_OK:
            ids = {IDOK};
            break;
        case MB_OKCANCEL:
            ids = {IDOK, IDCANCEL};
            break;
        case MB_ABORTRETRYIGNORE:
            ids = {IDABORT, IDRETRY, IDIGNORE};
            break;
        case MB_YESNOCANCEL:
            ids = {IDYES, IDNO, IDCANCEL};
            break;
        case MB_YESNO:
            ids = {IDYES, IDNO};
            break;
        case MB_RETRYCANCEL:
            ids = {IDRETRY, IDCANCEL};
            break;
    }
    std::vector<std::string> captions;
    for (int id : ids) captions.push_back(ButtonCaption(id));
    return captions;
}

bool AnswerMessageBox(HWND box, int buttonId, Ms limit) {
    auto info = ReadMessageBox(box);
    if (!info) {
        std::fprintf(stderr, "AnswerMessageBox: %p is no message box\n", static_cast<void*>(box));
        return false;
    }
    HWND button = nullptr;
    for (size_t i = 0; i < info->buttonIds.size(); ++i) {
        if (info->buttonIds[i] != buttonId) continue;
        // A box with the right id but another caption is refused with a message, not clicked.
        if (info->buttons[i] != ButtonCaption(buttonId)) {
            std::fprintf(stderr, "AnswerMessageBox: button %d of \"%s\" reads \"%s\", not \"%s\"\n", buttonId,
                         info->text.c_str(), info->buttons[i].c_str(), ButtonCaption(buttonId).c_str());
            return false;
        }
        button = GetDlgItem(box, buttonId);
    }
    if (!button) {
        std::string has;
        for (const std::string& caption : info->buttons) has += " [" + caption + "]";
        std::fprintf(stderr, "AnswerMessageBox: \"%s\" has no button %d (%s); it has%s\n", info->text.c_str(), buttonId,
                     ButtonCaption(buttonId).c_str(), has.c_str());
        return false;
    }
    // Pressed as a click on the button itself, which only a button the box has can take.
    PostMessageW(button, BM_CLICK, 0, 0);
    return WaitUntil([&] { return !IsWindow(box); }, limit);
}

namespace {
// Both the virtual key and its scan code are set. VK_PRIOR to VK_DELETE, which covers the
// navigation keys, and the Windows keys are marked extended.
INPUT Key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (vk == VK_LWIN || vk == VK_RWIN || (vk >= VK_PRIOR && vk <= VK_DELETE)) in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    return in;
}
}  // namespace

// Modifiers go down in order, then the key goes down and up, then the modifiers go up in reverse.
// For example, {VK_CONTROL} and 'V' give Ctrl down, V down, V up, Ctrl up, all in one SendInput
// call so nothing interleaves.
void PressKeys(const std::vector<WORD>& modifiers, WORD key) {
    std::vector<INPUT> seq;
    for (WORD m : modifiers) seq.push_back(Key(m, false));
    seq.push_back(Key(key, false));
    seq.push_back(Key(key, true));
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) seq.push_back(Key(*it, true));
    SendInput(static_cast<UINT>(seq.size()), seq.data(), sizeof(INPUT));
}

// Each UTF-16 unit goes out as a Unicode key down and up, whatever the keyboard layout. A
// surrogate pair goes as two units, and "\r" arrives as a character.
void TypeText(const std::wstring& text) {
    std::vector<INPUT> seq;
    for (wchar_t c : text) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wScan = c;
        in.ki.dwFlags = KEYEVENTF_UNICODE;
        seq.push_back(in);
        in.ki.dwFlags |= KEYEVENTF_KEYUP;
        seq.push_back(in);
    }
    if (!seq.empty()) SendInput(static_cast<UINT>(seq.size()), seq.data(), sizeof(INPUT));
}

void ClickAt(int x, int y, bool right) {
    // The move and the buttons in one batch: a separate SetCursorPos can still be on its way when the
    // press arrives, and the press then lands where the pointer was before.
    INPUT in[3]{};
    in[0].type = in[1].type = in[2].type = INPUT_MOUSE;
    // Absolute coordinates run from 0 to 65535 across the screen. On a 1920-pixel-wide screen, x
    // 959 gives MulDiv(959, 65535, 1919) = 32750.
    in[0].mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    in[0].mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    in[2].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    SendInput(3, in, sizeof(INPUT));
}

int CountTrayIcons() {
    // Counts icons of both kinds: those embedded in the tray window and those docked as top-level
    // windows.
    HWND tray = FindTopWindow("", "Wine System Tray");
    int n = 0;
    if (tray) {
        struct Cb {
            static BOOL CALLBACK Each(HWND h, LPARAM lp) {
                if (ClassName(h) == "__winex11_tray_icon") ++*reinterpret_cast<int*>(lp);
                return TRUE;
            }
        };
        EnumChildWindows(tray, Cb::Each, reinterpret_cast<LPARAM>(&n));
    }
    // Icons docked to an X tray are top-level windows of that class.
    n += static_cast<int>(FindTopWindows("__winex11_tray_icon").size());
    return n;
}

std::string ArtifactPath(const std::string& name) {
    const char* dir = std::getenv("ZENTRI_ARTIFACTS");
    std::string base;
    if (dir && *dir) {
        base = dir;
        // A Unix path from the test script: reach it through Wine's Z: drive.
        if (base[0] == '/') {
            base = "Z:" + base;
            for (char& c : base)
                if (c == '/') c = '\\';
        }
    } else {
        wchar_t tmp[MAX_PATH];
        GetTempPathW(MAX_PATH, tmp);
        base = Narrow(tmp);
    }
    if (!base.empty() && base.back() != '\\') base += '\\';
    // Only the last level is created. A failure, for example because the folder exists, is
    // ignored.
    CreateDirectoryW(Widen(base).c_str(), nullptr);
    return base + name;
}

// Copies screen pixels inside the window's rectangle, so anything covering the window is captured
// as well. A positive height makes the section bottom-up, which is the row order a BMP file
// stores.
bool SaveScreenshot(HWND hwnd, const std::string& path) {
    RECT r;
    if (!GetWindowRect(hwnd, &r)) return false;
    int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    SelectObject(mem, old);
    // Each row is padded to 4 bytes: a width of 101 gives 303 bytes, rounded up to 304.
    DWORD stride = (static_cast<DWORD>(w) * 3 + 3) & ~3u;
    DWORD size = stride * static_cast<DWORD>(h);
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
    fh.bfSize = fh.bfOffBits + size;
    bool ok = false;
    if (FILE* f = _wfopen(Widen(path).c_str(), L"wb")) {
        ok = fwrite(&fh, sizeof fh, 1, f) == 1 && fwrite(&bi.bmiHeader, sizeof bi.bmiHeader, 1, f) == 1 &&
             fwrite(bits, 1, size, f) == size;
        // A failed close also counts as failure, so ok is true only when all three writes and the
        // close succeed.
        ok = fclose(f) == 0 && ok;
    }
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return ok;
}

// The destructor kills the program if it is still running.
Process::~Process() { Kill(); }

// The source is left without handles, so its destructor does nothing.
Process::Process(Process&& o) noexcept : info_(o.info_) { o.info_ = {}; }

Process& Process::operator=(Process&& o) noexcept {
    if (this != &o) {
        // The program this object held is killed before it takes over the other one.
        Kill();
        info_ = o.info_;
        o.info_ = {};
    }
    return *this;
}

namespace {
// The job every started program runs in, with what it starts in turn. Its one handle is this
// process's: when the test program ends, however it ends, the system ends them all with it.
HANDLE EndsWithTheTest() {
    // Created on the first call and kept until the test program exits. If creation fails, the job
    // is null and programs run outside any job.
    static HANDLE job = [] {
        HANDLE j = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (j && !SetInformationJobObject(j, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
            CloseHandle(j);
            j = nullptr;
        }
        if (!j) std::fprintf(stderr, "no job object (%lu): programs may outlive a failed test\n", GetLastError());
        return j;
    }();
    return job;
}
}  // namespace

Process Process::Start(const std::string& commandLine, const std::string& workDir) {
    Process p;
    std::wstring cmd = Widen(commandLine);
    std::wstring dir = Widen(workDir);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // Suspended until it is in the job, so nothing it starts can escape it.
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        workDir.empty() ? nullptr : dir.c_str(), &si, &p.info_)) {
        p.info_ = {};
        return p;
    }
    if (HANDLE job = EndsWithTheTest(); job && !AssignProcessToJobObject(job, p.info_.hProcess))
        std::fprintf(stderr, "not in the job (%lu): %s may outlive a failed test\n", GetLastError(),
                     commandLine.c_str());
    // Resumed only after the job assignment has been tried. WaitForInputIdle then waits up to 5 s,
    // and its result is ignored.
    ResumeThread(p.info_.hThread);
    WaitForInputIdle(p.info_.hProcess, 5000);
    return p;
}

// A zero-timeout wait polls without blocking.
bool Process::Running() const { return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }

// Returns nullopt both when there is no process and when it has not ended within limit. Messages
// are pumped while waiting.
std::optional<DWORD> Process::Wait(Ms limit) {
    if (!info_.hProcess) return std::nullopt;
    bool ended = WaitUntil([&] { return !Running(); }, limit);
    if (!ended) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

void Process::Kill() {
    if (!info_.hProcess) return;
    if (Running()) {
        // Ends the program with exit code 99 and waits up to 5 s for it to end.
        TerminateProcess(info_.hProcess, 99);
        WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
    // Zeroing info_ makes a second Kill, for example from the destructor, return at once.
    info_ = {};
}

std::string TestFolder() {
    wchar_t path[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    std::wstring p = path;
    // Cuts at the last slash of either kind, so this is the folder of the running test executable.
    return Narrow(p.substr(0, p.find_last_of(L"\\/")));
}

}  // namespace autom
