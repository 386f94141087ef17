/*
 * Turns the skin's twips geometry into what a resize and the window outline need.
 * ComputeFrameLayout places the caption-button offsets and eight frame pieces from the window
 * size, and OutlineShapes lists the outline in pixels.
 */
#include "skin/SkinLayout.h"

namespace skin {

PixelRect ToPixels(const TwipsRect& r) {
    return {TwipsToPixels(r.left), TwipsToPixels(r.top), TwipsToPixels(r.left + r.width),
            TwipsToPixels(r.top + r.height)};
}

FrameLayout ComputeFrameLayout(int w, int h, int sw, int sh) {
    FrameLayout l;
    // The bar width is set only from 1100 twips up. For w = 3000 it is 1900, with maxLeft 2220,
    // minLeft 1905 and closeLeft 2535.
    if (w - 1100 >= 0) l.barWidth = w - 1100;
    l.maxLeft = w - 780;
    l.minLeft = w - 1095;
    l.closeLeft = w - 465;
    // Each piece pairs a window rectangle with a strip rectangle. Bands stretch a 120-twip slice
    // across the width and edges stretch a 40-twip slice down the height. Bottom and right pieces
    // anchor to h and w on the window, and to sh and sw on the strip.
    l.pieces = {{
        {{420, 0, w, 600}, {420, 0, 120, 600}},
        {{420, h - 600, w, 600}, {420, sh - 600, 120, 600}},
        {{0, 0, 200, h}, {0, 880, 200, 40}},
        {{w - 200, 0, 200, h}, {sw - 200, 880, 200, 40}},
        {{0, 0, 450, 600}, {0, 0, 450, 600}},
        {{0, h - 600, 450, 600}, {0, sh - 600, 450, 600}},
        {{w - 1665, 0, 1665, 435}, {sw - 1665, 0, 1665, 435}},
        {{w - 1665, h - 525, 1665, 525}, {sw - 1665, sh - 525, 1665, 525}},
    }};
    return l;
}

std::vector<OutlineShape> OutlineShapes(int w, int h) {
    return {
        {false, {0, 26, w, h - 26}}, {false, {23, 0, w - 23, h}},  {false, {23, 52, w, h - 6}},
        {false, {52, 52, w - 6, h}}, {true, {0, 0, 52, 52}},       {true, {w - 50, 0, w + 1, 52}},
        {true, {0, h - 52, 52, h}},  {true, {w - 9, h - 9, w, h}},
    };
}

}  // namespace skin
