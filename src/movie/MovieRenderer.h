#pragma once
// The frame drawing on Windows: GDI+ decodes the JPEG data of bitmap fills (once, then cached) and
// carries the pixels; the shapes are drawn by the movie's own rasteriser, which draws the same
// everywhere.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include "movie/SwfDraw.h"
#include "movie/SwfModel.h"
#include "movie/SwfTimeline.h"

namespace movie {

// Starts GDI+ once for the process; false when it cannot start.
bool EnsureGdiplus();

class FrameRenderer : private BitmapSource {
public:
    explicit FrameRenderer(const Movie& movie);
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Draws the current frame into top-down premultiplied 32-bit pixels, the whole stage fitted in
    // (proportions kept, centred, the bars in the background colour). At the stage size the scale
    // is exactly 1.
    void Render(const MoviePlayback& playback, uint32_t* pixels, int width, int height, bool antialias);
    // The same into a GDI+ bitmap.
    void Render(const MoviePlayback& playback, Gdiplus::Bitmap& target, bool antialias);

    // Whether the current frame at this size looks other than the one last asked about (the first
    // always does); a frame that does not need not be drawn again. When it does, the frame that
    // StartFrame begins is drawn only where it may differ.
    bool FrameChanged(const MoviePlayback& playback, int width, int height);
    void StartFrame();
    void StartWholeFrame() { progress_ = DrawProgress{}; }
    // The pixels the frame begun last is drawn on; empty: all.
    const PixelRect& FrameArea() const { return progress_.area; }
    // Draws the frame begun a piece at a time into pixels that keep what the last call drew: from the
    // start after StartFrame, then on where the last call stopped. True once the frame is done.
    bool RenderPart(const MoviePlayback& playback, uint32_t* pixels, int width, int height, bool antialias,
                    const StopFn& stop);

private:
    const DecodedBitmap* Get(uint16_t id) override;

    const Movie& movie_;
    std::unordered_map<uint16_t, std::unique_ptr<DecodedBitmap>> bitmaps_;
    EdgeCache edges_;
    std::map<uint16_t, FrameItem> items_, nowItems_;  // as last asked; scratch
    int itemsWidth_ = -1, itemsHeight_ = -1;
    PixelRect changed_;
    DrawProgress progress_;
};

// Reads a whole file (UTF-8 path); empty when it cannot be read.
std::vector<uint8_t> ReadMovieFile(const std::string& pathUtf8);

}  // namespace movie
