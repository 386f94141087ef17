// The POP3 conversation as a table of replies: no server, no window.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "mail/Pop3Dialogue.h"

namespace {

using mail::Pop3Dialogue;
using Kind = Pop3Dialogue::Answer::Kind;

struct Case {
    const char* what;
    std::string user, pass;
    std::vector<std::optional<std::string>> replies;  // nullopt: no reply in time
    std::vector<std::string> sent;                    // what the dialogue asked to send, in order
    Kind end;
    int failedStep = -1;
    std::optional<std::string> countText;
    std::optional<int32_t> count;
};

TEST(Pop3Dialogue, RepliesTable) {
    const Case cases[] = {
        {"mail waiting",
         "anna",
         "pw",
         {"+OK ready", "+OK", "+OK", "+OK 3 1234"},
         {"USER anna\r\n", "PASS pw\r\n", "STAT\r\n"},
         Kind::Done,
         -1,
         "3",
         3},
        {"empty mailbox",
         "anna",
         "pw",
         {"+OK", "+OK", "+OK", "+OK 0 0"},
         {"USER anna\r\n", "PASS pw\r\n", "STAT\r\n"},
         Kind::Done,
         -1,
         "0",
         0},
        {"count 12",
         "anna",
         "pw",
         {"+OK", "+OK", "+OK", "+OK 12 4096"},
         {"USER anna\r\n", "PASS pw\r\n", "STAT\r\n"},
         Kind::Done,
         -1,
         "12",
         12},
        {"count alone",
         "anna",
         "pw",
         {"+OK", "+OK", "+OK", "+OK 5"},
         {"USER anna\r\n", "PASS pw\r\n", "STAT\r\n"},
         Kind::Done,
         -1,
         std::nullopt,
         std::nullopt},
        {"count not a number",
         "anna",
         "pw",
         {"+OK", "+OK", "+OK", "+OK x1 9"},
         {"USER anna\r\n", "PASS pw\r\n", "STAT\r\n"},
         Kind::Done,
         -1,
         "x1",
         std::nullopt},
        {"no greeting", "anna", "pw", {std::nullopt}, {}, Kind::Failed, 0, std::nullopt, std::nullopt},
        {"greeting refused", "anna", "pw", {"-ERR busy"}, {}, Kind::Failed, 0, std::nullopt, std::nullopt},
        {"greeting in lower case", "anna", "pw", {"+ok"}, {}, Kind::Failed, 0, std::nullopt, std::nullopt},
        {"USER refused",
         "anna",
         "pw",
         {"+OK", "-ERR no such user"},
         {"USER anna\r\n"},
         Kind::Failed,
         1,
         std::nullopt,
         std::nullopt},
        {"PASS refused",
         "anna",
         "pw",
         {"+OK", "+OK", "-ERR invalid password"},
         {"USER anna\r\n", "PASS pw\r\n"},
         Kind::Failed,
         2,
         std::nullopt,
         std::nullopt},
        {"STAT unanswered",
         "anna",
         "pw",
         {"+OK", "+OK", "+OK", std::nullopt},
         {"USER anna\r\n", "PASS pw\r\n", "STAT\r\n"},
         Kind::Failed,
         3,
         std::nullopt,
         std::nullopt},
        {"line break in the user name",
         "anna\r\nDELE 1",
         "pw",
         {"+OK"},
         {},
         Kind::Failed,
         1,
         std::nullopt,
         std::nullopt},
        {"line break in the password",
         "anna",
         "pw\nDELE 1",
         {"+OK", "+OK"},
         {"USER anna\r\n"},
         Kind::Failed,
         2,
         std::nullopt,
         std::nullopt},
        {"NUL in the password",
         "anna",
         std::string("pw\0x", 4),
         {"+OK", "+OK"},
         {"USER anna\r\n"},
         Kind::Failed,
         2,
         std::nullopt,
         std::nullopt},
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
            ASSERT_FALSE(last && last->kind != Kind::Send) << "a reply after the end";
            last = d.Next(r ? std::optional<std::string_view>(*r) : std::nullopt);
            if (last->kind == Kind::Send) sent.push_back(last->text);
        }
        ASSERT_TRUE(last);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(last->kind, c.end);
        if (c.end == Kind::Failed) {
            EXPECT_EQ(last->step, c.failedStep);
        } else {
            EXPECT_EQ(last->countText, c.countText);
            EXPECT_EQ(last->count, c.count);
            // Nothing more follows a finished dialogue.
            EXPECT_EQ(d.Next("+OK").kind, Kind::Failed);
        }
    }
}

}  // namespace
