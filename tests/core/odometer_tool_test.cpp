// The real tray tool: its splash, and the odometer distance kept from one run to the next.
#include <gtest/gtest.h>

#include <chrono>

#include "core/MainOdometer.h"
#include "core/SplashWindow.h"
#include "res/core_ids.h"
#include "tests/core/tool_fixture.h"
#include "tests/core/click_there.h"

namespace {

using namespace autom;
using autom::ClickAt;
using tooltest::MainWindow;
using tooltest::ToolTest;

std::string Label1Of(DWORD pid) { return WindowText(GetDlgItem(MainWindow(pid), IDC_ODO_READING)); }

class OdoTool : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        platform::WriteSetting(platform::kSettingsApp, "Config", core::kCurrentUnitKey, "5");
        platform::WriteSetting(platform::kSettingsApp, "Config", core::kCurrentDistanceKey, "945");
    }
    void TearDown() override {
        ToolTest::TearDown();
        platform::DeleteSetting(platform::kSettingsApp, "Config", core::kCurrentUnitKey);
        platform::DeleteSetting(platform::kSettingsApp, "Config", core::kCurrentDistanceKey);
    }
    HWND Splash() { return WaitForTopWindow(core::kStartupClass, {}, tool_.Pid(), Ms(10000)); }
};

TEST_F(OdoTool, DistanceIsStoredAtCloseAndShownAtTheNextStart) {
    tool_ = StartTool();
    EXPECT_TRUE(WaitUntil([&] { return Label1Of(tool_.Pid()) == "0001.0000公里"; }, Ms(5000))) << Label1Of(tool_.Pid());
    // Something else in the store now: the close must write the tool's own distance.
    platform::WriteSetting(platform::kSettingsApp, "Config", core::kCurrentDistanceKey, "1");
    EndTool(tool_);
    EXPECT_FALSE(tool_.Running());
    EXPECT_EQ(platform::ReadSetting(platform::kSettingsApp, "Config", core::kCurrentDistanceKey), "945");

    tool_ = StartTool();
    EXPECT_TRUE(WaitUntil([&] { return Label1Of(tool_.Pid()) == "0001.0000公里"; }, Ms(5000))) << Label1Of(tool_.Pid());
}

TEST_F(OdoTool, SplashShowsItsDesignAndGoesAfterEightSeconds) {
    // The splash shows after the start and is seen some time after it shows: the first bounds the
    // time it stays from below, the second from above.
    auto startedAt = std::chrono::steady_clock::now();
    tool_ = StartTool(false);
    HWND splash = Splash();
    ASSERT_TRUE(splash);
    auto seenAt = std::chrono::steady_clock::now();
    RECT r;
    GetWindowRect(splash, &r);
    EXPECT_EQ(r.right - r.left, 420);
    EXPECT_EQ(r.bottom - r.top, 264);
    EXPECT_EQ(GetWindowLongW(splash, GWL_STYLE) & WS_CAPTION, 0);
    EXPECT_EQ(WindowText(GetDlgItem(splash, IDC_STARTUP_PRODUCT)), "Velmo快捷小工具  V 0.71.117");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(splash, IDC_STARTUP_PRODUCT)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(splash, IDC_STARTUP_NOTICE)));
    for (int hidden : {IDC_STARTUP_VERSION, IDC_STARTUP_HOMEPAGE, IDC_STARTUP_SYSINFO, IDC_STARTUP_MAILBOX})
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(splash, hidden))) << hidden;

    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(splash); }, Ms(15000)));
    auto goneAt = std::chrono::steady_clock::now();
    EXPECT_GE(std::chrono::duration<double>(goneAt - startedAt).count(), 7.0);
    EXPECT_LE(std::chrono::duration<double>(goneAt - seenAt).count(), 12.0);
    EXPECT_TRUE(tool_.Running());
}

TEST_F(OdoTool, SplashClosesOnAClickOnItsPictureNotOnItsProductLine) {
    tool_ = StartTool();
    HWND splash = Splash();
    ASSERT_TRUE(splash);
    // Clicks are served once the main window's load is done: the odometer's first reading says so.
    ASSERT_TRUE(WaitUntil([&] { return Label1Of(tool_.Pid()) == "0001.0000公里"; }, Ms(5000)));
    ASSERT_TRUE(odotest::WaitOnScreen(splash, 200, 60));
    RECT label;
    GetWindowRect(GetDlgItem(splash, IDC_STARTUP_PRODUCT), &label);
    ClickAt((label.left + label.right) / 2, (label.top + label.bottom) / 2);
    EXPECT_FALSE(WaitUntil([&] { return !IsWindowVisible(splash); }, Ms(1500)));
    RECT r;
    GetWindowRect(splash, &r);
    ClickAt(r.left + 200, r.top + 60);
    // Off the screen at once; without a window manager Wine takes a while longer to free it.
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(splash); }, Ms(1000)));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(splash); }, Ms(5000)));
    EXPECT_TRUE(tool_.Running());
}

}  // namespace
