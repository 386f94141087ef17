// Gradients (interpolation, spread, focal point, stops sharing a ratio), lines filled with a
// gradient, and the background colour, checked at chosen pixels of small movies drawn at their stage
// size without anti-aliasing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "movie/SwfDraw.h"
#include "movie/SwfParser.h"
#include "movie/SwfTimeline.h"
#include "swf_writer.h"

namespace {

constexpr int kSize = 256;  // stage pixels each way
constexpr int32_t kTwips = kSize * 20;

struct Rgb {
    int r, g, b;
};

// The stage drawn after its first frame (top-down, premultiplied, opaque here).
std::vector<uint32_t> Draw(const std::vector<uint8_t>& file) {
    auto m = movie::ParseMovie(file.data(), file.size());
    if (!m) return {};
    movie::MoviePlayback p(*m, true);
    std::vector<uint32_t> px(static_cast<size_t>(kSize) * kSize);
    movie::DrawFrame(p, px.data(), kSize, kSize, kSize, false, nullptr);
    return px;
}

::testing::AssertionResult Near(const std::vector<uint32_t>& px, int x, int y, Rgb want, int tolerance) {
    if (px.empty()) return ::testing::AssertionFailure() << "the movie does not load";
    uint32_t v = px[static_cast<size_t>(y) * kSize + x];
    Rgb got{static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << got.r << "," << got.g << ","
                                         << got.b << ", wanted " << want.r << "," << want.g << "," << want.b;
}

std::vector<uint8_t> MovieOf(const std::vector<uint8_t>& shape) {
    return swftest::Movie(kSize, kSize, 1,
                          {swftest::Background(255, 255, 255), shape, swftest::Place(1, 1, 0, 0), swftest::ShowFrame()});
}

using Spec = swftest::GradientSpec;
const Spec::Stop kRed{0, 255, 0, 0, 255};
const Spec::Stop kBlue{255, 0, 0, 255, 255};

// A linear gradient from x0 to x1 (pixels) across the stage.
Spec Linear(int x0, int x1, std::vector<Spec::Stop> stops, uint8_t spread = 0, uint8_t interpolation = 0) {
    Spec g;
    g.type = 0x10;
    g.spread = spread;
    g.interpolation = interpolation;
    g.stops = std::move(stops);
    g.sx = static_cast<int32_t>((x1 - x0) * 20.0 / 32768 * 65536);
    g.sy = g.sx;
    g.tx = (x0 + x1) * 10;
    g.ty = kTwips / 2;
    return g;
}

// A radial gradient of radius 128 pixels round the stage's centre, its focal point `focal` (8.8
// fixed) of the radius to the right.
Spec Radial(int16_t focal) {
    Spec g;
    g.type = focal ? 0x13 : 0x12;
    g.focal = focal;
    g.stops = {kRed, kBlue};
    g.sx = g.sy = static_cast<int32_t>(2560.0 / 16384 * 65536);
    g.tx = g.ty = kTwips / 2;
    return g;
}

TEST(MovieFills, GradientsFollowTheirModes) {
    struct Row {
        const char* name;
        Spec gradient;
        int x, y;
        Rgb want;
        int tolerance;
    };
    const Row rows[] = {
        // Half way from red to blue: mixed as stored, and in linear light (brighter).
        {"as stored, half way", Linear(0, kSize, {kRed, kBlue}), 128, 128, {127, 0, 128}, 2},
        {"linear RGB, half way", Linear(0, kSize, {kRed, kBlue}, 0, 1), 128, 128, {187, 0, 188}, 4},
        {"linear RGB, at a stop", Linear(0, kSize, {kRed, kBlue}, 0, 1), 0, 128, {255, 0, 0}, 2},
        // The gradient spans the left half; at x = 159.5 it stands at 1.246.
        {"pad", Linear(0, 128, {kRed, kBlue}, 0), 159, 128, {0, 0, 255}, 2},
        {"reflect", Linear(0, 128, {kRed, kBlue}, 1), 159, 128, {62, 0, 193}, 2},
        {"repeat", Linear(0, 128, {kRed, kBlue}, 2), 159, 128, {192, 0, 63}, 2},
        // Focal point half the radius to the right: ratio 0 there, the circle still ratio 255.
        {"focal, at the focal point", Radial(128), 192, 128, {255, 0, 0}, 4},
        {"focal, at the centre", Radial(128), 128, 128, {171, 0, 84}, 3},
        {"focal, on the far side", Radial(128), 2, 128, {2, 0, 253}, 4},
        {"radial, at the centre", Radial(0), 128, 128, {255, 0, 0}, 2},
        // Two stops at one ratio: that ratio takes the first, the colours after it run on from the
        // second.
        {"equal ratios at the end, beyond", Linear(0, 128, {kRed, {255, 0, 255, 0, 255}, kBlue}), 200, 128,
         {0, 255, 0}, 0},
        {"equal ratios in the middle, after",
         Linear(0, kSize, {kRed, {128, 0, 255, 0, 255}, {128, 0, 0, 255, 255}, {255, 255, 255, 255, 255}}), 250, 128,
         {244, 244, 255}, 3},
        {"equal ratios in the middle, before",
         Linear(0, kSize, {kRed, {128, 0, 255, 0, 255}, {128, 0, 0, 255, 255}, {255, 255, 255, 255, 255}}), 64, 128,
         {127, 128, 0}, 3},
    };
    for (const Row& r : rows) {
        auto px = Draw(MovieOf(swftest::GradientShape(1, kTwips, kTwips, r.gradient)));
        EXPECT_TRUE(Near(px, r.x, r.y, r.want, r.tolerance)) << r.name;
    }
}

TEST(MovieFills, LinesFilledWithAGradientDrawTheGradient) {
    // A line 20 pixels wide across the middle, red at its left end to blue at its right.
    auto px = Draw(MovieOf(swftest::GradientShape(1, kTwips, kTwips, Linear(0, kSize, {kRed, kBlue}), true, 400)));
    EXPECT_TRUE(Near(px, 5, 128, {250, 0, 5}, 3));
    EXPECT_TRUE(Near(px, 128, 128, {127, 0, 128}, 3));
    EXPECT_TRUE(Near(px, 250, 128, {5, 0, 250}, 3));
    EXPECT_TRUE(Near(px, 128, 100, {255, 255, 255}, 0)) << "outside the line";
}

TEST(MovieFills, TheFirstBackgroundColourStays) {
    auto px = Draw(swftest::Movie(
        kSize, kSize, 1, {swftest::Background(255, 0, 0), swftest::Background(0, 0, 255), swftest::ShowFrame()}));
    EXPECT_TRUE(Near(px, 10, 10, {255, 0, 0}, 0));
}

}  // namespace
