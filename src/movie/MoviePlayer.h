#pragma once
#include <windows.h>
#include <string>

namespace movie {

struct PlayOptions {
    bool loop = true;  // start again after the last frame
    int quality = 1;   // 0 low (no anti-aliasing), 1 high, 2 auto-low, 3 auto-high (2 and 3 draw as high)
};

// Creates the player: a child window of `parent` at `bounds` that draws the movie scaled to show
// the whole stage (proportions kept, centred, letterboxed in the movie's background colour) and
// steps it at the movie's own frame rate. An empty path, a missing file or a file that fails to
// parse shows an empty black window, never a message. The window never takes the focus and answers
// WM_NCHITTEST with HTTRANSPARENT, so keys and the mouse belong to the parent. The window shows the
// background at once; frames are drawn after, from the message loop, a piece at a time with input
// seen between pieces (the movie waits for a frame that takes longer than its frame time), only
// where they changed. GDI+ is started by the library on first use. Returns null only when the
// window cannot be created.
HWND CreateMoviePlayer(HWND parent, const RECT& bounds, const std::string& pathUtf8, const PlayOptions& options);

}  // namespace movie
