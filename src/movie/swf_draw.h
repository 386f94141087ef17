#pragma once
// Draws the current frame of a running movie into premultiplied 32-bit pixels: the stage fitted
// into the target (proportions kept, centred, the bars in the background colour), the display
// lists walked from the lowest depth, clip depths as masks. Window-free; decoding of JPEG data is
// left to the caller's bitmap source.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "movie/swf_raster.h"
#include "movie/swf_timeline.h"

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

// `pixels` is top-down with `stride` pixels a row. `cache` (may be null) keeps edges from frame to
// frame.
void DrawFrame(const MoviePlayback& playback, uint32_t* pixels, int width, int height, int stride, bool antialias,
               BitmapSource* bitmaps, EdgeCache* cache = nullptr);

}  // namespace movie
