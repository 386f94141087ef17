#pragma once
// The POP3 conversation of one check, without a window or a socket: the caller hands in each
// server reply and is told what to send next, at which step the check failed, or the count.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mail {

inline constexpr const char* kNoAnswer = "服务器无响应或您的设置错误";
inline constexpr const char* kNoAnswerTitle = "连接服务器时发生错误";
inline constexpr const char* kBadLogin = "您的用户名或密码不正确";
inline constexpr const char* kBadLoginTitle = "错误";

// One step: the command that opens it (none for the greeting) and what the user is told when
// its reply is not "+OK" or does not come.
struct Pop3Step {
    const char* command;  // "USER ", "PASS ", "STAT"; empty for the greeting
    const char* failText;
    const char* failTitle;
    int failTipId;  // the message shown as the icon's tip
};

inline constexpr int kPop3Steps = 4;
const Pop3Step& Pop3StepAt(int step);

class Pop3Dialogue {
public:
    Pop3Dialogue(std::string user, std::string password);
    ~Pop3Dialogue();
    Pop3Dialogue(const Pop3Dialogue&) = delete;
    Pop3Dialogue& operator=(const Pop3Dialogue&) = delete;

    struct Answer {
        enum Kind { Send, Failed, Done } kind;
        std::string text;  // Send: the command line with its CR LF
        int step = 0;      // Failed: the step whose reply failed (0 the greeting ... 3 STAT)
        // Done: the count as the STAT reply gives it (nullopt when there is no blank after it) and
        // as a number (nullopt when it is not one).
        std::optional<std::string> countText;
        std::optional<double> count;
    };

    // The reply to the step under way; nullopt when none came in time (or it could not be read).
    // The first call takes the greeting.
    Answer Next(std::optional<std::string_view> reply);

    // The user name and password that the next USER or PASS sends.
    void SetLogin(std::string user, std::string password);

    static constexpr const char* kQuit = "QUIT\r\n";

private:
    Answer Fail() const { return {Answer::Failed, {}, step_, {}, {}}; }

    std::string user_;
    std::string password_;
    int step_ = 0;
};

}  // namespace mail
