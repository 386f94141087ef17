// The screensaver started as Windows starts it: the switches, the full-screen movie window and what
// ends it (a key, the mouse moving past the threshold between two ticks).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "screensaver/MovieWindow.h"
#include "screensaver/SettingsWindow.h"
#include "tests/movie/swf_writer.h"
#include "tests/screensaver/saver_fixture.h"

namespace {

using autom::Ms;
using savertest::Stored;

// Closing a visible window takes Wine about 2 s without a window manager; the end of the program waits.
constexpr Ms kEndLimit{5000};
// Two ticks, and the time a close started by either would take to end the program.
constexpr Ms kStillRunning{3500};

// A reference movie, resolved to a full path by savertest::ReferenceMovie.
const std::string kOverlaps = "overlaps/test.swf";
// Its stage, 550 x 400 pixels, shows on a white background.
constexpr int kStageWidth = 550;
constexpr int kStageHeight = 400;

// A screenshot read back from its 24-bit BMP file.
struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> bytes;
    // Bytes per pixel row, padded to a multiple of 4; `offset` is where the pixel rows start in
    // the file.
    size_t stride = 0;
    size_t offset = 0;
    // BMP rows are stored bottom-up, so screen row y is file row height − 1 − y, and each pixel is
    // stored blue, green, red, hence bytes[p + 2] is read as red.
    COLORREF At(int x, int y) const {
        size_t p = offset + static_cast<size_t>(height - 1 - y) * stride + static_cast<size_t>(x) * 3;
        return RGB(bytes[p + 2], bytes[p + 1], bytes[p]);
    }
};

// Saves the window's screenshot as an artifact file, then reads it back as 24-bit rows. It gives
// nothing when the save fails, when the file is too short for both headers, or when the rows would
// run past the file's end.
std::optional<Shot> TakeShot(HWND hwnd, const std::string& name) {
    std::string path = autom::ArtifactPath(name);
    if (!autom::SaveScreenshot(hwnd, path)) return std::nullopt;
    std::ifstream in(autom::Widen(path).c_str(), std::ios::binary);
    Shot s;
    s.bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (s.bytes.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return std::nullopt;
    BITMAPFILEHEADER fh;
    BITMAPINFOHEADER ih;
    memcpy(&fh, s.bytes.data(), sizeof fh);
    memcpy(&ih, s.bytes.data() + sizeof fh, sizeof ih);
    s.width = ih.biWidth;
    s.height = ih.biHeight;
    s.offset = fh.bfOffBits;
    // Rounds three bytes a pixel up to a multiple of 4: a width of 1366 gives 4098 bytes, padded
    // to 4100.
    s.stride = (static_cast<size_t>(s.width) * 3 + 3) & ~size_t{3};
    if (s.bytes.size() < s.offset + s.stride * static_cast<size_t>(s.height)) return std::nullopt;
    return s;
}

// The colours in a rectangle of the shot.
std::set<COLORREF> ColoursIn(const Shot& s, RECT r) {
    // Right and bottom are exclusive, as RECT bounds are used here.
    std::set<COLORREF> found;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) found.insert(s.At(x, y));
    return found;
}

// Moves the pointer with a real mouse event and says where it went.
POINT MoveMouseTo(int x, int y) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Absolute mouse coordinates run from 0 to 65535 across the screen; scaling by width − 1 maps
    // the last pixel to 65535. On a screen 1920 wide, x = 300 gives 300·65535/1919 ≈ 10245.
    in.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
    POINT p{};
    // Waits up to 2 s for the cursor to reach the exact point, then returns wherever it is, so
    // callers can assert on it.
    autom::WaitUntil([&] { return GetCursorPos(&p) && p.x == x && p.y == y; }, Ms(2000));
    return p;
}

// The fixture provides Launch, WaitWindow, Ended, End and the launched process `app_` that these
// tests use.
class MovieWindowTest : public savertest::SaverTest {};

TEST_F(MovieWindowTest, SwitchesPickTheWindow) {
    enum class Shows { Movie, Settings, Nothing };
    struct Row {
        const char* arguments;
        Shows shows;
    };
    const Row rows[] = {
        {"/s", Shows::Movie},        {"/S", Shows::Movie},         {"-s", Shows::Movie},
        {"/c", Shows::Settings},     {"/c:5678", Shows::Settings}, {"/p 5678", Shows::Nothing},
        {"/a 1234", Shows::Nothing}, {"s", Shows::Nothing},        {"", Shows::Nothing},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("arguments \"") + r.arguments + '"');
        savertest::Store({{}, {}, {}, "100"});  // the mouse alone does not end it
        Launch(r.arguments);
        // Switches that show no window must end the program by themselves, with exit code 0,
        // within 10 s.
        if (r.shows == Shows::Nothing) {
            auto code = app_.Wait(Ms(10000));
            ASSERT_TRUE(code.has_value()) << "still running";
            EXPECT_EQ(*code, 0u);
            continue;
        }
        const wchar_t* cls = r.shows == Shows::Movie ? saver::kMovieWindowClass : saver::kSettingsWindowClass;
        // The window class that must not appear for this process alongside the expected one.
        const wchar_t* other = r.shows == Shows::Movie ? saver::kSettingsWindowClass : saver::kMovieWindowClass;
        EXPECT_TRUE(WaitWindow(cls));
        EXPECT_FALSE(autom::FindTopWindow(autom::Narrow(other), {}, app_.Pid(), true));
        End();
    }
}

TEST_F(MovieWindowTest, MovieFillsTheScreenOnTopLetterboxed) {
    std::string movie = savertest::ReferenceMovie(kOverlaps);
    ASSERT_TRUE(savertest::FileExists(movie)) << movie;
    savertest::Store({movie, "1", "1", "100"});
    Launch("/s");
    HWND win = WaitWindow(saver::kMovieWindowClass);
    ASSERT_TRUE(win);

    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    RECT r{};
    // Waits for the full-screen size, since the window can reach it after it first appears.
    autom::WaitUntil([&] { return GetWindowRect(win, &r) && r.right - r.left == cx && r.bottom - r.top == cy; });
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, cx);
    EXPECT_EQ(r.bottom, cy);
    EXPECT_TRUE(GetWindowLongW(win, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(GetWindowLongW(win, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME | WS_BORDER));
    EXPECT_TRUE(IsZoomed(win));
    EXPECT_EQ(GetForegroundWindow(), win);

    // The stage scaled to the screen with its proportions kept, centred.
    const double scale = std::min(double(cx) / kStageWidth, double(cy) / kStageHeight);
    const double stageW = kStageWidth * scale, stageH = kStageHeight * scale;
    const double left = (cx - stageW) / 2, top = (cy - stageH) / 2;
    // Maps the centre of stage pixel (sx, sy) to the screen, hence the + 0.5 before scaling.
    auto onScreen = [&](int sx, int sy) {
        return POINT{static_cast<int>(left + (sx + 0.5) * scale), static_cast<int>(top + (sy + 0.5) * scale)};
    };
    // Points of the first frame well inside their shapes (the reference image's colours).
    struct Sample {
        int x, y;
        COLORREF colour;
    };
    const Sample samples[] = {
        {450, 350, RGB(255, 255, 255)}, {500, 50, RGB(255, 255, 255)}, {60, 200, RGB(0, 102, 204)},
        {150, 280, RGB(0, 102, 204)},   {100, 50, RGB(0, 102, 204)},   {250, 120, RGB(51, 255, 0)},
        {230, 240, RGB(51, 255, 0)},
    };
    auto matches = [&](const Shot& s) {
        for (const Sample& m : samples) {
            POINT p = onScreen(m.x, m.y);
            if (s.At(p.x, p.y) != m.colour) return false;
        }
        return true;
    };
    std::optional<Shot> shot;
    // The bands beside the stage: one colour once the first frame is drawn.
    const int stageLeft = static_cast<int>(left), stageTop = static_cast<int>(top);
    const int stageRight = static_cast<int>(left + stageW), stageBottom = static_cast<int>(top + stageH);
    auto bandsOf = [&](const Shot& s) {
        std::set<COLORREF> bands;
        if (stageTop > 2) bands.merge(ColoursIn(s, {0, 0, cx, stageTop - 2}));
        if (cy - stageBottom > 2) bands.merge(ColoursIn(s, {0, stageBottom + 2, cx, cy}));
        if (stageLeft > 2) bands.merge(ColoursIn(s, {0, 0, stageLeft - 2, cy}));
        if (cx - stageRight > 2) bands.merge(ColoursIn(s, {stageRight + 2, 0, cx, cy}));
        return bands;
    };
    // Retries every 250 ms for up to 5 s, since drawing starts only after the window shows. `shot`
    // keeps the last attempt even when it did not match, so the checks below report what was seen.
    autom::WaitUntil(
        [&] { return (shot = TakeShot(win, "saver_movie.bmp")) && matches(*shot) && bandsOf(*shot).size() <= 1; },
        Ms(5000), Ms(250));
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, cx);
    ASSERT_EQ(shot->height, cy);

    // The bands beside the stage show one colour, the movie's background.
    EXPECT_LE(bandsOf(*shot).size(), 1u) << "the letterbox bands are not one colour";

    // The stage shows the movie's first frame, centred: not one flat fill, its shapes where they belong.
    EXPECT_GT(ColoursIn(*shot, {stageLeft + 2, stageTop + 2, stageRight - 2, stageBottom - 2}).size(), 1u)
        << "the stage is uniformly one colour";
    for (const Sample& m : samples) {
        POINT p = onScreen(m.x, m.y);
        EXPECT_EQ(shot->At(p.x, p.y), m.colour)
            << "stage point (" << m.x << "," << m.y << ") at screen (" << p.x << "," << p.y << ")";
    }
}

TEST_F(MovieWindowTest, KeyPressEndsAtOnce) {
    // Key presses, not characters: most of these keys type nothing.
    struct Row {
        const char* name;
        WORD key;
    };
    const Row rows[] = {{"A", 'A'},        {"F5", VK_F5},         {"Shift", VK_SHIFT}, {"Left", VK_LEFT},
                        {"Down", VK_DOWN}, {"Delete", VK_DELETE}, {"Alt", VK_MENU}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        savertest::Store({savertest::ReferenceMovie(kOverlaps), "1", "1", "100"});
        Launch("/s");
        HWND win = WaitWindow(saver::kMovieWindowClass);
        ASSERT_TRUE(win);
        // Key input goes to the foreground window, so the press must wait until the movie window
        // is in front.
        ASSERT_TRUE(autom::WaitUntil([&] { return GetForegroundWindow() == win; }, Ms(5000)));
        autom::PressKeys({}, r.key);
        EXPECT_TRUE(Ended(kEndLimit));
        End();
    }
}

// The colour the screen shows at a point.
COLORREF ScreenPixel(int x, int y) {
    // Reads from the screen, not the window, so it sees whatever is shown on top at that point.
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return c;
}

TEST_F(MovieWindowTest, LoopSettingRepeatsTheMovieOrHoldsItsLastFrame) {
    // Two frames, the whole stage red and then blue, at 12 frames a second.
    constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);
    // Both rectangles cover the whole 550×400 stage, sizes given in twips, 20 to a pixel.
    const std::vector<std::vector<uint8_t>> tags = {swftest::RectShape(1, 550 * 20, 400 * 20, 255, 0, 0),
                                                    swftest::RectShape(2, 550 * 20, 400 * 20, 0, 0, 255),
                                                    swftest::Place(1, 1, 0, 0),
                                                    swftest::ShowFrame(),
                                                    swftest::Remove(1),
                                                    swftest::Place(1, 2, 0, 0),
                                                    swftest::ShowFrame()};
    const std::vector<uint8_t> bytes = swftest::Movie(550, 400, 2, tags);
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    const std::string movie = autom::Narrow(tmp) + "glimora-two-colours.swf";
    {
        std::ofstream out(autom::Widen(movie).c_str(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    struct Row {
        const char* loop;
        bool repeats;
    };
    for (const Row& r : {Row{"0", false}, Row{"1", true}}) {
        SCOPED_TRACE(std::string("loop \"") + r.loop + '"');
        savertest::Store({movie, "1", r.loop, "100"});
        Launch("/s");
        ASSERT_TRUE(WaitWindow(saver::kMovieWindowClass));
        // The centre of the screen lies inside the stage whatever the letterbox bands are.
        const int cx = GetSystemMetrics(SM_CXSCREEN) / 2, cy = GetSystemMetrics(SM_CYSCREEN) / 2;
        // Watched for about 30 frames: red again after blue only when the movie starts over.
        bool blue = false, redAfterBlue = false;
        COLORREF last = CLR_INVALID;
        autom::WaitUntil(
            [&] {
                last = ScreenPixel(cx, cy);
                blue = blue || last == kBlue;
                // Red counts only once blue has shown, so the red first frame on its own never
                // counts as a repeat.
                redAfterBlue = redAfterBlue || (blue && last == kRed);
                return false;
            },
            Ms(2500), Ms(10));
        EXPECT_TRUE(blue) << "the last frame never showed";
        EXPECT_EQ(redAfterBlue, r.repeats);
        if (!r.repeats) {
            // Without looping, the last sample must still be the blue last frame.
            EXPECT_EQ(last, kBlue) << "not held on the last frame";
        }
        End();
    }
    DeleteFileW(autom::Widen(movie).c_str());
}

TEST_F(MovieWindowTest, ThresholdZeroEndsAtTheFirstTick) {
    // The pointer is put at a known point before launch, so every later move is measured from it.
    POINT start = MoveMouseTo(300, 300);
    ASSERT_EQ(start.x, 300);
    savertest::Store({{}, {}, {}, "0"});
    Launch("/s");
    ASSERT_TRUE(WaitWindow(saver::kMovieWindowClass));
    EXPECT_TRUE(Ended(kEndLimit)) << "still running without the mouse moving";
}

TEST_F(MovieWindowTest, ThresholdHundredCountsAlongOneAxisPerTick) {
    POINT start = MoveMouseTo(300, 300);
    ASSERT_EQ(start.x, 300);
    ASSERT_EQ(start.y, 300);
    savertest::Store({savertest::ReferenceMovie(kOverlaps), "1", "1", "100"});
    Launch("/s");
    ASSERT_TRUE(WaitWindow(saver::kMovieWindowClass));

    // Each axis moves 99, below the threshold, although the straight-line distance is √(99² + 99²)
    // ≈ 140; the threshold is counted along one axis at a time.
    POINT p = MoveMouseTo(399, 399);  // 99 right and 99 down within one tick
    ASSERT_EQ(p.x, 399);
    ASSERT_EQ(p.y, 399);
    // Ticks pass with the pointer still there.
    EXPECT_FALSE(Ended(kStillRunning)) << "ended after a 99-pixel move";

    // 100 along x alone reaches the threshold.
    p = MoveMouseTo(499, 399);  // 100 right
    ASSERT_EQ(p.x, 499);
    EXPECT_TRUE(Ended(kEndLimit)) << "still running after a 100-pixel move";
}

TEST_F(MovieWindowTest, NoMovieShowsTheEmptyWindowWithoutAMessage) {
    // A corrupt movie of our own: a real header that promises more than the file holds.
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    std::string corrupt = autom::Narrow(tmp) + "glimora-corrupt.swf";
    {
        std::ofstream out(autom::Widen(corrupt).c_str(), std::ios::binary);
        out << std::string("FWS\x0a\xff\xff\x00\x00", 8) << "not a movie at all";
    }
    struct Row {
        const char* name;
        std::optional<std::string> file;
    };
    const Row rows[] = {
        {"no_file_key", std::nullopt},
        {"empty_file", std::string()},
        {"missing_file", savertest::ReferenceMovie("overlaps/no-such-movie.swf")},
        {"corrupt_file", corrupt},
        {"tag_past_the_end", savertest::ReferenceMovie("robustness/bad_swf_tag_past_eof/test.swf")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        savertest::Store({r.file, "1", "1", "100"});
        Launch("/s");
        HWND win = WaitWindow(saver::kMovieWindowClass);
        ASSERT_TRUE(win);
        // Watches for 1.5 s for a message box from this process and expects none.
        EXPECT_FALSE(autom::WaitForMessageBox(app_.Pid(), Ms(1500))) << "a message box showed";
        std::optional<Shot> shot = TakeShot(win, std::string("saver_empty_") + r.name + ".bmp");
        ASSERT_TRUE(shot);
        // The whole screenshot, bands included, must be a single colour.
        std::set<COLORREF> colours = ColoursIn(*shot, {0, 0, shot->width, shot->height});
        // Nothing drawn: black, or the background colour a damaged movie still declares.
        EXPECT_EQ(colours.size(), 1u);
        // Keys end it as usual.
        ASSERT_TRUE(autom::WaitUntil([&] { return GetForegroundWindow() == win; }, Ms(5000)));
        autom::PressKeys({}, VK_SPACE);
        EXPECT_TRUE(Ended(kEndLimit));
    }
    DeleteFileW(autom::Widen(corrupt).c_str());
}

TEST_F(MovieWindowTest, MoviesCostlyToDrawShowAtOnceAndEndOnAKey) {
    // Movies of our own whose first frame takes seconds to minutes of drawing.
    auto rectangles = [](int32_t width) {
        std::vector<std::vector<uint8_t>> tags{swftest::Background(255, 255, 255),
                                               swftest::RectShape(1, width, 400 * 20, 255, 0, 0)};
        for (uint32_t depth = 1; depth <= 65535; ++depth)
            tags.push_back(swftest::Place(static_cast<uint16_t>(depth), 1, 0, 0));
        tags.push_back(swftest::ShowFrame());
        return swftest::Movie(550, 400, 1, tags, true);
    };
    struct Row {
        const char* name;
        std::vector<uint8_t> movie;
    };
    const Row rows[] = {
        {"zigzag", swftest::Movie(550, 400, 1,
                                  {swftest::Background(255, 255, 255), swftest::ZigZagShape(1, 200000, 400 * 20),
                                   swftest::Place(1, 1, 5, 0), swftest::ShowFrame()},
                                  true)},
        {"rectangles_over_the_stage", rectangles(550 * 20)},
        {"rectangles_short_of_the_stage", rectangles(549 * 20)},
    };
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each movie gets its own temporary file, deleted at the end of its row.
        std::string path = autom::Narrow(tmp) + "glimora-" + r.name + ".swf";
        {
            std::ofstream out(autom::Widen(path).c_str(), std::ios::binary);
            out.write(reinterpret_cast<const char*>(r.movie.data()), static_cast<std::streamsize>(r.movie.size()));
        }
        savertest::Store({path, "1", "1", "100"});
        Launch("/s");
        HWND win = WaitWindow(saver::kMovieWindowClass);
        ASSERT_TRUE(win) << "no window";
        ASSERT_TRUE(autom::WaitUntil([&] { return GetForegroundWindow() == win; }, Ms(5000)));
        // Pressed while the costly first frame may still be drawing; the program must still end
        // within kEndLimit.
        autom::PressKeys({}, 'A');
        EXPECT_TRUE(Ended(kEndLimit)) << "still running after a key";
        End();
        DeleteFileW(autom::Widen(path).c_str());
    }
}

}  // namespace
