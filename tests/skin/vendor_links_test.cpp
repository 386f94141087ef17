// The vendor links: exact targets handed to the shell, unencoded, from C:\ in a normal window.
#include <gtest/gtest.h>

#include "skin/VendorLinks.h"
#include "tests/skin/skin_fixture.h"

namespace {

// Each link is opened twice to show that repeated calls are not suppressed; only the first open is
// checked, field by field, against the exact target.
TEST(ModUrl, EachLinkOpensItsTargetAsItIs) {
    struct Case {
        const char* name;
        void (*open)();
        const char* target;
    } cases[] = {
        {"OpenHome", skin::OpenHome, "http://www.velmo.example"},
        {"OpenForum", skin::OpenForum, "http://www.velmo.example/software/dispbbs.asp?boardid=2&Id=1"},
        {"SendFeedback", skin::SendFeedback,
         "mailto:feedback@velmo.example?subject=意见反馈 &body=如果您无法发送电子邮件，请登陆"
         "http://www.velmo.example/software/留下您的宝贝意见和建议，谢谢！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is built inside the loop, so the count of two covers only this case's
        // calls.
        skintest::ShellRecorder shell;
        c.open();
        c.open();  // nothing stops a second one
        ASSERT_EQ(shell.opens.size(), 2u);
        const auto& o = shell.opens[0];
        EXPECT_EQ(o.file, c.target);
        EXPECT_EQ(o.owner, nullptr);
        EXPECT_EQ(o.verb, "");
        EXPECT_EQ(o.params, "");
        EXPECT_EQ(o.dir, "C:\\");
        // 1 is SW_SHOWNORMAL, so the target opens in a normal window.
        EXPECT_EQ(o.show, 1);
    }
}

TEST(ModUrl, FeedbackSubjectKeepsItsTrailingBlank) {
    std::string t = skin::FeedbackTarget();
    EXPECT_NE(t.find("?subject=意见反馈 &body="), std::string::npos);
    EXPECT_NE(t.find(std::string(skin::kHomePage) + "/software/"), std::string::npos);
    // No percent sign anywhere means nothing in the target was URL-encoded, neither the blank nor
    // the Chinese text.
    EXPECT_EQ(t.find('%'), std::string::npos);
}

}  // namespace
