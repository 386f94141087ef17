#pragma once
// In-process checker tests: a recording platform, a scripted POP3 server, and the settings.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "automation/quiet_world.h"
#include "mail/MailSettings.h"
#include "mail/MailChecker.h"
#include "mail/MailSettingsDialog.h"
#include "platform/MessageLoop.h"
#include "platform/World.h"
#include "platform/Registry.h"
#include "platform/Settings.h"
#include "platform/Utf.h"

namespace mailtest {

// This test program's own loopback network (the test sandbox gives each program one): NET.1 and
// NET.2 its Dovecot, NET.3 the scripted server, NET.9 nothing.
inline std::string TestAddress(int host) {
    const char* net = std::getenv("ZENTRI_TEST_NET");
    return std::string(net && *net ? net : "127.0.0") + "." + std::to_string(host);
}

// Records what the checker asks of the platform and answers as told.
class FakeWorld : public autom::QuietWorld {
public:
    struct Box {
        std::string text;
        std::optional<std::string> title;
        unsigned style;
    };
    int ShowMessage(HWND, const std::string& text, const std::optional<std::string>& title, unsigned style) override {
        boxes.push_back({text, title, style});
        if (onMessage) onMessage();
        return answer;
    }
    intptr_t ShellOpen(HWND, const std::string&, const std::string&, const std::string&, const std::string&,
                       int) override {
        return 42;
    }
    bool StartProcess(const std::string& commandLine, int show) override {
        started.push_back(commandLine);
        startShow = show;
        return startWorks;
    }
    bool PlaySoundFile(const std::string& path) override {
        sounds.push_back(path);
        return true;
    }
    int WaveOutDeviceCount() override { return waveDevices; }
    void Beep() override { ++beeps; }
    uint32_t TickMs() override { return GetTickCount() + clockShift; }

    std::vector<Box> boxes;
    std::function<void()> onMessage;
    int answer = platform::kAnswerOk;
    std::vector<std::string> started;
    int startShow = -1;
    bool startWorks = true;
    std::vector<std::string> sounds;
    int waveDevices = 0;
    int beeps = 0;
    uint32_t clockShift = 0;  // moves the clock, e.g. to just before it wraps
};

// One client connection as the scripted server sees it.
class Peer {
public:
    explicit Peer(SOCKET s) : s_(s) {}
    // Sends the text in one piece, or one byte per segment.
    void Send(const std::string& text, bool byteByByte = false) {
        if (!byteByByte) {
            send(s_, text.data(), static_cast<int>(text.size()), 0);
            return;
        }
        for (char c : text) {
            send(s_, &c, 1, 0);
            Sleep(2);  // lets each byte leave as a segment of its own
        }
    }
    // The next command line without its CR LF; nullopt when the client closed or said nothing in time.
    std::optional<std::string> ReadLine(int limitMs = 5000) {
        for (;;) {
            if (size_t lf = buf_.find("\r\n"); lf != std::string::npos) {
                std::string line = buf_.substr(0, lf);
                buf_.erase(0, lf + 2);
                return line;
            }
            if (!Readable(limitMs)) return std::nullopt;
            char tmp[512];
            int n = recv(s_, tmp, sizeof tmp, 0);
            if (n <= 0) return std::nullopt;
            buf_.append(tmp, static_cast<size_t>(n));
        }
    }
    // Makes the coming close a reset (RST) instead of an orderly end.
    void ResetOnClose() {
        linger l{1, 0};
        setsockopt(s_, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&l), sizeof l);
    }
    // True when the client closed the connection within the limit.
    bool ClosedWithin(int limitMs) {
        if (!Readable(limitMs)) return false;
        char tmp[512];
        return recv(s_, tmp, sizeof tmp, 0) <= 0;
    }

private:
    bool Readable(int limitMs) {
        fd_set r;
        FD_ZERO(&r);
        FD_SET(s_, &r);
        timeval tv{limitMs / 1000, (limitMs % 1000) * 1000};
        return select(0, &r, nullptr, nullptr, &tv) == 1;
    }
    SOCKET s_;
    std::string buf_;
};

class ScriptServer;

// A POP3 server on a loopback address that plays one script per connection, on its own thread.
class ScriptServer {
public:
    using Script = std::function<void(ScriptServer&, Peer&, int connection)>;
    static inline const std::string kAddress = TestAddress(3);

    explicit ScriptServer(Script script) : script_(std::move(script)) {
        WSADATA d;
        WSAStartup(MAKEWORD(2, 2), &d);
        listen_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        BOOL on = TRUE;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(110);
        a.sin_addr.s_addr = inet_addr(kAddress.c_str());
        bound_ = bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(listen_, 4) == 0;
        thread_ = std::thread([this] { Run(); });
    }
    ~ScriptServer() {
        stop_ = true;
        closesocket(listen_);
        thread_.join();
        WSACleanup();
    }
    ScriptServer(const ScriptServer&) = delete;
    ScriptServer& operator=(const ScriptServer&) = delete;

    bool Bound() const { return bound_; }
    int Connections() const { return connections_; }
    std::vector<std::string> Commands() {
        std::lock_guard<std::mutex> l(m_);
        return commands_;
    }
    void Record(const std::string& command) {
        std::lock_guard<std::mutex> l(m_);
        commands_.push_back(command);
    }

private:
    void Run() {
        while (!stop_) {
            fd_set r;
            FD_ZERO(&r);
            FD_SET(listen_, &r);
            timeval tv{0, 100000};
            if (select(0, &r, nullptr, nullptr, &tv) != 1) continue;
            SOCKET c = accept(listen_, nullptr, nullptr);
            if (c == INVALID_SOCKET) continue;
            BOOL on = TRUE;
            setsockopt(c, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
            int n = ++connections_;
            Peer p(c);
            script_(*this, p, n);
            closesocket(c);
        }
    }
    Script script_;
    SOCKET listen_ = INVALID_SOCKET;
    bool bound_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::mutex m_;
    std::vector<std::string> commands_;
    std::thread thread_;
};

// The usual dialogue: greeting, then an answer to each command the client sends.
struct Replies {
    std::string greeting = "+OK ready\r\n";
    std::string user = "+OK\r\n";
    std::string pass = "+OK\r\n";
    std::string stat = "+OK 3 1234\r\n";
    bool byteByByte = false;
};

// Answers the client's commands until it quits or goes.
inline void Answer(ScriptServer& server, Peer& p, const Replies& r) {
    while (auto line = p.ReadLine()) {
        server.Record(*line);
        std::string cmd = line->substr(0, 4);
        if (cmd == "USER")
            p.Send(r.user, r.byteByByte);
        else if (cmd == "PASS")
            p.Send(r.pass, r.byteByByte);
        else if (cmd == "STAT")
            p.Send(r.stat, r.byteByByte);
        else if (cmd == "QUIT") {
            p.Send("+OK bye\r\n");
            return;
        }
    }
}

inline void Converse(ScriptServer& server, Peer& p, const Replies& r) {
    if (r.greeting.empty()) {
        p.ClosedWithin(10000);  // say nothing until the client gives up
        return;
    }
    p.Send(r.greeting, r.byteByByte);
    Answer(server, p, r);
}

// Leaves exactly n messages in a user's Maildir of the tests' Dovecot.
inline void FillMaildir(const std::wstring& user, int n) {
    const char* root = std::getenv("ZENTRI_DOVECOT_ROOT");
    std::wstring box = L"Z:" + platform::Widen(root && *root ? root : "/tmp/zentri-dovecot") + L"/mail/" + user;
    std::replace(box.begin(), box.end(), L'/', L'\\');
    for (const wchar_t* sub : {L"\\new\\", L"\\cur\\"}) {
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW((box + sub + L"*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) continue;
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW((box + sub + fd.cFileName).c_str());
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    for (int i = 0; i < n; ++i) {
        std::wstring path = box + L"\\new\\" + std::to_wstring(GetTickCount()) + L"." + std::to_wstring(i) + L".test";
        HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        std::string msg = "From: a@example.org\r\nSubject: test " + std::to_string(i) + "\r\n\r\nHello.\r\n";
        DWORD w = 0;
        WriteFile(f, msg.data(), static_cast<DWORD>(msg.size()), &w, nullptr);
        CloseHandle(f);
    }
}

// A control of the settings dialog by id, wherever it stands (each page holds its own).
inline HWND DialogControl(HWND dialog, int id) {
    struct Find {
        int id;
        HWND found = nullptr;
        static BOOL CALLBACK Each(HWND h, LPARAM lp) {
            auto* f = reinterpret_cast<Find*>(lp);
            if (GetDlgCtrlID(h) != f->id) return TRUE;
            f->found = h;
            return FALSE;
        }
    } find{id};
    EnumChildWindows(dialog, Find::Each, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

// The settings page that stands in front (1 to 3): the first shown one in the order of children.
inline int FrontPage(HWND dialog) {
    for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        int id = GetDlgCtrlID(h);
        if (id >= mail::kIdPage1 && id < mail::kIdPage1 + 3 && (GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE))
            return id - mail::kIdPage1 + 1;
    }
    return 0;
}

inline void WriteMail(const char* key, const std::string& value) {
    platform::WriteSetting(mail::MailAppName(), mail::kMailSection, key, value);
}

inline void WipeMailSettings() {
    platform::DeleteKeyTree(HKEY_CURRENT_USER, platform::SettingsKeyPath(mail::MailAppName()));
}

// Each test starts with no checker, a fresh checker object, no stored settings and a recording platform.
class Checker : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetWorld(&world_);
        WipeMailSettings();
        mail::ResetCheckerObject();
        savedStartup_ = platform::ReadSetting(platform::kSettingsApp, "Config", "startup", "\x01");
    }
    void TearDown() override {
        if (HWND w = mail::MailSettingsWindow()) DestroyWindow(w);
        if (HWND w = mail::CheckerWindow()) DestroyWindow(w);
        platform::SetWorld(nullptr);
        WipeMailSettings();
        if (savedStartup_ == "\x01")
            platform::DeleteSetting(platform::kSettingsApp, "Config", "startup");
        else
            platform::WriteSetting(platform::kSettingsApp, "Config", "startup", savedStartup_);
    }

    // Settings for a server; the password as plain text.
    void UseServer(const std::string& host, const std::string& user, const std::string& pass,
                   const std::string& timeOut = "5", const std::string& interval = "15") {
        WriteMail("Host", host);
        WriteMail("User", user);
        WriteMail("Passwd", pass);
        WriteMail("Timeout", timeOut);
        WriteMail("Interval", interval);
        mail::LoadMailSettings();
    }

    // A command, then what it posted to follow it (a check's icon, sound and pop-up).
    static LRESULT Command(UINT id) {
        LRESULT r = SendMessageW(mail::CheckerWindow(), WM_COMMAND, id, 0);
        platform::PumpPendingMessages();
        return r;
    }

    FakeWorld world_;
    std::string savedStartup_;
};

// A key of the mail settings as `app` stored it (this process's own by default), "<none>" when it
// is missing.
inline std::string StoredMailKey(const char* key, const std::string& app = mail::MailAppName()) {
    return platform::ReadSetting(app, "Config", key, "<none>");
}

// Each key holds its text, and the password is stored protected, never as the clear text given.
inline void ExpectStoredMail(const std::string& app, const std::vector<std::pair<const char*, std::string>>& keys,
                             const std::string& clearPassword) {
    for (const auto& [key, text] : keys) EXPECT_EQ(StoredMailKey(key, app), text) << key;
    std::string pass = StoredMailKey("Passwd", app);
    EXPECT_EQ(pass.find(clearPassword), std::string::npos);
    EXPECT_EQ(mail::UnprotectPassword(pass), clearPassword);
}

}  // namespace mailtest
