#include "platform/World.h"

#include <shellapi.h>
#include <mmsystem.h>

#include <vector>

#include "platform/UniqueHandle.h"
#include "platform/Utf.h"

namespace platform {
namespace {

std::string g_programTitle;

class Real final : public Outside {
public:
    int ShowMessage(HWND owner, const std::string& text, const std::optional<std::string>& title,
                   unsigned style) override {
        std::wstring t = Widen(title ? *title : g_programTitle);
        // Without an owner the box still holds every window of the program until it is answered.
        if (!owner) style |= MB_TASKMODAL;
        return ::MessageBoxW(owner, Widen(text).c_str(), t.c_str(), style);
    }
    intptr_t ShellOpen(HWND owner, const std::string& verb, const std::string& file, const std::string& params,
                       const std::string& dir, int show) override {
        if (!ShellTakes(file, params)) return SE_ERR_FNF;
        std::wstring v = Widen(verb), f = Widen(file), p = Widen(params), d = Widen(dir);
        HINSTANCE r = ShellExecuteW(owner, verb.empty() ? nullptr : v.c_str(), f.c_str(),
                                    params.empty() ? nullptr : p.c_str(), dir.empty() ? nullptr : d.c_str(), show);
        return reinterpret_cast<intptr_t>(r);
    }
    bool StartProcess(const std::string& commandLine, int show) override {
        std::wstring cmd = Widen(commandLine);
        std::vector<wchar_t> buf(cmd.begin(), cmd.end());
        buf.push_back(L'\0');
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = static_cast<WORD>(show);
        PROCESS_INFORMATION pi{};
        if (!CreateProcessW(nullptr, buf.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return false;
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        return true;
    }
    bool PlaySoundFile(const std::string& path) override {
        return PlaySoundW(Widen(path).c_str(), nullptr, SND_FILENAME | SND_NODEFAULT | SND_ASYNC) != FALSE;
    }
    int WaveOutDeviceCount() override { return static_cast<int>(waveOutGetNumDevs()); }
    void Beep() override { MessageBeep(MB_OK); }
    uint64_t TickMs() override { return GetTickCount64(); }
};

Outside* g_world = nullptr;

}  // namespace

Outside& RealOutside() {
    static Real real;
    return real;
}

Outside& World() { return g_world ? *g_world : RealOutside(); }

Outside* SetWorld(Outside* replacement) {
    Outside* old = g_world;
    g_world = replacement;
    return old;
}

bool ShellTakes(const std::string& file, const std::string& params) {
    return Widen(file).size() + Widen(params).size() <= kLongestShellTarget;
}

void SetProgramTitle(std::string title) { g_programTitle = std::move(title); }
const std::string& ProgramTitle() { return g_programTitle; }

std::string ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    size_t slash = path.find_last_of(L"\\/");
    return Narrow(slash == std::wstring::npos ? std::wstring() : path.substr(0, slash));
}

std::string ProgramName() {
    wchar_t path[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    std::wstring p = path;
    size_t slash = p.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? p : p.substr(slash + 1);
    size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos) name.resize(dot);
    return Narrow(name);
}

}  // namespace platform
