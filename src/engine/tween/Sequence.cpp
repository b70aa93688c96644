/*
 * Builds a timeline by writing start times in seconds into a SequenceCore record. Each building
 * call resolves the handle again and changes nothing once the sequence is inactive or has started.
 * Tweens first pass through Adopt, which moves them from the manager's active list to the
 * sequence. Two marks steer placement: duration, where the next append goes, and lastAppendStart,
 * where a join goes.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
SequenceCore* AsSequence(TweenCore* c) {
    return c && c->kind == TweenCore::Kind::Sequence ? static_cast<SequenceCore*>(c) : nullptr;
}
// Infinity and NaN become 0 like negative input, since one such value would spoil every time
// summed from it.
double NonNegativeSeconds(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0; }
}  // namespace

Sequence Sequence::Create() {
    TweenCore* core = TweenManager::Instance().Create(TweenCore::Kind::Sequence);
    core->ease = Ease::Linear;
    return Sequence(core);
}

bool Sequence::Adopt(Tween& tween, const char* what) {
    SequenceCore* seq = AsSequence(Core());
    if (!seq) return false;
    TweenCore* child = tween.Core();
    const char* problem = nullptr;
    if (seq->started)
        problem = "the sequence is already playing";
    else if (!child)
        problem = "the tween is not active";
    else if (child == seq)
        problem = "a sequence cannot hold itself";
    else if (child->parent)
        problem = "the tween is already in a sequence";
    else if (child->started)
        problem = "the tween has already started";
    if (problem) {
        Log::Warning(std::string("Sequence.") + what + " ignored: " + problem);
        return false;
    }
    // Endless loops make TotalDuration() infinite, which would leave no finite time for whatever
    // is appended next.
    if (child->loops < 0) {
        Log::Warning(std::string("Sequence.") + what +
                     ": a tween looping forever plays once inside a sequence");
        child->loops = 1;
    }
    // Off the active list, the child is no longer advanced by itself and is released only through
    // its parent's children, so the caller must add it there once this returns true.
    TweenManager::Instance().Detach(child);
    child->parent = seq;
    return true;
}

Sequence& Sequence::Append(Tween tween) {
    if (!Adopt(tween, "Append")) return *this;
    auto* seq = AsSequence(Core());
    // With spans of 0.5 and 0.3 on an empty sequence, the tweens start at 0 and 0.5 and duration
    // becomes 0.8; a Join then also starts at 0.5.
    const double start = seq->duration;
    seq->children.push_back({tween._core, start});
    seq->lastAppendStart = start;
    seq->duration = std::max(seq->duration, start + SequenceCore::Span(tween._core));
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (!Adopt(tween, "Join")) return *this;
    auto* seq = AsSequence(Core());
    const double start = seq->lastAppendStart;
    seq->children.push_back({tween._core, start});
    seq->duration = std::max(seq->duration, start + SequenceCore::Span(tween._core));
    return *this;
}

Sequence& Sequence::Insert(float atTime, Tween tween) {
    if (!Adopt(tween, "Insert")) return *this;
    auto* seq = AsSequence(Core());
    const double start = NonNegativeSeconds(atTime);
    seq->children.push_back({tween._core, start});
    seq->lastAppendStart = start;
    seq->duration = std::max(seq->duration, start + SequenceCore::Span(tween._core));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // lastAppendStart stays put, so a Join after the gap still runs beside the tween before it.
    if (auto* seq = AsSequence(Core()); seq && !seq->started) seq->duration += NonNegativeSeconds(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    auto* seq = AsSequence(Core());
    if (!seq || seq->started) return *this;
    const double s = NonNegativeSeconds(seconds);
    for (auto& c : seq->children) c.start += s;
    for (auto& c : seq->callbacks) c.at += s;
    // The join mark shifts with the entries, or a later Join would start too early by s.
    seq->lastAppendStart += s;
    seq->duration += s;
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    auto* seq = AsSequence(Core());
    if (seq && !seq->started) seq->callbacks.push_back({seq->duration, std::move(callback)});
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, TweenCallback callback) {
    auto* seq = AsSequence(Core());
    if (!seq || seq->started) return *this;
    const double at = NonNegativeSeconds(atTime);
    seq->callbacks.push_back({at, std::move(callback)});
    // A callback placed past the end lengthens the timeline to reach it.
    seq->duration = std::max(seq->duration, at);
    return *this;
}

}  // namespace engine
