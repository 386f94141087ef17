// Small movies written here, played without a window: what each tick shows.
#include <gtest/gtest.h>

#include "movie/SwfDraw.h"
#include "movie/SwfParser.h"
#include "movie/SwfTimeline.h"
#include "swf_writer.h"

namespace {

using namespace swftest;

constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kGrey = 0xFF808080u;

std::vector<uint32_t> Draw(const movie::MoviePlayback& p, int w, int h) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    movie::DrawFrame(p, px.data(), w, h, w, false, nullptr);
    return px;
}

// A 10x10 px red square moving right by 20 px a frame over three frames, on grey, 60x20 stage.
std::vector<uint8_t> Moving(bool compressed = false) {
    return Movie(60, 20, 3,
                 {Background(0x80, 0x80, 0x80), RectShape(1, 200, 200, 255, 0, 0), Place(1, 1, 0, 0), ShowFrame(),
                  Place(1, 0, 400, 0), ShowFrame(), Place(1, 0, 800, 0), ShowFrame()},
                 compressed);
}

// A hostile movie: it parses, one tick ends within the instance limit, and its frame draws.
void PlaysOneTickWithinTheLimits(const std::vector<uint8_t>& data) {
    auto m = movie::ParseMovie(data.data(), data.size());
    ASSERT_TRUE(m);
    movie::MoviePlayback p(*m, true);
    p.Tick();
    EXPECT_LE(p.instanceCount(), movie::kMaxInstances);
    Draw(p, 20, 20);
}

TEST(MovieTimeline, BackgroundColourFillsTheStage) {
    auto data = Movie(8, 4, 1, {Background(0, 0, 255), ShowFrame()});
    auto m = movie::ParseMovie(data.data(), data.size());
    ASSERT_TRUE(m);
    movie::MoviePlayback p(*m, true);
    for (uint32_t px : Draw(p, 8, 4)) ASSERT_EQ(px, kBlue);
}

TEST(MovieTimeline, ShapeMovesAcrossThreeFramesThenLoops) {
    auto data = Moving();
    auto m = movie::ParseMovie(data.data(), data.size());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->root.frames.size(), 3u);
    EXPECT_DOUBLE_EQ(m->frameRate, 12.0);
    movie::MoviePlayback p(*m, true);
    // Tick n shows frame ((n-1) mod 3): the square's left edge at 0, 20, 40 px, then 0 again.
    const int lefts[] = {0, 20, 40, 0};
    movie::EdgeCache kept;  // edges kept from frame to frame draw the same
    for (int tick = 0; tick < 4; ++tick) {
        if (tick) p.Tick();
        auto px = Draw(p, 60, 20);
        for (int again = 0; again < 2; ++again) {
            std::vector<uint32_t> cached(px.size());
            movie::DrawFrame(p, cached.data(), 60, 20, 60, false, nullptr, &kept);
            ASSERT_EQ(cached, px) << "tick " << tick + 1;
        }
        for (int x = 0; x < 60; ++x) {
            bool inside = x >= lefts[tick] && x < lefts[tick] + 10;
            ASSERT_EQ(px[5 * 60 + x], inside ? kRed : kGrey) << "tick " << tick + 1 << " x " << x;
        }
    }
}

TEST(MovieShapes, LineWidthsScaleOnlyWhereTheirFlagsAllow) {
    struct Case {
        const char* name;
        bool noHScale, noVScale;
        int pixels;  // the line's width across
    };
    // A 1 px line stretched 4 times horizontally, not vertically.
    const Case cases[] = {
        {"scales both ways: by the square root of the area", false, false, 2},
        {"scales only vertically", true, false, 1},
        {"scales only horizontally", false, true, 4},
        {"never scales", true, true, 1},
    };
    for (const auto& c : cases) {
        auto data = Movie(20, 20, 1,
                          {Background(255, 255, 255), VerticalLine(1, 200, 20, c.noHScale, c.noVScale),
                           PlaceScaled(1, 1, 4 << 16, 1 << 16, 200, 0), ShowFrame()});
        auto m = movie::ParseMovie(data.data(), data.size());
        ASSERT_TRUE(m) << c.name;
        movie::MoviePlayback p(*m, true);
        auto px = Draw(p, 20, 20);
        int dark = 0;
        for (int x = 0; x < 20; ++x) dark += px[5 * 20 + x] == 0xFF000000u;
        EXPECT_EQ(dark, c.pixels) << c.name;
    }
}

TEST(MovieTimeline, LoopOffStopsOnTheLastFrame) {
    auto data = Moving();
    auto m = movie::ParseMovie(data.data(), data.size());
    movie::MoviePlayback p(*m, false);
    for (int i = 0; i < 5; ++i) p.Tick();
    EXPECT_EQ(p.root().frame, 2u);
    EXPECT_DOUBLE_EQ(p.root().displayList.at(1).matrix.tx, 800);
}

TEST(MovieTimeline, RemoveTakesTheShapeAway) {
    auto data =
        Movie(20, 20, 2, {RectShape(1, 400, 400, 255, 0, 0), Place(1, 1, 0, 0), ShowFrame(), Remove(1), ShowFrame()});
    auto m = movie::ParseMovie(data.data(), data.size());
    movie::MoviePlayback p(*m, false);
    EXPECT_EQ(p.root().displayList.size(), 1u);
    EXPECT_EQ(Draw(p, 20, 20)[0], kRed);
    p.Tick();
    EXPECT_TRUE(p.root().displayList.empty());
    EXPECT_EQ(Draw(p, 20, 20)[0], 0xFFFFFFFFu);  // no background tag: white
}

TEST(MovieTimeline, StopActionHoldsItsFrame) {
    auto data = Movie(20, 20, 3,
                      {RectShape(1, 100, 100, 255, 0, 0), Place(1, 1, 0, 0), ShowFrame(), Place(1, 0, 100, 0),
                       StopAction(), ShowFrame(), Place(1, 0, 200, 0), ShowFrame()});
    auto m = movie::ParseMovie(data.data(), data.size());
    movie::MoviePlayback p(*m, true);
    for (int i = 0; i < 4; ++i) p.Tick();
    EXPECT_EQ(p.root().frame, 1u);
    EXPECT_FALSE(p.root().playing);
    EXPECT_DOUBLE_EQ(p.root().displayList.at(1).matrix.tx, 100);
}

TEST(MovieTimeline, JumpsThatAnswerEachOtherEndWithinTheTick) {
    // Each frame sends the playhead to the other one: the chain is followed, not nested, until the
    // tick's action budget ends it; the next tick plays on.
    auto data = Movie(20, 20, 2,
                      {RectShape(1, 100, 100, 255, 0, 0), Place(1, 1, 0, 0), GotoAction(1), ShowFrame(),
                       Place(1, 0, 100, 0), GotoAction(0), ShowFrame()});
    auto m = movie::ParseMovie(data.data(), data.size());
    ASSERT_TRUE(m);
    movie::MoviePlayback p(*m, true);
    for (int i = 0; i < 3; ++i) {
        p.Tick();
        ASSERT_LT(p.root().frame, 2u);
        EXPECT_EQ(p.root().displayList.size(), 1u);
    }
    Draw(p, 20, 20);
}

TEST(MovieTimeline, SpritesReplacingSpritesInsideEachOtherEndWithinTheTick) {
    // Each sprite's frame places the sprite below it ten times at one depth: every placement builds
    // the whole subtree again, 10^8 times over eight levels, unless the tick's placement budget ends it.
    std::vector<std::vector<uint8_t>> tags{RectShape(1, 100, 100, 255, 0, 0)};
    for (uint16_t id = 2; id <= 9; ++id) {
        std::vector<std::vector<uint8_t>> frame(10, Place(1, static_cast<uint16_t>(id - 1), 0, 0));
        frame.push_back(ShowFrame());
        tags.push_back(Sprite(id, 1, frame));
    }
    tags.push_back(Place(1, 9, 0, 0));
    tags.push_back(ShowFrame());
    auto data = Movie(20, 20, 1, tags);
    PlaysOneTickWithinTheLimits(data);
}

TEST(MovieTimeline, SpriteRunsItsOwnTimeline) {
    // One root frame; the sprite moves its square over two frames and loops.
    auto data = Movie(40, 20, 1,
                      {RectShape(1, 200, 200, 255, 0, 0),
                       Sprite(2, 2, {Place(1, 1, 0, 0), ShowFrame(), Place(1, 0, 400, 0), ShowFrame()}),
                       Place(1, 2, 0, 0), ShowFrame()});
    auto m = movie::ParseMovie(data.data(), data.size());
    ASSERT_TRUE(m);
    movie::MoviePlayback p(*m, true);
    const uint32_t at20[] = {0xFFFFFFFFu, kRed, 0xFFFFFFFFu};
    for (int tick = 0; tick < 3; ++tick) {
        if (tick) p.Tick();
        EXPECT_EQ(p.root().frame, 0u);
        auto px = Draw(p, 40, 20);
        EXPECT_EQ(px[5 * 40 + 25], at20[tick]) << "tick " << tick + 1;
        EXPECT_EQ(px[5 * 40 + 5], at20[tick] == kRed ? 0xFFFFFFFFu : kRed) << "tick " << tick + 1;
    }
}

TEST(MovieTimeline, CompressedEqualsPlain) {
    auto plain = Moving(false), packed = Moving(true);
    ASSERT_NE(plain, packed);
    auto a = movie::ParseMovie(plain.data(), plain.size());
    auto b = movie::ParseMovie(packed.data(), packed.size());
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(b->compressed);
    EXPECT_FALSE(b->truncated);
    movie::MoviePlayback pa(*a, true), pb(*b, true);
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_EQ(Draw(pa, 60, 20), Draw(pb, 60, 20)) << "tick " << tick + 1;
        pa.Tick();
        pb.Tick();
    }
}

TEST(MovieParser, RejectsWhatIsNoMovie) {
    const std::vector<std::vector<uint8_t>> cases = {
        {}, {'F', 'W', 'S'}, {'Z', 'W', 'S', 10, 30, 0, 0, 0, 0, 0, 0, 0}, {'G', 'I', 'F', '8', '9', 'a', 0, 0}};
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_FALSE(movie::ParseMovie(cases[i].data(), cases[i].size())) << "case " << i;
}

TEST(MovieParser, EveryCutOfAMovieGivesNothingOrAPart) {
    for (bool compressed : {false, true}) {
        auto whole = Moving(compressed);
        for (size_t n = 0; n < whole.size(); ++n) {
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(n));
            auto m = movie::ParseMovie(cut.data(), cut.size());
            if (!m) continue;
            // A compressed file may lose only its checksum and still hold the whole movie.
            if (!compressed) {
                EXPECT_TRUE(m->truncated) << "cut at " << n;
            }
            EXPECT_GE(m->root.frames.size(), 1u);
            movie::MoviePlayback p(*m, true);
            p.Tick();
            Draw(p, 6, 2);
        }
    }
}

// `n` copies of `unit`, as one run of tag bytes.
std::vector<uint8_t> Repeat(const std::vector<uint8_t>& unit, size_t n) {
    std::vector<uint8_t> out;
    out.reserve(unit.size() * n);
    for (size_t i = 0; i < n; ++i) out.insert(out.end(), unit.begin(), unit.end());
    return out;
}

// Small compressed movies whose tags stand for millions of frames, placements or actions: refused
// as damaged (the player shows an empty window), not grown into gigabytes. Those within the
// budget still load.
TEST(MovieParser, TimelinesBeyondTheMemoryBudgetAreRefused) {
    const std::vector<uint8_t> showFrame{0x40, 0x00};             // short tag 1, no body
    const std::vector<uint8_t> move{0x83, 0x06, 0x01, 0x01, 0x00};  // short PlaceObject2: move depth 1
    auto stops = [](size_t n) {
        std::vector<uint8_t> body(n, 0x07);
        body.push_back(0);
        return Tag(12, body);
    };
    const struct {
        const char* name;
        std::vector<uint8_t> tags;
        bool refused;
    } cases[] = {
        {"2 M frames", Repeat(showFrame, 2u << 20), true},
        {"512 K placements in one frame", Repeat(move, 512u << 10), true},
        {"6 M stop actions in one frame", stops(6u << 20), true},
        {"2 M frames inside a sprite", Sprite(1, 1, {Repeat(showFrame, 2u << 20)}), true},
        {"100,000 frames", Repeat(showFrame, 100000), false},
        {"100,000 placements", Repeat(move, 100000), false},
        {"100,000 actions", stops(100000), false},
    };
    for (const auto& c : cases) {
        auto data = Movie(20, 20, 1, {c.tags, ShowFrame()}, true, 1);
        EXPECT_LT(data.size(), 100u << 10) << c.name;
        auto m = movie::ParseMovie(data.data(), data.size());
        EXPECT_EQ(m == nullptr, c.refused) << c.name;
    }
}

TEST(MovieParser, SpriteThatPlacesItselfStopsNesting) {
    auto data =
        Movie(20, 20, 1,
              {Sprite(1, 1, {Place(1, 1, 0, 0), Place(2, 1, 20, 0), ShowFrame()}), Place(1, 1, 0, 0), ShowFrame()});
    PlaysOneTickWithinTheLimits(data);
}

}  // namespace
