#pragma once
// The running movie: the display list of the root and of every sprite instance, stepped one frame
// per tick with the frame actions applied. Knows nothing of drawing.
#include <cstddef>
#include <map>
#include <optional>
#include <memory>

#include "movie/SwfModel.h"

namespace movie {

struct TimelineState;

struct Instance {
    uint16_t character = 0;
    Matrix matrix;
    ColorTransform color;
    uint16_t ratio = 0;
    uint16_t clipDepth = 0;
    std::unique_ptr<TimelineState> sprite;  // for sprite characters
};

struct TimelineState {
    const Timeline* timeline = nullptr;
    size_t frame = 0;  // counted from 0
    bool playing = true;
    std::map<uint16_t, Instance> displayList;  // by depth, drawn from the lowest
};

class MoviePlayback {
public:
    // The movie shows its first frame at once (that is tick 1).
    MoviePlayback(const Movie& movie, bool loop);

    // One tick: every timeline steps one frame; the root stops on its last frame unless it loops.
    void Tick();

    const Movie& movie() const { return movie_; }
    const TimelineState& root() const { return root_; }
    size_t instanceCount() const { return instances_; }

private:
    void Enter(TimelineState& ts, size_t frame, int level);
    void Apply(TimelineState& ts, const Frame& frame, int level);
    // The frame the actions jump to, if any; the jump itself is the caller's.
    std::optional<size_t> RunActions(TimelineState& ts, const Frame& frame);
    void PrepareJump(TimelineState& ts, size_t target, int level);
    void Goto(TimelineState& ts, size_t frame, int level);
    void Step(TimelineState& ts, bool loop, int level);
    void Place(TimelineState& ts, const PlaceCommand& p, int level);
    void Adopt(Instance& inst, int level);
    void Forget(Instance& inst);

    const Movie& movie_;
    bool loop_;
    TimelineState root_;
    size_t instances_ = 0;
    int actionBudget_ = 0;
    int placeBudget_ = 0;
    void ResetBudgets();
};

// Nesting and instance limits: a sprite that places itself must not recurse without end.
inline constexpr int kMaxNesting = 24;
inline constexpr size_t kMaxInstances = 200000;

}  // namespace movie
