// A frame like the one before is not drawn again, and a frame that changed in one place is drawn
// again only there, to the same pixels as a frame drawn whole.
#include <gtest/gtest.h>

#include <vector>

#include "movie/MovieRenderer.h"
#include "movie/SwfParser.h"
#include "swf_writer.h"

namespace {

constexpr int kW = 300, kH = 200;  // the target, larger than the stage

std::vector<uint8_t> MovingSquare() {
    swftest::GradientSpec g;
    g.type = 0x12;
    g.stops = {{0, 250, 200, 0, 255}, {255, 0, 40, 90, 255}};
    g.sx = g.sy = 30000;
    g.tx = 60 * 20;
    g.ty = 40 * 20;
    return swftest::Movie(
        120, 80, 4,
        {swftest::Background(10, 20, 30), swftest::GradientShape(1, 120 * 20, 80 * 20, g),
         swftest::RectShape(2, 10 * 20, 10 * 20, 255, 255, 255), swftest::Place(1, 1, 0, 0),
         swftest::Place(2, 2, 10 * 20, 10 * 20), swftest::ShowFrame(),
         // Frame 2: the square moves; frame 3: nothing changes; frame 4: the square goes.
         swftest::Place(2, 0, 31 * 20, 17 * 20), swftest::ShowFrame(), swftest::ShowFrame(), swftest::Remove(2),
         swftest::ShowFrame()});
}

TEST(MovieRedraw, OnlyWhatChangedIsDrawnAgain) {
    ASSERT_TRUE(movie::EnsureGdiplus());
    auto data = MovingSquare();
    auto m = movie::ParseMovie(data.data(), data.size());
    ASSERT_TRUE(m);
    movie::MoviePlayback playback(*m, true);
    movie::FrameRenderer renderer(*m), whole(*m);
    std::vector<uint32_t> kept(kW * kH), fresh(kW * kH);

    ASSERT_TRUE(renderer.FrameChanged(playback, kW, kH)) << "the first frame";
    renderer.StartFrame();
    ASSERT_TRUE(renderer.RenderPart(playback, kept.data(), kW, kH, true, {}));

    struct Step {
        const char* name;
        bool changed;
    };
    const Step steps[] = {{"the square moved", true}, {"nothing changed", false}, {"the square went", true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        playback.Tick();
        ASSERT_EQ(renderer.FrameChanged(playback, kW, kH), step.changed);
        if (step.changed) {
            renderer.StartFrame();
            const movie::PixelRect area = renderer.FrameArea();
            EXPECT_FALSE(area.Empty()) << "drawn whole";
            EXPECT_LT((area.x1 - area.x0) * (area.y1 - area.y0), kW * kH / 4);
            ASSERT_TRUE(renderer.RenderPart(playback, kept.data(), kW, kH, true, {}));
        }
        whole.Render(playback, fresh.data(), kW, kH, true);
        EXPECT_TRUE(kept == fresh) << "differs from the frame drawn whole";
    }
}

}  // namespace
