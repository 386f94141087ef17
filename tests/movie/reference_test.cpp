// Renders the reference movies at their stage size and compares with the images another player
// made, by the rule each case states (per channel, a difference above the tolerance is an outlier).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "movie/MovieRenderer.h"
#include "movie/SwfParser.h"
#include "platform/Utf.h"

namespace {

// Joins a path relative to the test-data directory that the build defines as ZENTRI_SWF_DIR.
std::string TestData(const std::string& rel) { return std::string(ZENTRI_SWF_DIR) + "/" + rel; }

// One pass of the comparison: a case passes only when, for every check, the channels differing by
// more than `tolerance` number at most `maxOutliers`.
struct Check {
    int tolerance;
    long maxOutliers;
};

struct ReferenceCase {
    const char* folder;
    const char* image;
    // The number of the frame to render: 1 renders the first frame.
    int ticks;
    bool antialias;  // "high" quality references are anti-aliased
    std::vector<Check> checks;
};

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
};

// Copies row by row into a packed array because Stride can exceed width * 4. Locking as 32bpp ARGB
// reads the pre-multiplied target and the decoded PNG in one format. On a failed lock it returns
// empty Pixels, which RunCase reports as an undecodable image.
Pixels ReadPixels(Gdiplus::Bitmap& bmp) {
    Pixels p;
    p.width = static_cast<int>(bmp.GetWidth());
    p.height = static_cast<int>(bmp.GetHeight());
    Gdiplus::Rect all(0, 0, p.width, p.height);
    Gdiplus::BitmapData data{};
    if (bmp.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return {};
    p.argb.resize(static_cast<size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(data.Scan0) + y * data.Stride);
        std::copy(row, row + p.width, p.argb.begin() + static_cast<size_t>(y) * p.width);
    }
    bmp.UnlockBits(&data);
    return p;
}

// Counts channels, not pixels, so one pixel adds up to 4. For example, at tolerance 32 a channel
// of 200 against 160 differs by 40 and counts once. It reads `b` at every index of `a`, so both
// must hold the same number of pixels.
long Outliers(const Pixels& a, const Pixels& b, int tolerance) {
    long n = 0;
    for (size_t i = 0; i < a.argb.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            int d = static_cast<int>((a.argb[i] >> shift) & 0xFF) - static_cast<int>((b.argb[i] >> shift) & 0xFF);
            if (d > tolerance || -d > tolerance) ++n;
        }
    }
    return n;
}

// Does nothing unless ZENTRI_ARTIFACTS is set. Otherwise it writes the rendered frame as a PNG
// named by CaseName, for inspection.
void SaveArtifact(Gdiplus::Bitmap& bmp, const std::string& name) {
    const char* dir = std::getenv("ZENTRI_ARTIFACTS");
    if (!dir) return;
    CLSID png{0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
    std::wstring path = platform::Widen(std::string(dir) + "/" + name + ".png");
    bmp.Save(path.c_str(), &png, nullptr);
}

// Gives, for example, "extra/acid-child" and "frame5.expected.png" the name
// "extra-acid-child-frame5.expected.png". The file then lands directly in the artifacts directory,
// and two images from one folder get different names.
std::string CaseName(const ReferenceCase& c) {
    std::string n = std::string(c.folder) + "-" + c.image;
    for (auto& ch : n)
        if (ch == '/') ch = '-';
    return n;
}

// Renders one case; fills `outliers` per check and returns false when it could not run.
bool RunCase(const ReferenceCase& c, std::vector<long>* outliers, std::string* why) {
    std::vector<uint8_t> data = movie::ReadMovieFile(TestData(std::string(c.folder) + "/test.swf"));
    // The comma expression stores the reason, then returns false.
    if (data.empty()) return *why = "cannot read the movie", false;
    auto m = movie::ParseMovie(data.data(), data.size());
    if (!m) return *why = "the movie does not parse", false;
    movie::MoviePlayback playback(*m, true);
    // Runs ticks - 1 times. With ticks 5 that is 4 Tick calls, which shows the fifth frame to
    // match frame5.expected.png.
    for (int t = 1; t < c.ticks; ++t) playback.Tick();
    std::wstring png = platform::Widen(TestData(std::string(c.folder) + "/" + c.image));
    Gdiplus::Bitmap expectedBmp(png.c_str());
    Pixels expected = ReadPixels(expectedBmp);
    if (expected.argb.empty()) return *why = "cannot decode the reference image", false;
    // Sized from the reference image so that Outliers compares arrays of equal length.
    Gdiplus::Bitmap target(expected.width, expected.height, PixelFormat32bppPARGB);
    movie::FrameRenderer renderer(*m);
    renderer.Render(playback, target, c.antialias);
    SaveArtifact(target, CaseName(c));
    Pixels actual = ReadPixels(target);
    // Pushes one count per check, in the order of c.checks, which the test then indexes by
    // position.
    for (const auto& check : c.checks) outliers->push_back(Outliers(actual, expected, check.tolerance));
    return true;
}

class ReferenceMovies : public ::testing::TestWithParam<ReferenceCase> {
protected:
    // Starts GDI+ once for the whole suite, before any case creates a Bitmap.
    static void SetUpTestSuite() { ASSERT_TRUE(movie::EnsureGdiplus()); }
};

TEST_P(ReferenceMovies, MatchesTheReferenceImage) {
    const ReferenceCase& c = GetParam();
    std::vector<long> outliers;
    std::string why;
    ASSERT_TRUE(RunCase(c, &outliers, &why)) << why;
    for (size_t i = 0; i < c.checks.size(); ++i) {
        // Relies on RunCase having pushed exactly one count for each check.
        EXPECT_LE(outliers[i], c.checks[i].maxOutliers)
            << c.folder << " " << c.image << ": tolerance " << c.checks[i].tolerance;
    }
}

// The required cases are rendered without anti-aliasing and allow no outliers at tolerance 0,
// except 3 for the heavy tessellation.
const ReferenceCase kRequired[] = {
    {"overlaps", "output.expected.png", 1, false, {{0, 0}}},
    {"heavy_tesselation", "output.expected.png", 1, false, {{0, 3}}},
};
INSTANTIATE_TEST_SUITE_P(Required, ReferenceMovies, ::testing::ValuesIn(kRequired));

// The extra cases this player meets (acid-video and strokes_scale do not: their references are
// the reference player's own anti-aliasing and stroking).
const ReferenceCase kExtra[] = {
    {"extra/color_transform_issue_9698", "output.expected.png", 1, false, {{0, 0}}},
    {"extra/acid-color-2", "output.expected.png", 1, true, {{0, 6400}, {32, 1500}, {52, 100}, {80, 0}}},
    {"extra/acid-child", "frame5.expected.png", 5, false, {{0, 0}}},
    {"extra/acid-child", "output.expected.png", 10, false, {{0, 0}}},
    {"extra/acid-gc", "output.expected.png", 10, false, {{0, 0}}},
    {"extra/gradient", "output.expected.png", 1, false, {{3, 0}}},
    {"extra/acid-clip-2", "output.expected.png", 1, true, {{0, 3000}, {32, 1300}, {64, 300}, {110, 0}}},
};
INSTANTIATE_TEST_SUITE_P(Extra, ReferenceMovies, ::testing::ValuesIn(kExtra));

// Photos stored as DefineBits with shared tables, and text fields.
const ReferenceCase kExtra2[] = {
    {"extra2/acid-big", "output.expected.png", 300, false, {{50, 20}}},
    {"extra2/edittext_bounds_vs_position", "output.expected.png", 1, false, {{0, 0}}},
    // The second field's glyphs sit a fraction of a pixel off the reference's: 11 edge pixels.
    {"extra2/acid-text", "output.expected.png", 1, false, {{0, 33}}},
    {"extra2/acid-text-escape", "output.expected.png", 1, false, {{0, 0}}},
    {"extra2/style_changes_in_html", "output.expected.png", 1, false, {{0, 0}}},
};
INSTANTIATE_TEST_SUITE_P(Extra2, ReferenceMovies, ::testing::ValuesIn(kExtra2));

TEST(ReferenceMoviesRobustness, TagPastTheEndLoadsAndDraws) {
    ASSERT_TRUE(movie::EnsureGdiplus());
    std::vector<uint8_t> data = movie::ReadMovieFile(TestData("robustness/bad_swf_tag_past_eof/test.swf"));
    ASSERT_FALSE(data.empty());
    auto m = movie::ParseMovie(data.data(), data.size());
    ASSERT_TRUE(m);
    // The parser flags the movie as truncated but still returns a playable movie.
    EXPECT_TRUE(m->truncated);
    movie::MoviePlayback playback(*m, true);
    playback.Tick();
    Gdiplus::Bitmap target(550, 400, PixelFormat32bppPARGB);
    movie::FrameRenderer renderer(*m);
    renderer.Render(playback, target, false);
    Gdiplus::Color corner;
    // Reads the top-left pixel, which the test expects to show the stage's background.
    target.GetPixel(0, 0, &corner);
    EXPECT_EQ(corner.GetValue(), 0xFFFFFFFFu);  // its background colour
}

}  // namespace
