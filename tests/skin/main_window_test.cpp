// The real tray tool's skinned main window, seen from outside; leaves a screenshot as an artefact.
#include <gtest/gtest.h>

#include "tests/core/tool_fixture.h"
#include "tests/skin/skin_fixture.h"

namespace {

using namespace autom;
using tooltest::MainWindow;
using tooltest::ToolTest;

bool Bluish(COLORREF c) { return GetBValue(c) > GetRValue(c) + 50 && GetRValue(c) < 120; }

TEST_F(ToolTest, SkinnedMainWindowOnScreen) {
    tool_ = StartTool();
    HWND main = MainWindow(tool_.Pid());
    ASSERT_NE(main, nullptr);
    // In the corner and on top, clear of the splash window.
    SetWindowPos(main, HWND_TOPMOST, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(main) != FALSE; }));

    RECT wr;
    GetWindowRect(main, &wr);
    EXPECT_EQ(wr.right - wr.left, 448);
    EXPECT_EQ(wr.bottom - wr.top, 387);
    platform::UniqueHrgn rgn(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(main, rgn.get()), ERROR);
    EXPECT_FALSE(PtInRegion(rgn.get(), 1, 1));
    EXPECT_TRUE(PtInRegion(rgn.get(), 224, 193));

    HDC screen = GetDC(nullptr);
    COLORREF band = skintest::StripPixel(30, 4);
    bool painted = WaitUntil([&] { return GetPixel(screen, wr.left + 250, wr.top + 4) == band; });
    // The caption in dark blue over the light title bar.
    int dark = 0;
    for (int y = 6; y < 26; ++y)
        for (int x = 34; x < 180; ++x) dark += Bluish(GetPixel(screen, wr.left + x, wr.top + y));
    ReleaseDC(nullptr, screen);

    EXPECT_TRUE(SaveScreenshot(main, ArtifactPath("main-window.bmp")));
    EXPECT_TRUE(painted);
    EXPECT_GT(dark, 40);
}

}  // namespace
