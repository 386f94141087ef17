// Times the mail checker's check against a POP3 server: one load (window, icon, first check), then
// checks from the menu. Prints milliseconds per check.
// Usage: mail_bench.exe HOST USER PASSWORD [CHECKS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mail/MailSettings.h"
#include "mail/MailChecker.h"
#include "platform/World.h"
#include "platform/Settings.h"

namespace {

// Answers every box and stays silent, so nothing waits for a person.
class Quiet final : public platform::Outside {
public:
    int ShowMessage(HWND, const std::string& text, const std::optional<std::string>&, unsigned) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
        ++messages;
        return platform::kAnswerOk;
    }
    intptr_t ShellOpen(HWND, const std::string&, const std::string&, const std::string&, const std::string&,
                       int) override {
        return 42;
    }
    bool StartProcess(const std::string&, int) override { return true; }
    bool PlaySoundFile(const std::string&) override { return true; }
    int WaveOutDeviceCount() override { return 0; }
    void Beep() override {}
    uint64_t TickMs() override { return GetTickCount64(); }
    int messages = 0;
};

double NowMs() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: mail_bench HOST USER PASSWORD [CHECKS]\n");
        return 2;
    }
    int checks = argc > 4 ? std::max(1, std::atoi(argv[4])) : 10;
    Quiet quiet;
    platform::SetWorld(&quiet);
    std::string app = mail::MailAppName();
    platform::WriteSetting(app, mail::kMailSection, "Host", argv[1]);
    platform::WriteSetting(app, mail::kMailSection, "User", argv[2]);
    platform::WriteSetting(app, mail::kMailSection, "Passwd", argv[3]);
    platform::WriteSetting(app, mail::kMailSection, "TimeOut", "10");
    mail::LoadMailSettings();

    double t0 = NowMs();
    mail::StartMailChecker();
    double load = NowMs() - t0;
    HWND w = mail::CheckerWindow();
    if (!w || quiet.messages) return 1;
    std::vector<double> times;
    for (int i = 0; i < checks; ++i) {
        double s = NowMs();
        SendMessageW(w, WM_COMMAND, mail::kCmdCheckNow, 0);
        times.push_back(NowMs() - s);
        SendMessageW(w, WM_COMMAND, mail::kCmdAceptar, 0);
    }
    DestroyWindow(w);
    std::sort(times.begin(), times.end());
    std::printf("load %.1f ms; check median %.1f ms (min %.1f, max %.1f, %d checks) -> %s\n", load,
                times[times.size() / 2], times.front(), times.back(), checks, mail::ViewChecker().tip.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, platform::SettingsKeyPath(app).c_str());
    return quiet.messages ? 1 : 0;
}
