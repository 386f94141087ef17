// Movies made to cost as much drawing as possible: the frame is drawn a piece at a time, each piece
// comes back soon whatever the movie holds, and the frame gets done.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "movie/SwfDraw.h"
#include "movie/SwfParser.h"
#include "movie/SwfTimeline.h"
#include "swf_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Far beyond a piece's share of a frame, far below what the faults cost.
constexpr auto kPieceLimit = std::chrono::seconds(3);
constexpr auto kFrameLimit = std::chrono::seconds(60);

struct Outcome {
    bool done = false;
    Clock::duration longestPiece{};
    int pieces = 0;
    std::vector<uint32_t> pixels;
};

// Draws the first frame in pieces of about 20 ms each, as the player window does.
Outcome DrawInPieces(const std::vector<uint8_t>& file, int w, int h, bool antialias) {
    Outcome out;
    auto m = movie::ParseMovie(file.data(), file.size());
    if (!m) return out;
    movie::MoviePlayback playback(*m, true);
    out.pixels.assign(static_cast<size_t>(w) * h, 0);
    movie::EdgeCache cache;
    movie::DrawProgress progress;
    const auto begin = Clock::now();
    while (!out.done && Clock::now() - begin < kFrameLimit) {
        const auto start = Clock::now();
        movie::StopFn stop = [&] { return Clock::now() - start > std::chrono::milliseconds(20); };
        out.done = movie::DrawFramePart(playback, out.pixels.data(), w, h, w, antialias, nullptr, &cache, &progress,
                                        stop);
        out.longestPiece = std::max(out.longestPiece, Clock::now() - start);
        ++out.pieces;
    }
    return out;
}

long Count(const std::vector<uint32_t>& px, uint32_t colour) {
    long n = 0;
    for (uint32_t v : px) n += v == colour;
    return n;
}

TEST(MovieHostileDrawing, ManyEdgesStartingOnOneRowDrawInBoundedPieces) {
    // 200,000 edges spanning the whole height, all starting on the first row.
    auto file = swftest::Movie(256, 64, 1,
                               {swftest::Background(255, 255, 255), swftest::ZigZagShape(1, 200000, 64 * 20),
                                // A quarter pixel off the pixel centres, which lie on the teeth's edges.
                                swftest::Place(1, 1, 5, 0), swftest::ShowFrame()},
                               true);
    for (bool antialias : {false, true}) {
        SCOPED_TRACE(antialias ? "anti-aliased" : "aliased");
        Outcome o = DrawInPieces(file, 256, 64, antialias);
        ASSERT_TRUE(o.done) << "not done in " << o.pieces << " pieces";
        EXPECT_LT(o.longestPiece, kPieceLimit)
            << std::chrono::duration_cast<std::chrono::milliseconds>(o.longestPiece).count() << " ms";
        EXPECT_LT(Count(o.pixels, 0xFFFFFFFFu), 256 * 64) << "nothing drawn";
    }
}

TEST(MovieHostileDrawing, AFrameOfManyPlacementsIsDrawnInPiecesAndDone) {
    // 65,535 placements of a rectangle, red at every depth but the topmost, which is green: over the
    // whole stage, and short of its last column, so that every one below is drawn.
    struct Row {
        const char* name;
        int32_t width;  // pixels, of all the rectangles
        long green, white;
    };
    const Row rows[] = {
        {"over the whole stage", 200, 200L * 100, 0},
        {"short of the last column", 199, 199L * 100, 100},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<std::vector<uint8_t>> tags{swftest::Background(255, 255, 255),
                                               swftest::RectShape(1, r.width * 20, 100 * 20, 255, 0, 0),
                                               swftest::RectShape(2, r.width * 20, 100 * 20, 0, 255, 0)};
        for (uint32_t depth = 1; depth < 65535; ++depth)
            tags.push_back(swftest::Place(static_cast<uint16_t>(depth), 1, 0, 0));
        tags.push_back(swftest::Place(65535, 2, 0, 0));
        tags.push_back(swftest::ShowFrame());
        Outcome o = DrawInPieces(swftest::Movie(200, 100, 1, tags, true), 200, 100, false);
        ASSERT_TRUE(o.done) << "not done in " << o.pieces << " pieces";
        EXPECT_LT(o.longestPiece, kPieceLimit);
        EXPECT_EQ(Count(o.pixels, 0xFF00FF00u), r.green);
        EXPECT_EQ(Count(o.pixels, 0xFFFFFFFFu), r.white);
    }
}

TEST(MovieHostileDrawing, AFrameDrawnInPiecesLooksAsOneDrawnWhole) {
    // The frame stopped after every fill and every few rows gives the same pixels.
    std::vector<uint8_t> data;
    {
        std::vector<std::vector<uint8_t>> tags{swftest::Background(10, 20, 30)};
        tags.push_back(swftest::GradientShape(
            1, 120 * 20, 80 * 20,
            {0x12, 1, 1, {{0, 255, 0, 0, 255}, {255, 0, 0, 255, 128}}, 20000, 20000, 60 * 20, 40 * 20, 0}));
        tags.push_back(swftest::RectShape(2, 50 * 20, 50 * 20, 0, 200, 0));
        tags.push_back(swftest::Place(1, 1, 0, 0));
        tags.push_back(swftest::PlaceScaled(2, 2, 1 << 15, 3 << 15, 30 * 20, 7 * 20));
        tags.push_back(swftest::Place(3, 1, 40 * 20, 10 * 20));
        tags.push_back(swftest::ShowFrame());
        data = swftest::Movie(120, 80, 1, tags);
    }
    auto m = movie::ParseMovie(data.data(), data.size());
    ASSERT_TRUE(m);
    movie::MoviePlayback playback(*m, true);
    std::vector<uint32_t> whole(300 * 200), pieces(300 * 200, 0);
    movie::DrawFrame(playback, whole.data(), 300, 200, 300, true, nullptr);
    movie::DrawProgress progress;
    int calls = 0;
    // Stops at every question: after each fill, and inside a fill once it has done some work.
    movie::StopFn stop = [] { return true; };
    while (!movie::DrawFramePart(playback, pieces.data(), 300, 200, 300, true, nullptr, nullptr, &progress, stop))
        ASSERT_LT(++calls, 100000);
    EXPECT_GE(calls, 2);
    EXPECT_TRUE(whole == pieces);
}

}  // namespace
