/*
 * Holds Real, the Outside that calls the platform directly, and the switch between it and a
 * replacement set with SetWorld, which World() returns when set. Boxes and the open-file dialog
 * keep the focus where it was through FocusKeeper. The program title, folder and name come from a
 * module global and the executable's path.
 */
#include "platform/World.h"

#include <shellapi.h>
#include <mmsystem.h>

#include <algorithm>
#include <vector>

#include "platform/SystemLibraries.h"
#include "platform/UniqueHandle.h"
#include "platform/Utf.h"

namespace platform {
namespace {

// The title boxes take when none is given; empty until SetProgramTitle.
std::string g_programTitle;

bool EndsWithLnk(const std::wstring& path) {
    // The extension comparison ignores case, so ".LNK" also counts.
    return path.size() >= 4 && _wcsicmp(path.c_str() + path.size() - 4, L".lnk") == 0;
}

// Gives the focus back, when a box or dialog is answered, to the control that had it: the window
// reactivated under it puts the focus on itself (a key box waiting for its next key would lose it).
class FocusKeeper {
public:
    FocusKeeper() : focus_(GetFocus()) {}
    ~FocusKeeper() {
        // The focus is restored only to a control that still exists, is shown and is enabled, and
        // only when something else now has it.
        if (focus_ && IsWindow(focus_) && IsWindowVisible(focus_) && IsWindowEnabled(focus_) && GetFocus() != focus_)
            SetFocus(focus_);
    }
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

private:
    HWND focus_;
};

class Real final : public Outside {
public:
    int ShowMessage(HWND owner, const std::string& text, const std::optional<std::string>& title,
                    unsigned style) override {
        std::wstring t = Widen(title ? *title : g_programTitle);
        // Without an owner the box still holds every window of the program until it is answered.
        if (!owner) style |= MB_TASKMODAL;
        FocusKeeper keep;
        return ::MessageBoxW(owner, Widen(text).c_str(), t.c_str(), style);
    }
    intptr_t ShellOpen(HWND owner, const std::string& verb, const std::string& file, const std::string& params,
                       const std::string& dir, int show) override {
        // A target too long for the shell gives SE_ERR_FNF without calling ShellExecuteW.
        if (!ShellTakes(file, params)) return SE_ERR_FNF;
        std::wstring v = Widen(verb), f = Widen(file), p = Widen(params), d = Widen(dir);
        HINSTANCE r = ShellExecuteW(owner, verb.empty() ? nullptr : v.c_str(), f.c_str(),
                                    params.empty() ? nullptr : p.c_str(), dir.empty() ? nullptr : d.c_str(), show);
        // ShellExecuteW's result is a code, not a module: above 32 means success.
        return reinterpret_cast<intptr_t>(r);
    }
    bool StartProcess(const std::string& commandLine, int show) override {
        std::wstring cmd = Widen(commandLine);
        // CreateProcessW may write into its command line, so it gets a writable, NUL-ended copy.
        std::vector<wchar_t> buf(cmd.begin(), cmd.end());
        buf.push_back(L'\0');
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = static_cast<WORD>(show);
        PROCESS_INFORMATION pi{};
        if (!CreateProcessW(nullptr, buf.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
        // Both handles are closed at once: the process is started and not waited for.
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        return true;
    }
    bool PlaySoundFile(const std::string& path) override { return PlaySoundFileAsync(Widen(path)); }
    int WaveOutDeviceCount() override { return WaveOutDevices(); }
    void Beep() override { MessageBeep(MB_OK); }
    uint32_t TickMs() override { return GetTickCount(); }
};

Outside* g_world = nullptr;

// A dialog's buffer of `chars` characters holding `start`, cut to leave room for the NUL that ends it.
std::vector<wchar_t> StartBuffer(std::size_t chars, const std::string& start) {
    // At least one character, so the NUL always fits: with chars 4 and start "abcdef", the buffer
    // holds "abc" and a NUL.
    std::vector<wchar_t> buffer(std::max<std::size_t>(chars, 1), L'\0');
    std::wstring text = Widen(start);
    std::copy_n(text.begin(), std::min(text.size(), buffer.size() - 1), buffer.begin());
    return buffer;
}

}  // namespace

std::optional<std::string> Outside::ChooseOpenFile(const OpenFileRequest& request) {
    std::vector<wchar_t> file = StartBuffer(request.fileChars, request.startFile);
    std::vector<wchar_t> fileTitle = StartBuffer(request.fileTitleChars, request.startFileTitle);
    // Pairs of NUL-ended texts, ended by one more NUL.
    std::wstring filter;
    for (const auto& [name, patterns] : request.filters) {
        filter += Widen(name);
        filter.push_back(L'\0');
        filter += Widen(patterns);
        filter.push_back(L'\0');
    }
    // The extra NUL ends the list of pairs; with no filters the list is only this NUL.
    filter.push_back(L'\0');
    std::wstring dir = Widen(request.initialDir), title = Widen(request.title);
    OPENFILENAMEW ofn{};
    // The version-4.0 size of the structure, without the fields added later.
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    ofn.hwndOwner = request.owner;
    ofn.hInstance = GetModuleHandleW(nullptr);
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrFileTitle = fileTitle.data();
    ofn.nMaxFileTitle = static_cast<DWORD>(fileTitle.size());
    ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.Flags = request.flags;
    {
        // The scope restores the focus as soon as the dialog closes, before any shortcut is
        // resolved.
        FocusKeeper keep;
        if (!OpenFileDialog(ofn)) return std::nullopt;
    }
    std::wstring chosen(file.data());  // up to its NUL
    // The dialog answers with what a shortcut points to unless told otherwise; Wine's hands back a
    // typed shortcut's own path, so it is resolved here.
    if (!(request.flags & OFN_NODEREFERENCELINKS) && EndsWithLnk(chosen)) chosen = ShortcutTarget(chosen);
    return Narrow(chosen);
}

Outside& RealOutside() {
    static Real real;
    return real;
}

// A replacement, when set, takes every call in place of the real one.
Outside& World() { return g_world ? *g_world : RealOutside(); }

// Gives back the previous replacement so it can be restored; null brings back Real.
Outside* SetWorld(Outside* replacement) {
    Outside* old = g_world;
    g_world = replacement;
    return old;
}

bool ShellTakes(const std::string& file, const std::string& params) {
    // Lengths are counted in UTF-16 units, as the shell receives them.
    return Widen(file).size() + Widen(params).size() <= kLongestShellTarget;
}

void SetProgramTitle(std::string title) { g_programTitle = std::move(title); }
const std::string& ProgramTitle() { return g_programTitle; }

std::string ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A result equal to the buffer size means the path was cut, so the buffer is doubled and
        // the call repeated.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    size_t slash = path.find_last_of(L"\\/");
    // A path without a separator gives an empty folder.
    return Narrow(slash == std::wstring::npos ? std::wstring() : path.substr(0, slash));
}

std::string ProgramName() {
    wchar_t path[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    std::wstring p = path;
    size_t slash = p.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? p : p.substr(slash + 1);
    size_t dot = name.find_last_of(L'.');
    // Only the part after the last dot goes: "zentri.exe" gives "zentri", and "a.b.exe" gives
    // "a.b".
    if (dot != std::wstring::npos) name.resize(dot);
    return Narrow(name);
}

}  // namespace platform
