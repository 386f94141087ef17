// The skin's numbers: twips to pixels, the frame layout and the caption buttons' places.
#include <gtest/gtest.h>

#include "skin/SkinLayout.h"

namespace {

using skin::ComputeFrameLayout;
using skin::TwipsRect;

// The table pins 15 twips to a pixel, rounded to nearest: 880 / 15 = 58.67 gives 59, 23 / 15 =
// 1.53 gives 2, and negatives mirror positives, so -8 gives -1.
TEST(SkinLayout, TwipsBecomePixelsWithHalvesToEven) {
    struct Case {
        int twips, pixels;
    } cases[] = {{6720, 448}, {5805, 387}, {0, 0},  {7, 0},  {8, 1},  {22, 1},  {23, 2},
                 {880, 59},   {200, 13},   {37, 2}, {38, 3}, {-7, 0}, {-8, -1}, {-23, -2}};
    for (const Case& c : cases) EXPECT_EQ(skin::TwipsToPixels(c.twips), c.pixels) << c.twips << " twips";
}

TEST(SkinLayout, MainWindowPlacesBarButtonsAndPieces) {
    // The last two arguments are the extent that the source rectangles reach: the right edge ends
    // at 2050 + 200 = 2250 and the bottom band at 1725 + 600 = 2325.
    skin::FrameLayout l = ComputeFrameLayout(6720, 5805, 2250, 2325);
    ASSERT_TRUE(l.barWidth);
    // The bar is the width less 1100: 6720 - 1100 = 5620.
    EXPECT_EQ(*l.barWidth, 5620);
    // Buttons are 255 wide and 315 apart, and close ends 210 short of the right edge: 6720 - 210 -
    // 255 = 6255.
    EXPECT_EQ(l.maxLeft, 5940);
    EXPECT_EQ(l.minLeft, 5625);
    EXPECT_EQ(l.closeLeft, 6255);
    struct Piece {
        const char* name;
        TwipsRect dest, source;
    } expected[] = {
        {"top band", {420, 0, 6720, 600}, {420, 0, 120, 600}},
        {"bottom band", {420, 5205, 6720, 600}, {420, 1725, 120, 600}},
        {"left edge", {0, 0, 200, 5805}, {0, 880, 200, 40}},
        {"right edge", {6520, 0, 200, 5805}, {2050, 880, 200, 40}},
        {"top-left corner", {0, 0, 450, 600}, {0, 0, 450, 600}},
        {"bottom-left corner", {0, 5205, 450, 600}, {0, 1725, 450, 600}},
        {"top-right corner", {5055, 0, 1665, 435}, {585, 0, 1665, 435}},
        {"bottom-right corner", {5055, 5280, 1665, 525}, {585, 1800, 1665, 525}},
    };
    // Pieces are matched by index, so their order must follow this table; index 6, the top-right
    // corner, is used by a later test.
    for (size_t i = 0; i < l.pieces.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_TRUE(l.pieces[i].dest == expected[i].dest);
        EXPECT_TRUE(l.pieces[i].source == expected[i].source);
    }
}

TEST(SkinLayout, NarrowWindowLeavesTheBarAlone) {
    // One twip under 1100 gives no bar, while exactly 1100 gives a bar of zero width.
    EXPECT_FALSE(ComputeFrameLayout(1099, 3000).barWidth);
    ASSERT_TRUE(ComputeFrameLayout(1100, 3000).barWidth);
    EXPECT_EQ(*ComputeFrameLayout(1100, 3000).barWidth, 0);
    // The rest of the layout still comes out.
    EXPECT_EQ(ComputeFrameLayout(900, 3000).closeLeft, 435);
}

TEST(SkinLayout, CaptionButtonsStayInsideTheTopRightCorner) {
    for (int w : {1665, 5280, 6720, 7200, 12000}) {
        SCOPED_TRACE(w);
        skin::FrameLayout l = ComputeFrameLayout(w, 5000);
        const TwipsRect& corner = l.pieces[6].dest;
        for (int left : {l.minLeft, l.maxLeft, l.closeLeft}) {
            EXPECT_GE(left, corner.left);
            EXPECT_LE(left + skin::kButtonWidth, corner.left + corner.width);
            EXPECT_GE(skin::kButtonTop, corner.top);
            EXPECT_LE(skin::kButtonTop + skin::kButtonHeight, corner.top + corner.height);
        }
        // At w = 1665, the corner's own width, minimise sits at 1665 - 840 - 255 = 570.
        EXPECT_EQ(l.minLeft + skin::kButtonWidth, w - 840);
        EXPECT_EQ(l.maxLeft + skin::kButtonWidth, w - 525);
        EXPECT_EQ(l.closeLeft + skin::kButtonWidth, w - 210);
    }
}

}  // namespace
