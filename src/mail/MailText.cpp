/*
 * Handles the mail checker's text without a window or socket: it frames server replies, reads the
 * STAT count, and turns settings text into numbers or an IPv4 address. ReplyBuffer keeps unread
 * bytes between takes, so a caller appends what arrives, checks HasReply, then takes one line at a
 * time. Settings numbers come only from the leading decimal part of a text, as the platform
 * scanner measures it.
 */
#include "mail/MailText.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/NumberText.h"

namespace mail {

bool ReplyBuffer::HasReply() const { return data_.find('\n') != std::string::npos || data_.size() >= kMaxLine; }

ReplyBuffer::Take ReplyBuffer::TakeReply(std::string& reply) {
    size_t lf = data_.find('\n');
    size_t take = 0, drop = 0;
    Take kind = Take::Line;
    // A line feed within the first kMaxLine bytes ends a normal reply. For example, with "+OK 2
    // 320\r\nX", lf is 10, take drops the CR to 9, drop is 11, and "X" waits.
    if (lf != std::string::npos && lf < kMaxLine) {
        take = lf;
        drop = lf + 1;
        if (take > 0 && data_[take - 1] == '\r') --take;
    } else if (data_.size() >= kMaxLine) {
        // The first kMaxLine bytes go out, and the rest stays to be scanned as a new line.
        take = drop = kMaxLine;
        kind = Take::Overlong;
    } else {
        return Take::None;
    }
    reply.assign(data_, 0, take);
    data_.erase(0, drop);
    return kind;
}

bool FitsOneCommand(std::string_view argument) {
    // The length 3 keeps the NUL in the set, because a plain literal would end at it.
    return argument.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool ReplyIs(std::string_view reply, std::string_view expected) { return reply.starts_with(expected); }

std::optional<std::string> CutStatCount(std::string_view reply) {
    // Skips the four characters of "+OK ". For example, "+OK 3 1200" gives "3", while "+OK 3",
    // with no later blank, gives nullopt.
    if (reply.size() < 5) return std::nullopt;
    size_t blank = reply.find(' ', 4);
    if (blank == std::string_view::npos) return std::nullopt;
    return std::string(reply.substr(4, blank - 4));
}

std::optional<double> StatCountNumber(std::string_view cut) {
    auto number = platform::ReadNumber(cut);
    if (!number) return std::nullopt;
    return platform::RoundHalfEven(*number);
}

std::string CountLine(std::string_view cut) { return "您的信箱中有 " + std::string(cut) + " 封新邮件"; }

double LeadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const platform::DecimalSpan decimal = platform::ScanDecimal(text.substr(i));
    // Only blanks and tabs are skipped before the number, so "abc" gives 0.
    if (decimal.digits == 0) return 0;
    std::string number(text.substr(i, decimal.length));
    // The span is copied into a string so strtod has a terminator and stops at the span's end. An
    // overflowing digit run comes back infinite and counts as 0.
    double v = std::strtod(number.c_str(), nullptr);
    return std::isfinite(v) ? v : 0;
}

int16_t WholeMinutes(std::string_view text) {
    // Clamping after rounding keeps the cast in range, so "99999" gives 32767.
    double v = platform::RoundHalfEven(LeadingNumber(text));
    if (v > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (v < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(v);
}

std::optional<std::array<uint8_t, 4>> DottedQuad(std::string_view text) {
    std::array<uint8_t, 4> bytes{};
    size_t at = 0;
    for (size_t part = 0; part < bytes.size(); ++part) {
        if (part > 0) {
            if (at >= text.size() || text[at] != '.') return std::nullopt;
            ++at;
        }
        unsigned value = 0;
        size_t digits = 0;
        // The digits < 4 limit stops at a fourth digit so that part fails below instead of reading
        // on. "1234.0.0.1" fails, and "010" reads as 10.
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4; ++at, ++digits)
            value = value * 10 + static_cast<unsigned>(text[at] - '0');
        if (digits == 0 || digits > 3 || value > 255) return std::nullopt;
        bytes[part] = static_cast<uint8_t>(value);
    }
    // Text after the fourth part, such as ":110" or a fifth part, rejects the whole address.
    if (at != text.size()) return std::nullopt;
    return bytes;
}

}  // namespace mail
