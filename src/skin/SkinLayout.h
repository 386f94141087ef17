#pragma once
// The skin's geometry as plain numbers: twips and pixels, the frame layout and the window outline.
// No window is needed here, so all of it can be checked on its own.
#include <array>
#include <optional>
#include <vector>

#include "platform/Twips.h"

namespace skin {

using platform::kTwipsPerPixel;
using platform::TwipsToPixels;

// Left, top, width, height in twips.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Left, top, right, bottom in pixels (right and bottom excluded).
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PixelRect&) const = default;
};

// Converts the edges, so neighbouring rectangles stay neighbours.
PixelRect ToPixels(const TwipsRect& r);

inline bool operator==(const TwipsRect& a, const TwipsRect& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// The picture strip the frame is painted from: 150 x 155 pixels.
inline constexpr int kStripWidthTwips = 2250;
inline constexpr int kStripHeightTwips = 2325;

// Size of each caption button and where the buttons sit.
inline constexpr int kButtonTop = 120;
inline constexpr int kButtonWidth = 255;
inline constexpr int kButtonHeight = 240;
inline constexpr int kBarHeight = 495;

// The bottom band's divider line: the top row of the bottom-right corner piece, this far above the
// window's bottom edge.
inline constexpr int kBottomDividerTwips = 525;

// One piece of the strip copied (stretched) onto the window.
struct FramePiece {
    TwipsRect dest;
    TwipsRect source;
};

// What one resize places and paints, for a window of W x H twips and a strip of SW x SH twips.
struct FrameLayout {
    std::optional<int> barWidth;  // nullopt: the window is too narrow, the bar keeps its width
    int maxLeft = 0;
    int minLeft = 0;
    int closeLeft = 0;
    // top band, bottom band, left edge, right edge, top-left, bottom-left, top-right, bottom-right
    std::array<FramePiece, 8> pieces{};
};

FrameLayout ComputeFrameLayout(int w, int h, int sw = kStripWidthTwips, int sh = kStripHeightTwips);

// Where the title icon goes, and the part of the 24 x 24 icon (360 x 360 twips) drawn there.
inline constexpr TwipsRect kTitleIconDest{240, 50, 340, 340};
inline constexpr TwipsRect kTitleIconSource{0, 0, 360, 360};

// One shape of the window outline, in pixels; an ellipse fills its box.
struct OutlineShape {
    bool ellipse = false;
    PixelRect box;
};

// The outline of a window of w x h pixels: the first shape, then the ones added to it, in order.
std::vector<OutlineShape> OutlineShapes(int w, int h);

}  // namespace skin
