// Times the mail checker's check against a POP3 server, beside the floor: a plain blocking Winsock
// client doing the same four commands (USER, PASS, STAT, QUIT) in this same process, the two run
// alternately. One load (window, icon, first check) first, then checks from the menu; what a check
// posts to follow it (the icon's change and the pop-up) runs after its time is taken.
// Usage: mail_bench.exe HOST USER PASSWORD [CHECKS]
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mail/MailSettings.h"
#include "mail/MailChecker.h"
#include "platform/MessageLoop.h"
#include "platform/World.h"
#include "platform/Registry.h"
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
    uint32_t TickMs() override { return GetTickCount(); }
    int messages = 0;
};

double NowMs() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// The floor: connect, read each reply line, send each command, read the STAT count, quit.
class PlainClient {
public:
    explicit PlainClient(const char* host) {
        WSADATA d;
        WSAStartup(MAKEWORD(2, 2), &d);
        to_.sin_family = AF_INET;
        to_.sin_port = htons(110);
        to_.sin_addr.s_addr = inet_addr(host);
    }
    ~PlainClient() { WSACleanup(); }

    // The count, or -1 when the dialogue failed.
    int Check(const std::string& user, const std::string& pass) {
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (s == INVALID_SOCKET) return -1;
        BOOL on = TRUE;
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
        int count = -1;
        std::string line;
        if (connect(s, reinterpret_cast<const sockaddr*>(&to_), sizeof to_) == 0 && Ok(s, line) &&
            Say(s, "USER " + user) && Ok(s, line) && Say(s, "PASS " + pass) && Ok(s, line) && Say(s, "STAT") &&
            Ok(s, line)) {
            count = std::atoi(line.c_str() + 4);
            Say(s, "QUIT");
        }
        closesocket(s);
        return count;
    }

private:
    static bool Say(SOCKET s, const std::string& command) {
        std::string text = command + "\r\n";
        return send(s, text.data(), static_cast<int>(text.size()), 0) == static_cast<int>(text.size());
    }
    bool Ok(SOCKET s, std::string& line) {
        for (;;) {
            if (size_t lf = buf_.find('\n'); lf != std::string::npos) {
                line = buf_.substr(0, lf);
                buf_.erase(0, lf + 1);
                return line.starts_with("+OK");
            }
            char tmp[512];
            int n = recv(s, tmp, sizeof tmp, 0);
            if (n <= 0) return false;
            buf_.append(tmp, static_cast<size_t>(n));
        }
    }
    sockaddr_in to_{};
    std::string buf_;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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
    PlainClient plain(argv[1]);
    std::vector<double> ours, floor, shown;
    for (int i = 0; i < checks; ++i) {
        double s = NowMs();
        int count = plain.Check(argv[2], argv[3]);
        floor.push_back(NowMs() - s);
        if (count < 0) {
            std::fprintf(stderr, "the plain client's check failed\n");
            return 1;
        }
        s = NowMs();
        SendMessageW(w, WM_COMMAND, mail::kCmdCheckNow, 0);
        ours.push_back(NowMs() - s);
        // What the check posted to follow it (pop-up lines, icon, pop-up) runs here, timed apart.
        platform::PumpPendingMessages();
        shown.push_back(NowMs() - s);
        SendMessageW(w, WM_COMMAND, mail::kCmdAceptar, 0);
    }
    DestroyWindow(w);
    std::string tip = mail::ViewChecker().tip;
    // The last line is what mail_bench.sh reads.
    std::printf("load %.1f ms; %d alternating checks -> %s; with the pop-up shown after it %.2f ms\n", load, checks,
                tip.c_str(), Median(shown));
    std::printf("ours %.2f ms floor %.2f ms ratio %.2f\n", Median(ours), Median(floor), Median(ours) / Median(floor));
    platform::DeleteKeyTree(HKEY_CURRENT_USER, platform::SettingsKeyPath(app));
    return quiet.messages ? 1 : 0;
}
