// The POP3 conversation as a table of replies: no server, no window.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mail/Pop3Dialogue.h"

namespace {

using mail::Pop3Dialogue;
using Kind = Pop3Dialogue::Answer::Kind;

// One row of the table: the user and password the dialogue is built with, the server replies fed
// to it in turn, the commands it must ask to send, in order, and how it must end.
struct Case {
    const char* what;
    std::string user, pass;
    std::vector<std::optional<std::string>> replies;  // nullopt: no reply in time
    std::vector<std::string> sent;                    // what the dialogue asked to send, in order
    Kind end;
    // Stays -1 for rows that end Done; for Failed rows it is the step that failed, numbered as the
    // rows use them: 0 greeting, 1 USER, 2 PASS, 3 STAT.
    int failedStep = -1;
    // Compared only when the dialogue ends Done: "+OK x1 9" must give the text "x1" with no
    // number, and "+OK 5", one field alone, must give neither.
    std::optional<std::string> countText;
    std::optional<double> count;
};

// What a whole dialogue of "anna" / "pw" sends.
const std::vector<std::string> kAllSent = {"USER anna\r\n", "PASS pw\r\n", "STAT\r\n"};

// anna's dialogue through to STAT's reply `stat`, which gives the count's text and number.
Case Counted(const char* what, std::string greeting, std::string stat, std::optional<std::string> countText,
             std::optional<double> count) {
    // Four replies: the greeting, +OK to USER, +OK to PASS, then `stat`. For example "+OK 12 4096"
    // must end Done with countText "12" and count 12.
    return {what, "anna",    "pw", {std::move(greeting), "+OK", "+OK", std::move(stat)}, kAllSent, Kind::Done,
            -1,   countText, count};
}

// A dialogue that fails at `step` after sending `sent`.
Case FailsAt(const char* what, std::vector<std::optional<std::string>> replies, std::vector<std::string> sent, int step,
             std::string user = "anna", std::string pass = "pw") {
    // The counts are left empty because failed rows never compare them. The rows with a line break
    // or NUL in a credential expect the failure at the step of the command that would carry it,
    // with that command never sent.
    return {what, std::move(user), std::move(pass), std::move(replies), std::move(sent), Kind::Failed,
            step, std::nullopt,    std::nullopt};
}

// The dialogue is driven only through Next, one reply per call, so each row runs without a socket
// or a timer.
TEST(Pop3Dialogue, RepliesTable) {
    const Case cases[] = {
        Counted("mail waiting", "+OK ready", "+OK 3 1234", "3", 3),
        Counted("empty mailbox", "+OK", "+OK 0 0", "0", 0),
        Counted("count 12", "+OK", "+OK 12 4096", "12", 12),
        Counted("count past 32 bits", "+OK", "+OK 1099511627776 0", "1099511627776", 1099511627776.0),
        Counted("count alone", "+OK", "+OK 5", std::nullopt, std::nullopt),
        Counted("count not a number", "+OK", "+OK x1 9", "x1", std::nullopt),
        FailsAt("no greeting", {std::nullopt}, {}, 0),
        FailsAt("greeting refused", {"-ERR busy"}, {}, 0),
        FailsAt("greeting in lower case", {"+ok"}, {}, 0),
        FailsAt("USER refused", {"+OK", "-ERR no such user"}, {"USER anna\r\n"}, 1),
        FailsAt("PASS refused", {"+OK", "+OK", "-ERR invalid password"}, {"USER anna\r\n", "PASS pw\r\n"}, 2),
        FailsAt("STAT unanswered", {"+OK", "+OK", "+OK", std::nullopt}, kAllSent, 3),
        FailsAt("line break in the user name", {"+OK"}, {}, 1, "anna\r\nDELE 1"),
        FailsAt("line break in the password", {"+OK", "+OK"}, {"USER anna\r\n"}, 2, "anna", "pw\nDELE 1"),
        FailsAt("NUL in the password", {"+OK", "+OK"}, {"USER anna\r\n"}, 2, "anna", std::string("pw\0x", 4)),
        {"empty user and password go as they are",
         "",
         "",
         {"+OK", "+OK", "+OK", "+OK 1 1"},
         {"USER \r\n", "PASS \r\n", "STAT\r\n"},
         Kind::Done,
         -1,
         "1",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pop3Dialogue d(c.user, c.pass);
        std::vector<std::string> sent;
        std::optional<Pop3Dialogue::Answer> last;
        for (const auto& r : c.replies) {
            // Once an answer other than Send has come, the row must have no reply left, so each
            // replies list ends exactly where its dialogue ends.
            ASSERT_FALSE(last && last->kind != Kind::Send) << "a reply after the end";
            // A missing reply goes on as nullopt; otherwise the view points into the row's own
            // string, which outlives the call.
            last = d.Next(r ? std::optional<std::string_view>(*r) : std::nullopt);
            if (last->kind == Kind::Send) sent.push_back(last->text);
        }
        // Every row holds at least one reply, so `last` is always set here.
        ASSERT_TRUE(last);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(last->kind, c.end);
        if (c.end == Kind::Failed) {
            EXPECT_EQ(last->step, c.failedStep);
        } else {
            // The count is a double, so 1099511627776, past 32 bits, must still come back exact.
            EXPECT_EQ(last->countText, c.countText);
            EXPECT_EQ(last->count, c.count);
            // Nothing more follows a finished dialogue.
            EXPECT_EQ(d.Next("+OK").kind, Kind::Failed);
        }
    }
}

}  // namespace
