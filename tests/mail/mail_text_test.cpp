// The checker's window-free pieces: reply framing, the STAT count, numbers, the password's text form.
#include <gtest/gtest.h>

#include <limits>

#include "mail/MailText.h"

namespace {

using mail::ReplyBuffer;

// Each case feeds its pieces in order to a fresh buffer and drains every finished reply after each
// piece; whatever stays unfinished must come out as one more reply once a CR LF closes it.
TEST(ReplyFraming, ALineIsOneReplyHoweverItArrives) {
    // Pieces as they might come off the wire, and the replies they must make.
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        std::vector<std::string> replies;
        // The unfinished tail, e.g. "+O" when "+OK a\r\n+O" arrives.
        std::string left;
    } cases[] = {
        {"whole", {"+OK ready\r\n"}, {"+OK ready"}, ""},
        {"split in two", {"+OK re", "ady\r\n"}, {"+OK ready"}, ""},
        {"CR and LF apart", {"+OK ready\r", "\n"}, {"+OK ready"}, ""},
        {"two in one piece", {"+OK a\r\n+OK b\r\n"}, {"+OK a", "+OK b"}, ""},
        {"next one begun", {"+OK a\r\n+O"}, {"+OK a"}, "+O"},
        {"bare LF", {"+OK a\n"}, {"+OK a"}, ""},
        {"no line end yet", {"+OK 3 1234"}, {}, "+OK 3 1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReplyBuffer b;
        std::vector<std::string> got;
        std::string r;
        for (const std::string& p : c.pieces) {
            // Draining in a loop matters because one piece can finish two replies, as "+OK
            // a\r\n+OK b\r\n" does.
            b.Append(p);
            while (b.TakeReply(r) == ReplyBuffer::Take::Line) got.push_back(r);
        }
        EXPECT_EQ(got, c.replies);
        EXPECT_EQ(b.Empty(), c.left.empty());
        // A CR LF closes the leftover so it can be read back; for cases with nothing left, the
        // extra empty line goes unchecked.
        b.Append("\r\n");
        if (!c.left.empty()) {
            ASSERT_EQ(b.TakeReply(r), ReplyBuffer::Take::Line);
            EXPECT_EQ(r, c.left);
        }
    }
}

// Four bytes of "+OK " plus kMaxLine x's with no line end already count as a reply, and TakeReply
// marks it Overlong while handing back exactly kMaxLine bytes.
TEST(ReplyFraming, OverlongLineIsNoValidReply) {
    ReplyBuffer b;
    b.Append("+OK " + std::string(ReplyBuffer::kMaxLine, 'x'));
    EXPECT_TRUE(b.HasReply());
    std::string r;
    EXPECT_EQ(b.TakeReply(r), ReplyBuffer::Take::Overlong);
    EXPECT_EQ(r.size(), ReplyBuffer::kMaxLine);
}

// The count starts at index 4 and runs to the next blank. With no blank after it ("+OK 5") or no
// text there, there is no cut. A blank at index 4 gives an empty cut that is no number.
TEST(StatCount, CutFromTheFifthCharacterToTheNextBlank) {
    struct Case {
        const char* reply;
        std::optional<std::string> cut;
        std::optional<double> number;
    } cases[] = {
        {"+OK 3 1234", "3", 3},
        {"+OK 2147483648 1", "2147483648", 2147483648.0},  // past 32 bits: still a number
        {"+OK 1099511627776 1", "1099511627776", 1099511627776.0},
        {"+OK -1 0", "-1", -1},
        {"+OK 12 4096", "12", 12},
        {"+OK 0 0", "0", 0},
        {"+OK 5", std::nullopt, std::nullopt},  // nothing after the count
        {"+OK", std::nullopt, std::nullopt},
        {"+OK  3 1", "", std::nullopt},  // the blank right at the 5th character
        {"+OK abc 1", "abc", std::nullopt},
        {"+OK \xff\xfe 9", "\xff\xfe", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        auto cut = mail::CutStatCount(c.reply);
        EXPECT_EQ(cut, c.cut);
        if (cut) {
            // The number is a double, so counts past 32 bits such as 2147483648 stay exact, and
            // "-1" still parses.
            EXPECT_EQ(mail::StatCountNumber(*cut), c.number);
        }
    }
    // The cut text goes unchanged into the fixed sentence shown to the user.
    EXPECT_EQ(mail::CountLine("3"), "您的信箱中有 3 封新邮件");
}

// Leading blanks are skipped and trailing text is ignored. Text with no number gives 0. Minutes
// drop the fraction (2.5 gives 2) and clamp to int16, so 99999 gives 32767.
TEST(SettingNumbers, LeadingNumberAndMinutes) {
    struct Case {
        const char* text;
        double number;
        int16_t minutes;
    } cases[] = {
        {"15", 15, 15},
        {" 30", 30, 30},
        {"7 min", 7, 7},
        {"abc", 0, 0},
        {"", 0, 0},
        {"2.5", 2.5, 2},
        {"99999", 99999, std::numeric_limits<int16_t>::max()},
        {"-99999", -99999, std::numeric_limits<int16_t>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(mail::LeadingNumber(c.text), c.number);
        EXPECT_EQ(mail::WholeMinutes(c.text), c.minutes);
    }
}

// Parts must be 0 to 255 with at most three digits: "010" reads as 10, but "0001" is refused.
TEST(Addresses, OnlyFourDecimalPartsAreAnAddress) {
    using Quad = std::array<uint8_t, 4>;
    struct Case {
        const char* text;
        std::optional<Quad> want;
    } cases[] = {
        {"127.0.0.1", Quad{127, 0, 0, 1}},
        {"0.0.0.0", Quad{0, 0, 0, 0}},
        {"255.255.255.255", Quad{255, 255, 255, 255}},
        {"010.1.1.1", Quad{10, 1, 1, 1}},  // decimal, never octal
        {"256.0.0.1", std::nullopt},
        {"1.2.3.1000", std::nullopt},
        {"0001.2.3.4", std::nullopt},
        {"127.1", std::nullopt},  // short forms go to the name lookup
        {"1.2.3.4.", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1..3.4", std::nullopt},
        {".1.2.3", std::nullopt},
        {"0x7f.0.0.1", std::nullopt},
        {" 1.2.3.4", std::nullopt},
        {"1.2.3.4 ", std::nullopt},
        {"-1.2.3.4", std::nullopt},
        {"pop.example.com", std::nullopt},
        {"", std::nullopt},
    };
    // The quotes make the cases with a leading or trailing blank, and the empty one, visible in a
    // failure.
    for (const Case& c : cases) EXPECT_EQ(mail::DottedQuad(c.text), c.want) << '"' << c.text << '"';
}

}  // namespace
