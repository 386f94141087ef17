// The skinned window: its outline, layout, caption buttons, title-bar drag, links and painting.
#include <gtest/gtest.h>

#include "tests/skin/skin_fixture.h"

namespace {

using platform::UniqueHrgn;
using skin::Look;
using skin::Part;
using skin::PixelRect;
using skintest::SkinWindowTest;

// The outline the main window must get, built here from its own numbers.
UniqueHrgn ExpectedMainOutline() {
    // Starts empty and ORs in pieces. The first two rectangles form a cross: full width between y
    // 26 and 361, and full height between x 23 and 425. Large ellipses round three corners. The
    // last two rectangles fill the bottom right, where a 9-pixel ellipse leaves only a small
    // curve.
    UniqueHrgn all(CreateRectRgn(0, 0, 0, 0));
    const RECT rects[] = {{0, 26, 448, 361}, {23, 0, 425, 387}, {23, 52, 448, 381}, {52, 52, 442, 387}};
    const RECT ellipses[] = {{0, 0, 52, 52}, {398, 0, 449, 52}, {0, 335, 52, 387}, {439, 378, 448, 387}};
    for (const RECT& r : rects) {
        UniqueHrgn s(CreateRectRgn(r.left, r.top, r.right, r.bottom));
        CombineRgn(all.get(), all.get(), s.get(), RGN_OR);
    }
    for (const RECT& r : ellipses) {
        UniqueHrgn s(CreateEllipticRgn(r.left, r.top, r.right, r.bottom));
        CombineRgn(all.get(), all.get(), s.get(), RGN_OR);
    }
    // Ownership passes to the caller's UniqueHrgn, which frees the region.
    return all;
}

// MainSpec asks for 6720 x 5805 twips, which must come out as 448 x 387 pixels, 15 twips to a
// pixel.
TEST_F(SkinWindowTest, MainWindowOutlineMatchesPointByPoint) {
    HWND w = Make(skintest::MainSpec());
    RECT wr;
    GetWindowRect(w, &wr);
    ASSERT_EQ(wr.right - wr.left, 448);
    ASSERT_EQ(wr.bottom - wr.top, 387);

    UniqueHrgn actual(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(w, actual.get()), ERROR);
    UniqueHrgn expected = ExpectedMainOutline();
    int mismatches = 0;
    // The scan reaches 2 pixels past every side, so points just outside both regions are compared
    // as well. Negating both sides turns PtInRegion's BOOL into a plain yes or no. Every mismatch
    // is counted, but only the first five are reported.
    for (int y = -2; y < 390; ++y)
        for (int x = -2; x < 451; ++x)
            if (!PtInRegion(actual.get(), x, y) != !PtInRegion(expected.get(), x, y) && ++mismatches <= 5)
                ADD_FAILURE() << "point (" << x << ", " << y << ")";
    EXPECT_EQ(mismatches, 0);

    // The corners by name: three large curves, a small one at the bottom right, straight edges.
    struct Probe {
        const char* where;
        int x, y;
        bool in;
    } probes[] = {
        {"top-left corner", 2, 2, false},
        {"top-right corner", 445, 2, false},
        {"bottom-left corner", 2, 384, false},
        {"bottom-right tip", 447, 386, false},
        {"bottom-right curve", 445, 384, true},
        {"right edge above the curve", 447, 379, true},
        {"bottom edge left of it", 440, 386, true},
        {"left edge", 0, 193, true},
        {"right edge", 447, 193, true},
        {"top edge", 224, 0, true},
        {"bottom edge", 224, 386, true},
        {"outside right", 448, 193, false},
        {"outside bottom", 224, 387, false},
    };
    // Comparing with FALSE turns the BOOL into a bool that EXPECT_EQ can match against p.in.
    for (const Probe& p : probes) EXPECT_EQ(PtInRegion(actual.get(), p.x, p.y) != FALSE, p.in) << p.where;
}

TEST_F(SkinWindowTest, MainWindowLayoutPlacesBarAndButtons) {
    Make(skintest::MainSpec());
    const skin::SkinForm& s = form_->skin;
    // Twips rectangles are left, top, width, height. The buttons sit at fixed distances from the
    // right edge: Close at 6720 - 465 = 6255, Max at 6720 - 780, Min at 6720 - 1095.
    EXPECT_EQ(s.PartRect(Part::Bar), skin::ToPixels({0, 0, 5620, 495}));
    EXPECT_EQ(s.PartRect(Part::Max), skin::ToPixels({5940, 120, 255, 240}));
    EXPECT_EQ(s.PartRect(Part::Min), skin::ToPixels({5625, 120, 255, 240}));
    EXPECT_EQ(s.PartRect(Part::Close), skin::ToPixels({6255, 120, 255, 240}));
    // The link's clickable box holds its place from the table (and may reach further, see below).
    PixelRect label9 = skin::ToPixels({360, 5160, 3495, 495});
    // Only containment is checked, since the link's box may be larger than the table's.
    PixelRect link = s.PartRect(Part::Label9);
    EXPECT_TRUE(link.left <= label9.left && link.top <= label9.top && link.right >= label9.right &&
                link.bottom >= label9.bottom);
    EXPECT_EQ(s.PartRect(Part::Vx), skin::ToPixels({6120, 5070, 420, 420}));
}

TEST_F(SkinWindowTest, NarrowWindowKeepsBarWidthAndGetsItsOutline) {
    HWND w = Make(skintest::MainSpec());
    PixelRect bar = form_->skin.PartRect(Part::Bar);
    // The window becomes 60 px wide, which is 900 twips. The bar keeps its width even past the new
    // edge, and Close moves to 900 - 465 = 435 twips. The region's bounding box equal to the new
    // size shows the outline is rebuilt on resize.
    SetWindowPos(w, nullptr, 0, 0, 60, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);  // 900 twips
    EXPECT_EQ(form_->skin.PartRect(Part::Bar), bar);
    EXPECT_EQ(form_->skin.PartRect(Part::Close), skin::ToPixels({900 - 465, 120, 255, 240}));
    UniqueHrgn rgn(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(w, rgn.get()), ERROR);
    RECT box;
    GetRgnBox(rgn.get(), &box);
    EXPECT_EQ(box.right, 60);
    EXPECT_EQ(box.bottom, 200);
}

// The steps run in order, and each one relies on the state the previous step left. The right
// button is used to press, so no close or minimise runs. The tag shows whether the button was lit
// when pressed: a press from hover keeps "1", a press at rest stays "".
TEST_F(SkinWindowTest, CaptionButtonsFollowTheStateList) {
    Make(skintest::MainSpec());
    const skin::SkinForm& s = form_->skin;
    POINT surface{200, 200};
    struct Step {
        const char* what;
        UINT msg;
        Part at;  // None: the window's own surface
        Part button;
        Look look;
        const char* tag;
    } steps[] = {
        {"hover min", WM_MOUSEMOVE, Part::Min, Part::Min, Look::Hover, "1"},
        {"hover min again", WM_MOUSEMOVE, Part::Min, Part::Min, Look::Hover, "1"},
        {"surface clears min", WM_MOUSEMOVE, Part::None, Part::Min, Look::Rest, ""},
        {"hover close", WM_MOUSEMOVE, Part::Close, Part::Close, Look::Hover, "1"},
        {"press close", WM_RBUTTONDOWN, Part::Close, Part::Close, Look::Pressed, "1"},
        {"release close", WM_RBUTTONUP, Part::Close, Part::Close, Look::Rest, ""},
        {"hover after release", WM_MOUSEMOVE, Part::Close, Part::Close, Look::Hover, "1"},
        {"press from hover", WM_RBUTTONDOWN, Part::Close, Part::Close, Look::Pressed, "1"},
        {"release again", WM_RBUTTONUP, Part::Close, Part::Close, Look::Rest, ""},
        {"press at rest keeps tag empty", WM_RBUTTONDOWN, Part::Close, Part::Close, Look::Pressed, ""},
        {"release at rest", WM_RBUTTONUP, Part::Close, Part::Close, Look::Rest, ""},
        {"hover min", WM_MOUSEMOVE, Part::Min, Part::Min, Look::Hover, "1"},
        {"press min", WM_RBUTTONDOWN, Part::Min, Part::Min, Look::Pressed, "1"},
        {"release min", WM_RBUTTONUP, Part::Min, Part::Min, Look::Rest, ""},
        {"max never changes", WM_MOUSEMOVE, Part::Max, Part::Max, Look::Rest, ""},
    };
    // Part::None is sent to a point (200, 200) on the window's own surface, not to a part's
    // centre.
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        if (st.at == Part::None)
            Send(st.msg, surface);
        else
            Send(st.msg, st.at);
        EXPECT_EQ(s.LookOf(st.button), st.look);
        EXPECT_EQ(s.Tag(st.button), st.tag);
    }
    EXPECT_EQ(form_->closes, 0);  // right clicks never close
    EXPECT_FALSE(IsIconic(hwnd_));
}

// Two hovers in a row without a surface move leave both buttons lit, and a single move to the
// surface then clears both.
TEST_F(SkinWindowTest, HoverClearedByTheSurfaceCloseFirstThenMin) {
    Make(skintest::MainSpec());
    Send(WM_MOUSEMOVE, Part::Close);
    Send(WM_MOUSEMOVE, Part::Min);  // straight from one to the other: both stay lit
    EXPECT_EQ(form_->skin.Tag(Part::Close), "1");
    EXPECT_EQ(form_->skin.Tag(Part::Min), "1");
    Send(WM_MOUSEMOVE, POINT{200, 200});
    EXPECT_EQ(form_->skin.LookOf(Part::Close), Look::Rest);
    EXPECT_EQ(form_->skin.LookOf(Part::Min), Look::Rest);
}

// The close action runs on release over the button, not on press. onClose, set in Make, only
// counts calls, so the window itself stays.
TEST_F(SkinWindowTest, LeftClickOnCloseRunsTheWindowsOwnAction) {
    Make(skintest::MainSpec());
    Send(WM_MOUSEMOVE, Part::Close);
    Send(WM_LBUTTONDOWN, Part::Close);
    EXPECT_EQ(form_->skin.LookOf(Part::Close), Look::Pressed);
    EXPECT_EQ(form_->closes, 0);
    Send(WM_LBUTTONUP, Part::Close);
    EXPECT_EQ(form_->closes, 1);
    EXPECT_EQ(form_->skin.LookOf(Part::Close), Look::Rest);
    // Released elsewhere: the picture goes, no close.
    Send(WM_LBUTTONDOWN, Part::Close);
    Send(WM_LBUTTONUP, POINT{200, 200});
    EXPECT_EQ(form_->closes, 1);
    EXPECT_EQ(form_->skin.LookOf(Part::Close), Look::Rest);
    EXPECT_TRUE(IsWindow(hwnd_));
}

TEST_F(SkinWindowTest, LeftClickOnMinMinimises) {
    Make(skintest::MainSpec());
    // A right-button click first, to show it does not minimise; only the left-button pair that
    // follows does.
    Send(WM_RBUTTONDOWN, Part::Min);
    Send(WM_RBUTTONUP, Part::Min);
    EXPECT_FALSE(IsIconic(hwnd_));
    Send(WM_LBUTTONDOWN, Part::Min);
    Send(WM_LBUTTONUP, Part::Min);
    EXPECT_TRUE(IsIconic(hwnd_));
}

// With minimiseActs off, the Min area is neither a button nor surface: no hover look, no pressed
// look, no tag, and its button-up never reaches the window as its own.
TEST_F(SkinWindowTest, MinimiseInertWhereTheWindowHasNone) {
    skin::SkinSpec spec = skintest::MainSpec();
    spec.minimiseActs = false;  // frmConfigurar and Form2
    Make(spec);
    Send(WM_MOUSEMOVE, Part::Min);
    EXPECT_EQ(form_->skin.LookOf(Part::Min), Look::Rest);
    Send(WM_LBUTTONDOWN, Part::Min);
    EXPECT_EQ(form_->skin.LookOf(Part::Min), Look::Rest);
    Send(WM_LBUTTONUP, Part::Min);
    EXPECT_FALSE(IsIconic(hwnd_));
    EXPECT_EQ(form_->skin.Tag(Part::Min), "");
    EXPECT_EQ(form_->surfaceClicks, 0);  // nor is it the window's own surface
}

// None of the fixture's counters move, so the skin takes the whole click without acting.
TEST_F(SkinWindowTest, MaxDoesNothing) {
    Make(skintest::MainSpec());
    Send(WM_LBUTTONDOWN, Part::Max);
    Send(WM_LBUTTONUP, Part::Max);
    EXPECT_FALSE(IsIconic(hwnd_));
    EXPECT_EQ(form_->closes, 0);
    EXPECT_EQ(form_->dragStarts, 0);
    EXPECT_EQ(form_->surfaceClicks, 0);
}

// dragStarts is counted by the fixture's window procedure on WM_NCLBUTTONDOWN with HTCAPTION, and
// the expected counts are cumulative. The last two cases staying at 2 means only the left press on
// the caption starts a drag.
TEST_F(SkinWindowTest, OnlyTheLeftButtonDragsTheTitleBar) {
    Make(skintest::MainSpec());
    struct Case {
        const char* what;
        UINT msg;
        POINT at;
        int drags;
    } cases[] = {
        {"right button", WM_RBUTTONDOWN, {200, 15}, 0},
        {"middle button", WM_MBUTTONDOWN, {200, 15}, 0},
        {"left on the caption", WM_LBUTTONDOWN, {200, 15}, 1},
        {"left on the painted icon", WM_LBUTTONDOWN, {20, 12}, 2},
        {"left below the bar", WM_LBUTTONDOWN, {200, 60}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Send(c.msg, c.at);
        EXPECT_EQ(form_->dragStarts, c.drags);
        // All three button-ups follow each case, so no button is left down going into the next
        // case.
        Send(WM_LBUTTONUP, c.at);
        Send(WM_RBUTTONUP, c.at);
        Send(WM_MBUTTONUP, c.at);
    }
}

// A click away from every part reaches the window procedure as its own WM_LBUTTONUP.
TEST_F(SkinWindowTest, SurfaceClickStaysTheWindows) {
    Make(skintest::MainSpec());
    Send(WM_LBUTTONDOWN, POINT{200, 200});
    Send(WM_LBUTTONUP, POINT{200, 200});
    EXPECT_EQ(form_->surfaceClicks, 1);
}

// The recorder is in place before Make, so the window's shell opens go to it and are answered
// without opening anything. A right click opens nothing. Label9 opens the home page and Vx the
// forum page, and a repeated click opens again.
TEST_F(SkinWindowTest, FrameLinksOpenHomeAndForum) {
    skintest::ShellRecorder shell;
    Make(skintest::MainSpec());
    Send(WM_RBUTTONDOWN, Part::Label9);
    Send(WM_RBUTTONUP, Part::Label9);
    EXPECT_TRUE(shell.opens.empty());
    for (Part p : {Part::Label9, Part::Vx, Part::Label9}) {
        Send(WM_LBUTTONDOWN, p);
        Send(WM_LBUTTONUP, p);
    }
    ASSERT_EQ(shell.opens.size(), 3u);  // every click opens again
    EXPECT_EQ(shell.opens[0].file, "http://www.velmo.example");
    EXPECT_EQ(shell.opens[1].file, "http://www.velmo.example/software/dispbbs.asp?boardid=2&Id=1");
    EXPECT_EQ(shell.opens[2].file, "http://www.velmo.example");
}

// Down, up, double-click, up on each part: the double-click message does not count as a second
// press, so each part acts exactly once.
TEST_F(SkinWindowTest, DoubleClickClicksOnce) {
    skintest::ShellRecorder shell;
    Make(skintest::MainSpec());
    for (Part p : {Part::Label9, Part::Close}) {
        Send(WM_LBUTTONDOWN, p);
        Send(WM_LBUTTONUP, p);
        Send(WM_LBUTTONDBLCLK, p);
        Send(WM_LBUTTONUP, p);
    }
    EXPECT_EQ(shell.opens.size(), 1u);
    EXPECT_EQ(form_->closes, 1);
}

// What the window draws at a client point, asked as a print of its client area.
COLORREF Printed(HWND w, POINT p) {
    // Renders the client area into a 448 x 387 top-down 32-bit DIB (a negative height means
    // top-down) through WM_PRINTCLIENT. The size fits MainSpec windows only.
    platform::UniqueHdc dc(CreateCompatibleDC(nullptr));
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof bi.bmiHeader, 448, -387, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    platform::UniqueHbitmap bmp(CreateDIBSection(dc.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    HGDIOBJ old = SelectObject(dc.get(), bmp.get());
    SendMessageW(w, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
    COLORREF c = GetPixel(dc.get(), p.x, p.y);
    // The old bitmap goes back into the DC before the UniqueHbitmap is destroyed, so the bitmap is
    // not deleted while it is still selected.
    SelectObject(dc.get(), old);
    return c;
}

// Every skinned window: each pixel of the home-page link's text lies inside its clickable box, and
// the bottom band's divider line runs unbroken under it.
TEST_F(SkinWindowTest, TheLinkTextStaysInsideItsClickableBoxAndOffTheDivider) {
    // Sizes, link boxes and Vx positions, in twips, for each skinned window checked.
    struct Window {
        const char* name;
        int w, h;
        skin::TwipsRect label9;
        int vxLeft, vxTop;
    } windows[] = {
        {"FormMain", 6720, 5805, {360, 5160, 3495, 495}, 6120, 5070},
        {"FrmUnits", 5460, 4470, {360, 3790, 3700, 375}, 4870, 3750},
        {"Form3", 6045, 6855, {360, 6240, 3975, 495}, 5450, 6150},
        {"frmConfigurar", 6240, 6135, {360, 5520, 3975, 375}, 5640, 5430},
        {"Form2", 5280, 3510, {360, 2880, 3975, 495}, 4680, 2790},
        {"form5", 7200, 7830, {240, 7200, 3975, 495}, 6600, 7110},
        {"Form7", 5760, 5175, {240, 4560, 3975, 495}, 5160, 4455},
    };
    for (const Window& win : windows) {
        SCOPED_TRACE(win.name);
        // Make replaces form_, so the previous window must already be destroyed at the end of the
        // loop body; otherwise it would keep the old TestForm in its user data after that form was
        // freed.
        HWND w = Make({win.w, win.h, " test", win.label9, win.vxLeft, win.vxTop, true, skin::kTitleIconSource, {}});
        int wPx = skin::TwipsToPixels(win.w), hPx = skin::TwipsToPixels(win.h);
        platform::UniqueHdc dc(CreateCompatibleDC(nullptr));
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof bi.bmiHeader, wPx, -hPx, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        platform::UniqueHbitmap bmp(CreateDIBSection(dc.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        HGDIOBJ old = SelectObject(dc.get(), bmp.get());
        SendMessageW(w, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);

        PixelRect link = form_->skin.PartRect(Part::Label9);
        int vxLeft = skin::TwipsToPixels(win.vxLeft);
        int divider = hPx - skin::TwipsToPixels(skin::kBottomDividerTwips);
        int textPixels = 0, outside = 0, onDivider = 0;
        // Scans the bottom half left of the Vx box and counts each caption-dark pixel as link
        // text; any such pixel outside the link's rectangle counts as outside.
        for (int y = hPx / 2; y < hPx; ++y)
            for (int x = 0; x < vxLeft; ++x) {
                if (GetPixel(dc.get(), x, y) != skin::kCaptionDark) continue;
                ++textPixels;
                outside += x < link.left || x >= link.right || y < link.top || y >= link.bottom;
            }
        // The divider row sits kBottomDividerTwips up from the bottom. Each pixel under the link
        // must equal the strip pixel in column 30 at the same distance from the strip's bottom.
        for (int x = link.left; x < link.right && x < vxLeft; ++x)
            onDivider += GetPixel(dc.get(), x, divider) !=
                         skintest::StripPixel(30, skin::TwipsToPixels(skin::kStripHeightTwips) -
                                                      skin::TwipsToPixels(skin::kBottomDividerTwips));
        SelectObject(dc.get(), old);
        EXPECT_GT(textPixels, 100);
        EXPECT_EQ(outside, 0) << "link pixels outside the box " << link.left << "," << link.top << "-" << link.right
                              << "," << link.bottom;
        EXPECT_EQ(onDivider, 0) << "the divider at row " << divider << " is broken";
        // Clearing hwnd_ keeps TearDown from destroying this window a second time.
        DestroyWindow(hwnd_);
        hwnd_ = nullptr;
    }
}

TEST_F(SkinWindowTest, CaptionButtonsShowTheirPictures) {
    HWND w = Make(skintest::MainSpec());
    // Right-button presses drive the states, so the pictures change without minimising or closing.
    const int inX = 8, inY = 5;  // a point on the mark inside each 17 x 16 picture
    struct Step {
        const char* what;
        UINT msg;
        Part button;
        int picture;  // 0: the painted frame shows through
        POINT strip;
    } steps[] = {
        {"min at rest", 0, Part::Min, 0, {77 + inX, 8 + inY}},
        {"min hover", WM_MOUSEMOVE, Part::Min, IDB_SKIN_MIN_HOVER, {}},
        {"min pressed", WM_RBUTTONDOWN, Part::Min, IDB_SKIN_MIN_PRESSED, {}},
        {"min released", WM_RBUTTONUP, Part::Min, 0, {77 + inX, 8 + inY}},
        {"close hover", WM_MOUSEMOVE, Part::Close, IDB_SKIN_CLOSE_HOVER, {}},
        {"close pressed", WM_RBUTTONDOWN, Part::Close, IDB_SKIN_CLOSE_PRESSED, {}},
        {"close released", WM_RBUTTONUP, Part::Close, 0, {119 + inX, 8 + inY}},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        // A step whose msg is 0 sends nothing and checks the look that is already there.
        if (st.msg) Send(st.msg, st.button);
        PixelRect r = form_->skin.PartRect(st.button);
        // Picture 0 means the frame strip shows through, read at the button's place in the strip:
        // x 77 for Min, x 119 for Close.
        COLORREF want =
            st.picture ? skintest::PicturePixel(st.picture, inX, inY) : skintest::StripPixel(st.strip.x, st.strip.y);
        EXPECT_EQ(Printed(w, {r.left + inX, r.top + inY}), want);
    }
}

// A topmost plain window covers the skinned one and is then destroyed. The 100 ms pumps let both
// the cover and the repaint happen before the screen is read.
TEST_F(SkinWindowTest, PaintsTheFrameAgainWhenUncovered) {
    HWND w = Make(skintest::MainSpec());
    RECT wr;
    GetWindowRect(w, &wr);
    // A plain window over it, then gone: the frame must come back without a resize.
    HWND cover = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_VISIBLE, wr.left, wr.top, 448, 387,
                                 nullptr, nullptr, nullptr, nullptr);
    autom::PumpFor(autom::Ms(100));
    DestroyWindow(cover);
    autom::PumpFor(autom::Ms(100));

    struct Probe {
        const char* what;
        POINT window;
        POINT strip;
    } probes[] = {
        {"top band", {250, 4}, {30, 4}},
        {"bottom band", {250, 380}, {30, 148}},
        {"left edge", {0, 200}, {0, 60}},
        {"right edge", {447, 200}, {149, 60}},
        {"close button at rest", {424, 16}, {126, 16}},
    };
    HDC screen = GetDC(nullptr);
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        // Screen pixels are compared with the strip's. E.g. window row 380 of the bottom band maps
        // to strip row 148, and the right edge at x 447 maps to strip x 149.
        EXPECT_EQ(GetPixel(screen, wr.left + p.window.x, wr.top + p.window.y),
                  skintest::StripPixel(p.strip.x, p.strip.y));
    }
    ReleaseDC(nullptr, screen);
}

}  // namespace
