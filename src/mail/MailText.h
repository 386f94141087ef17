#pragma once
// The mail checker's window-free pieces: reply framing, the STAT count, numbers in settings,
// and the text form of the protected password.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mail {

// Gathers what the server sends and hands it back one reply line at a time. A reply is
// complete at its line feed (the CR before it is dropped); what follows waits for the next take.
class ReplyBuffer {
public:
    // Longer than any reply a POP3 server sends; a line that grows past it is taken as it stands.
    static constexpr size_t kMaxLine = 4096;

    void Append(std::string_view data) { data_.append(data); }
    enum class Take { None, Line, Overlong };

    // True when a whole line (or an overlong one) is there.
    bool HasReply() const;
    // Takes the next reply, without its line end. An overlong line hands back its first kMaxLine
    // bytes and says so: it is no valid reply whatever it begins with.
    Take TakeReply(std::string& reply);
    void Clear() { data_.clear(); }
    bool Empty() const { return data_.empty(); }

private:
    std::string data_;
};

// True when the text can go as the argument of one command line: no line break, no NUL, which
// would end the command early and let the rest pass as commands of its own.
bool FitsOneCommand(std::string_view argument);

// True when `reply` starts with `expected`, same characters and same case.
bool ReplyIs(std::string_view reply, std::string_view expected);

// The count of a STAT reply as the user sees it: from the 5th character up to the first blank at or
// after it. nullopt when there is no such blank.
std::optional<std::string> CutStatCount(std::string_view reply);
// That text as a whole number (halves to the even one), however large; nullopt when it is not a number.
std::optional<double> StatCountNumber(std::string_view cut);
// "您的信箱中有 3 封新邮件".
std::string CountLine(std::string_view cut);

// The decimal number at the start of a setting's text; 0 when it does not begin with one.
double LeadingNumber(std::string_view text);
// A number of minutes for the 16-bit countdown: rounded, kept within what the count can hold.
int16_t WholeMinutes(std::string_view text);

// The four bytes of an IPv4 address written as four decimal parts, "127.0.0.1"; nullopt for
// anything else, which is then looked up as a name (inet_pton is not on XP; inet_addr would take
// "127.1" or "0x7f.1" as addresses too).
std::optional<std::array<uint8_t, 4>> DottedQuad(std::string_view text);

}  // namespace mail
