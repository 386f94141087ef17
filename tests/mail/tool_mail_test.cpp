// The mail checker inside the real tray tool: started with the tool, Exit, and the tool's end
// while a check waits.
#include <gtest/gtest.h>

#include "tests/core/tool_fixture.h"
#include "tests/mail/mail_fixture.h"

namespace {

using namespace autom;

class ToolMail : public tooltest::ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        for (const char* key : kKeys) platform::DeleteSetting(platform::kSettingsApp, "Config", key);
    }
    void TearDown() override {
        ToolTest::TearDown();
        for (const char* key : kKeys) platform::DeleteSetting(platform::kSettingsApp, "Config", key);
    }
    // The installed tool's file name is Zentri: its mail settings live under that name.
    static void UseServer(const char* host, const char* timeOut) {
        platform::WriteSetting(platform::kSettingsApp, "Config", "Host", host);
        platform::WriteSetting(platform::kSettingsApp, "Config", "User", "anna");
        platform::WriteSetting(platform::kSettingsApp, "Config", "Passwd", "Anna-Pass1");
        platform::WriteSetting(platform::kSettingsApp, "Config", "TimeOut", timeOut);
        platform::WriteSetting(platform::kSettingsApp, "Config", "startup", "check");
    }
    static HWND Checker(DWORD pid) { return FindTopWindow("ZentriMailChecker", {}, pid); }

    static constexpr const char* kKeys[] = {"Host", "User", "Passwd", "TimeOut", "startup"};
};

TEST_F(ToolMail, StartsWithTheToolAndExitLeavesTheTool) {
    mailtest::FillMaildir(L"anna", 3);
    UseServer("127.0.0.1", "10");
    tool_ = StartTool();
    HWND popup = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (popup = FindTopWindow("ZentriMailChecker", {}, tool_.Pid(), true)); },
                          Ms(20000)));
    EXPECT_NE(FindChild(popup, "Static", "您的信箱中有 3 封新邮件"), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return CountTrayIcons() == baseIcons_ + 2; }));

    PostMessageW(popup, WM_COMMAND, mail::kCmdCerrar, 0);
    EXPECT_TRUE(WaitUntil([&] { return CountTrayIcons() == baseIcons_ + 1; }, Ms(15000)));
    // The icon goes in the window's WM_DESTROY, a moment before the window itself.
    EXPECT_TRUE(WaitUntil([&] { return Checker(tool_.Pid()) == nullptr; }, Ms(15000)));
    EXPECT_TRUE(tool_.Running());
    EXPECT_NE(tooltest::MainWindow(tool_.Pid()), nullptr);
}

TEST_F(ToolMail, ToolEndsCleanlyWhileACheckWaits) {
    std::atomic<bool> connected{false};
    mailtest::ScriptServer server([&](mailtest::ScriptServer&, mailtest::Peer& p, int) {
        connected = true;
        p.ClosedWithin(20000);  // never greets
    });
    ASSERT_TRUE(server.Bound());
    UseServer(mailtest::ScriptServer::kAddress, "60");
    tool_ = StartTool();
    ASSERT_TRUE(WaitUntil([&] { return connected.load(); }, Ms(20000)));
    ASSERT_NE(Checker(tool_.Pid()), nullptr);
    PostMessageW(tooltest::MainWindow(tool_.Pid()), WM_CLOSE, 0, 0);
    EXPECT_EQ(tool_.Wait(Ms(15000)), DWORD{0});
    EXPECT_TRUE(WaitUntil([&] { return CountTrayIcons() == baseIcons_; }, Ms(15000)));
}

}  // namespace
