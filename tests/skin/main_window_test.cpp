// The real tray tool's skinned main window, seen from outside; leaves a screenshot as an artefact.
#include <gtest/gtest.h>

#include "automation/label_fit.h"
#include "res/core_ids.h"
#include "tests/core/tool_fixture.h"
#include "tests/skin/skin_fixture.h"

namespace {

using namespace autom;
using tooltest::MainWindow;
using tooltest::ToolTest;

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
    // The caption in its two colours, right of the title icon: each dark pixel with its light edge
    // one pixel up and left (unless another dark pixel covers it).
    int iconRight = skin::TwipsToPixels(skin::kTitleIconDest.left + skin::kTitleIconDest.width);
    int dark = 0, edged = 0;
    for (int y = 6; y < 26; ++y)
        for (int x = iconRight + 1; x < 180; ++x) {
            if (GetPixel(screen, wr.left + x, wr.top + y) != skin::kCaptionDark) continue;
            ++dark;
            COLORREF edge = GetPixel(screen, wr.left + x - 1, wr.top + y - 1);
            edged += edge == skin::kCaptionLight || edge == skin::kCaptionDark;
        }
    ReleaseDC(nullptr, screen);

    // The odometer's first tick replaces the design text; then every label is whole (SimSun 9 points).
    HWND odometer = GetDlgItem(main, IDC_ODO_READING);
    EXPECT_TRUE(WaitUntil([&] { return ControlText(odometer) != "Label1"; }));
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_EQ(CutLabels(main, [](HWND) { return SuiteFont(12); }), std::vector<std::string>{});
    EXPECT_TRUE(SaveScreenshot(main, ArtifactPath("main-window.bmp")));
    EXPECT_TRUE(painted);
    EXPECT_GT(dark, 40);
    EXPECT_EQ(edged, dark);
}

}  // namespace
