#pragma once
// Draws the current frame of a running movie into premultiplied 32-bit pixels: the stage fitted
// into the target (proportions kept, centred, the bars in the background colour), the display
// lists walked from the lowest depth, clip depths as masks. Window-free; decoding of JPEG data is
// left to the caller's bitmap source.
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "movie/SwfRaster.h"
#include "movie/SwfTimeline.h"

namespace movie {

struct DecodedBitmap {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;  // straight alpha
};

class BitmapSource {
public:
    virtual ~BitmapSource() = default;
    virtual const DecodedBitmap* Get(uint16_t id) = 0;  // null when there is none
};

// The edges of the shapes drawn in the last frame, by shape and device matrix: a shape that stays
// put is cut into edges once, not every frame. What a frame does not draw is dropped after it.
class EdgeCache {
public:
    // The edge lists of `shape` under `m` (`viewScale` sets the width of lines that keep theirs),
    // built by `build` when new.
    template <typename BuildFn>
    const std::vector<EdgeList>& Get(const void* shape, const Matrix& m, double viewScale, BuildFn&& build) {
        Entry& e = entries_[Key{shape, m, viewScale}];
        if (e.frame == 0) build(&e.edges);
        e.frame = frame_;
        return e.edges;
    }
    void EndFrame();

private:
    struct Key {
        const void* shape;
        Matrix m;
        double viewScale;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        uint64_t frame = 0;
        std::vector<EdgeList> edges;
    };
    std::unordered_map<Key, Entry, KeyHash> entries_;
    uint64_t frame_ = 1;
};

// Pixels from (x0, y0) up to but not including (x1, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// Where the drawing of one frame stands, for a frame drawn a piece at a time.
struct DrawProgress {
    PixelRect area;        // the part of the target drawn again; empty: all of it
    bool started = false;  // the background is down
    uint64_t fillsDone = 0;
    int row = -1;  // the row the next fill goes on from (-1: its top)
    bool done = false;
};
// Asked between pieces of drawing work: true stops the drawing there.
using StopFn = std::function<bool()>;

// The stage fitted into a target of this size: twips to pixels.
Matrix StageView(const Movie& movie, int width, int height);

// Each instance of the root: its key (what decides its picture: character, depth, matrix, colour
// transform, ratio and clip, its sprite's own list included; two frames whose instances have the
// same keys look alike) and the pixels of a target of this size it may draw on.
struct FrameItem {
    std::vector<double> key;
    PixelRect area;
};
void FrameItems(const MoviePlayback& playback, int width, int height, std::map<uint16_t, FrameItem>* out);

// `pixels` is top-down with `stride` pixels a row. `cache` (may be null) keeps edges from frame to
// frame.
void DrawFrame(const MoviePlayback& playback, uint32_t* pixels, int width, int height, int stride, bool antialias,
               BitmapSource* bitmaps, EdgeCache* cache = nullptr);
// Goes on drawing the frame where `progress` stands, into the same pixels as before, until it is
// done (true) or `stop` asks it to stop (false; the next call goes on from there). The frame must not
// have changed in between; a new frame starts from a fresh DrawProgress.
bool DrawFramePart(const MoviePlayback& playback, uint32_t* pixels, int width, int height, int stride, bool antialias,
                   BitmapSource* bitmaps, EdgeCache* cache, DrawProgress* progress, const StopFn& stop);

}  // namespace movie
