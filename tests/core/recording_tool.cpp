// The tray tool as shipped, with one difference: every shell request is written down (and still
// carried out), so tests can see what the tool asked the shell to open.
#include <windows.h>

#include "core/StartTool.h"
#include "platform/World.h"
#include "tests/core/shell_record.h"

namespace {

class Recording final : public platform::Outside {
public:
    int ShowMessage(HWND owner, const std::string& text, const std::optional<std::string>& title,
                    unsigned style) override {
        return Real().ShowMessage(owner, text, title, style);
    }
    intptr_t ShellOpen(HWND owner, const std::string& verb, const std::string& file, const std::string& params,
                       const std::string& dir, int show) override {
        Note(shellrec::Line(verb, file, params, dir, show));
        return Real().ShellOpen(owner, verb, file, params, dir, show);
    }
    bool StartProcess(const std::string& commandLine, int show) override {
        return Real().StartProcess(commandLine, show);
    }
    bool PlaySoundFile(const std::string& path) override { return Real().PlaySoundFile(path); }
    int WaveOutDeviceCount() override { return Real().WaveOutDeviceCount(); }
    void Beep() override { Real().Beep(); }
    uint32_t TickMs() override { return Real().TickMs(); }
    std::optional<std::string> ChooseOpenFile(const platform::OpenFileRequest& request) override {
        return Real().ChooseOpenFile(request);
    }

private:
    static platform::Outside& Real() { return platform::RealOutside(); }
    // The line first, then the count, so a reader that sees the count sees the line.
    static void Note(const std::string& line) {
        HKEY k;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, shellrec::kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr))
            return;
        DWORD n = shellrec::Count() + 1;
        std::wstring w = platform::Widen(line);
        RegSetValueExW(k, std::to_wstring(n).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(w.c_str()),
                       static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t)));
        RegSetValueExW(k, shellrec::kCount, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), sizeof n);
        RegCloseKey(k);
    }
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    static Recording recording;
    platform::SetWorld(&recording);
    return core::StartTool();
}
