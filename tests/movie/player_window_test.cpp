// The player window: created for good, bad and missing movies, transparent to the mouse, resized
// and destroyed by its parent.
#include <gtest/gtest.h>

#include <string>

#include "movie/MoviePlayer.h"

namespace {

// Each test gets a new visible STATIC parent window, and TearDown destroys it if it is still set,
// so a player the test leaves behind goes with it.
class PlayerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = CreateWindowExW(0, L"STATIC", L"parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(parent_);
    }
    void TearDown() override {
        if (parent_) DestroyWindow(parent_);
    }
    // Handles at most 50 queued messages, or fewer if the queue empties first, so the resize from
    // MoveWindow is processed without looping forever on a window that keeps posting.
    void Pump() {
        MSG msg;
        for (int i = 0; i < 50 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageW(&msg);
    }
    HWND parent_ = nullptr;
};

TEST_F(PlayerWindow, EveryPathGivesAWindowThatLetsTheMouseThrough) {
    // A playable movie, an empty path, a missing file and a movie with a tag past the end of file;
    // every one must still give a window.
    const std::string paths[] = {std::string(ZENTRI_SWF_DIR) + "/overlaps/test.swf", "", "C:\\no\\such\\movie.swf",
                                 std::string(ZENTRI_SWF_DIR) + "/robustness/bad_swf_tag_past_eof/test.swf"};
    for (const auto& path : paths) {
        RECT bounds{0, 0, 320, 200};
        movie::PlayOptions options;
        options.quality = 0;
        HWND player = movie::CreateMoviePlayer(parent_, bounds, path, options);
        ASSERT_TRUE(player) << path;
        // WM_NCHITTEST takes a screen point; HTTRANSPARENT means mouse input passes to the window
        // underneath.
        EXPECT_EQ(SendMessageW(player, WM_NCHITTEST, 0, MAKELPARAM(10, 10)), HTTRANSPARENT) << path;
        EXPECT_TRUE(IsWindowVisible(player));
        MoveWindow(player, 0, 0, 200, 120, TRUE);
        Pump();
        RECT rc;
        GetClientRect(player, &rc);
        EXPECT_EQ(rc.right, 200);
        // Creating and resizing the player must not give it keyboard focus.
        EXPECT_EQ(GetFocus() == player, false);
        EXPECT_TRUE(DestroyWindow(player));
    }
}

}  // namespace
