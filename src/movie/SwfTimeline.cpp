#include "movie/SwfTimeline.h"

namespace movie {

namespace {
constexpr int kActionBudget = 100000;  // actions per tick, over all timelines
// Placements per tick, over all timelines: placing a sprite builds its whole subtree again, so
// sprites that keep replacing sprites inside each other multiply the work at every level.
constexpr int kPlaceBudget = 2 * static_cast<int>(kMaxInstances);
}  // namespace

void MoviePlayback::ResetBudgets() {
    actionBudget_ = kActionBudget;
    placeBudget_ = kPlaceBudget;
}

MoviePlayback::MoviePlayback(const Movie& movie, bool loop) : movie_(movie), loop_(loop) {
    root_.timeline = &movie_.root;
    ResetBudgets();
    Enter(root_, 0, 0);
}

void MoviePlayback::Tick() {
    ResetBudgets();
    Step(root_, loop_, 0);
}

void MoviePlayback::Forget(Instance& inst) {
    if (!inst.sprite) return;
    for (auto& [depth, child] : inst.sprite->displayList) Forget(child);
    instances_ -= inst.sprite->displayList.size();
    inst.sprite.reset();
}

void MoviePlayback::Adopt(Instance& inst, int level) {
    auto it = movie_.characters.find(inst.character);
    if (it == movie_.characters.end() || it->second.kind != Character::Kind::Sprite) return;
    if (level >= kMaxNesting || instances_ >= kMaxInstances) return;
    inst.sprite = std::make_unique<TimelineState>();
    inst.sprite->timeline = it->second.sprite.get();
    Enter(*inst.sprite, 0, level + 1);
}

void MoviePlayback::Place(TimelineState& ts, const PlaceCommand& p, int level) {
    if (--placeBudget_ < 0) return;
    auto& list = ts.displayList;
    auto it = list.find(p.depth);
    if (p.kind == PlaceCommand::Kind::Remove) {
        if (it != list.end()) {
            Forget(it->second);
            list.erase(it);
            --instances_;
        }
        return;
    }
    if (!p.move || it == list.end()) {
        if (!p.hasCharacter) return;  // nothing to move
        if (it != list.end()) {
            Forget(it->second);
            list.erase(it);
            --instances_;
        }
        if (instances_ >= kMaxInstances) return;
        Instance inst;
        inst.character = p.character;
        it = list.emplace(p.depth, std::move(inst)).first;
        ++instances_;
        if (p.hasMatrix) it->second.matrix = p.matrix;
        if (p.hasColor) it->second.color = p.color;
        if (p.hasRatio) it->second.ratio = p.ratio;
        if (p.hasClipDepth) it->second.clipDepth = p.clipDepth;
        Adopt(it->second, level);
        return;
    }
    Instance& inst = it->second;
    if (p.hasCharacter && p.character != inst.character) {
        Forget(inst);
        inst.character = p.character;
        Adopt(inst, level);
    }
    if (p.hasMatrix) inst.matrix = p.matrix;
    if (p.hasColor) inst.color = p.color;
    if (p.hasRatio) inst.ratio = p.ratio;
    if (p.hasClipDepth) inst.clipDepth = p.clipDepth;
}

void MoviePlayback::Apply(TimelineState& ts, const Frame& frame, int level) {
    for (const auto& p : frame.commands) Place(ts, p, level);
}

std::optional<size_t> MoviePlayback::RunActions(TimelineState& ts, const Frame& frame) {
    const size_t count = ts.timeline->frames.size();
    for (const auto& a : frame.actions) {
        if (--actionBudget_ < 0) return std::nullopt;  // jumps that answer each other must not run forever
        switch (a.kind) {
            case FrameAction::Stop:
                ts.playing = false;
                break;
            case FrameAction::Play:
                ts.playing = true;
                break;
            // A jump ends the frame's actions: the rest belong to a frame no longer shown.
            case FrameAction::GotoFrame:
                if (a.frame < count && a.frame != ts.frame) return a.frame;
                break;
            case FrameAction::NextFrame:
                ts.playing = false;
                if (ts.frame + 1 < count) return ts.frame + 1;
                break;
            case FrameAction::PreviousFrame:
                ts.playing = false;
                if (ts.frame > 0) return ts.frame - 1;
                break;
        }
    }
    return std::nullopt;
}

void MoviePlayback::Enter(TimelineState& ts, size_t frame, int level) {
    // The entered frame's actions may jump, and the frame jumped to may jump again: followed here
    // one after another, never nested, so a long chain of jumps in a hostile movie cannot use up the
    // stack before the action budget ends it.
    for (;;) {
        ts.frame = frame;
        const Frame& f = ts.timeline->frames[frame];
        Apply(ts, f, level);
        std::optional<size_t> jump = RunActions(ts, f);
        if (!jump) return;
        PrepareJump(ts, *jump, level);
        frame = *jump;
    }
}

// Brings the display list to where the target frame is entered from.
void MoviePlayback::PrepareJump(TimelineState& ts, size_t target, int level) {
    if (target > ts.frame) {
        // Forward: the frames between add their changes in order, their actions are not run.
        for (size_t f = ts.frame + 1; f < target; ++f) Apply(ts, ts.timeline->frames[f], level);
        return;
    }
    // Backward: rebuild from the first frame; instances of the same character at the same depth
    // live on, so sprites keep their own place.
    std::map<uint16_t, Instance> old = std::move(ts.displayList);
    ts.displayList.clear();
    instances_ -= old.size();
    TimelineState fresh;
    fresh.timeline = ts.timeline;
    for (size_t f = 0; f < target; ++f) Apply(fresh, ts.timeline->frames[f], level);
    // Keep the old sprite states where the character is the same.
    for (auto& [depth, inst] : fresh.displayList) {
        auto it = old.find(depth);
        if (it != old.end() && it->second.character == inst.character && it->second.sprite) {
            Forget(inst);
            inst.sprite = std::move(it->second.sprite);
        }
    }
    for (auto& [depth, inst] : old) Forget(inst);
    ts.displayList = std::move(fresh.displayList);
}

void MoviePlayback::Goto(TimelineState& ts, size_t target, int level) {
    PrepareJump(ts, target, level);
    Enter(ts, target, level);
}

void MoviePlayback::Step(TimelineState& ts, bool loop, int level) {
    // Children first, so an instance placed by this step shows its first frame on this tick.
    for (auto& [depth, inst] : ts.displayList) {
        if (inst.sprite) Step(*inst.sprite, true, level + 1);
    }
    if (!ts.playing) return;
    size_t count = ts.timeline->frames.size();
    if (ts.frame + 1 < count) {
        Enter(ts, ts.frame + 1, level);
    } else if (count > 1 && loop) {
        Goto(ts, 0, level);
    } else if (count > 1) {
        ts.playing = false;
    }
}

}  // namespace movie
