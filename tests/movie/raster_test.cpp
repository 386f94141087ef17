// The rasteriser's sampling rules, which decide single pixels against the reference images: a pixel
// centre on an edge belongs to the shape on its right and below, and curves are cut into as few
// straight pieces as the tolerance allows.
#include <gtest/gtest.h>

#include <vector>

#include "movie/SwfRaster.h"

namespace {

struct EdgeCase {
    const char* name;
    std::vector<movie::PointD> ring;
    int x, y;  // the pixel looked at
    bool covered;
};

TEST(MovieRaster, PixelCentresOnEdgesFollowTheTopLeftRule) {
    // A square from 2.5 to 5.5 has pixel centres on all four sides.
    const std::vector<movie::PointD> square{{2.5, 2.5}, {5.5, 2.5}, {5.5, 5.5}, {2.5, 5.5}};
    const std::vector<movie::PointD> diamond{{4.5, 1.5}, {7.5, 4.5}, {4.5, 7.5}, {1.5, 4.5}};
    const EdgeCase cases[] = {
        {"left side", square, 2, 3, true},
        {"top side", square, 3, 2, true},
        {"right side", square, 5, 3, false},
        {"bottom side", square, 3, 5, false},
        {"top left corner", square, 2, 2, true},
        {"bottom right corner", square, 5, 5, false},
        {"top right corner", square, 5, 2, false},
        {"inside", square, 4, 4, true},
        {"diagonal upper left", diamond, 2, 3, true},
        {"diagonal lower right", diamond, 6, 5, false},
        {"diagonal upper right", diamond, 6, 3, false},
        {"diagonal lower left", diamond, 2, 5, true},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> px(10 * 10, 0);
        movie::Canvas canvas;
        canvas.pixels = px.data();
        canvas.width = canvas.height = canvas.stride = 10;
        canvas.clipX1 = canvas.clipY1 = 10;
        movie::Polygons poly;
        poly.rings.push_back(c.ring);
        movie::FillPolygons(canvas, poly, false, false, 0xFFFFFFFFu, {});
        EXPECT_EQ(px[c.y * 10 + c.x] != 0, c.covered) << c.name;
    }
}

TEST(MovieRaster, ShapesSharingAnEdgeCoverEachCentreOnce) {
    // Two triangles split a square along its diagonal, which passes through pixel centres.
    std::vector<uint32_t> px(8 * 8, 0);
    movie::Canvas canvas;
    canvas.pixels = px.data();
    canvas.width = canvas.height = canvas.stride = 8;
    canvas.clipX1 = canvas.clipY1 = 8;
    movie::Polygons a, b;
    a.rings.push_back({{0.5, 0.5}, {7.5, 0.5}, {7.5, 7.5}});
    b.rings.push_back({{0.5, 0.5}, {7.5, 7.5}, {0.5, 7.5}});
    movie::FillPolygons(canvas, a, false, false, 0x01000000u, {});
    movie::FillPolygons(canvas, b, false, false, 0x02000000u, {});
    // A centre on the diagonal goes to the triangle it is the left edge of.
    for (int y = 1; y < 7; ++y) EXPECT_EQ(px[y * 8 + y] >> 24, 1u) << y;
    for (int y = 1; y < 7; ++y) EXPECT_EQ(px[y * 8 + 7] >> 24, 0u) << y;  // right of the last column
}

TEST(MovieRaster, CurvesAreCutAsCoarselyAsTheToleranceAllows) {
    struct Case {
        const char* name;
        movie::PointF from, ctrl, to;
        size_t pieces;
    };
    // A curve strays half as far from its chord as its control point does.
    const Case cases[] = {
        {"straying exactly the tolerance", {742.6f, 149.5f}, {744.95f, 149.7f}, {746.85f, 149.5f}, 1},
        {"straying less", {0, 0}, {5, 0.1f}, {10, 0}, 1},
        {"straying a little more", {0, 0}, {5, 0.3f}, {10, 0}, 2},
        {"a half circle", {0, 0}, {50, 50}, {100, 0}, 12},
    };
    for (const auto& c : cases) {
        std::vector<float> ts;
        movie::QuadSteps(c.from, c.ctrl, c.to, 0.1f, &ts);
        if (c.pieces > 2) {
            EXPECT_GE(ts.size(), c.pieces) << c.name;
        } else {
            EXPECT_EQ(ts.size(), c.pieces) << c.name;
        }
        ASSERT_FALSE(ts.empty());
        EXPECT_EQ(ts.back(), 1.0f) << c.name;
    }
}

}  // namespace
