/*
 * Plays child tweens and callbacks against one shared play head. Startup fixes the length and
 * sorts both lists by time; ApplyAt then eases the loop time, settles a change of loop and hands
 * the position to Render, which drives the children through Goto instead of letting them advance
 * by themselves. _lastTime links one render to the next: it decides the direction of travel and
 * which callbacks were crossed.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

// A child that loops forever counts with one run, so the timeline stays finite: delay 0.5 and
// duration 2 give 2.5.
double SequenceCore::Span(const TweenCore* t) {
    const double total = t->TotalDuration();
    return t->delay + (std::isfinite(total) ? total : t->duration);
}

// Can only lengthen duration, so a longer value set earlier stays.
void SequenceCore::Measure() {
    for (const Child& c : children) duration = std::max(duration, c.start + Span(c.tween));
    for (const Callback& c : callbacks) duration = std::max(duration, c.at);
}

bool SequenceCore::HasTarget(const void* t) const {
    if (target == t) return true;
    for (const Child& c : children)
        if (c.tween->HasTarget(t)) return true;
    return false;
}

bool SequenceCore::AnyLinkBroken() const {
    if (LinkBroken()) return true;
    for (const Child& c : children)
        if (c.tween->AnyLinkBroken()) return true;
    return false;
}

void SequenceCore::Recycle() {
    TweenCore::Recycle();
    children.clear();
    callbacks.clear();
    lastAppendStart = 0.0;
    _lastTime = -1.0;
    _lastLoop = 0;
    _lastBackward = false;
}

void SequenceCore::Startup() {
    Measure();
    // Insertion sorts: stable, in place, and the lists are short and nearly ordered.
    for (std::size_t i = 1; i < children.size(); ++i)
        for (std::size_t j = i; j > 0 && children[j].start < children[j - 1].start; --j)
            std::swap(children[j], children[j - 1]);
    for (std::size_t i = 1; i < callbacks.size(); ++i)
        for (std::size_t j = i; j > 0 && callbacks[j].at < callbacks[j - 1].at; --j)
            std::swap(callbacks[j], callbacks[j - 1]);
    _lastTime = -1.0;
    _lastLoop = 0;
    _lastBackward = false;
}

void SequenceCore::ApplyAt(double loopTime, int loopIndex, bool backward) {
    double t = loopTime;
    // Eases the timeline as a whole; the clamp keeps an overshooting ease from pushing the play
    // head off either end.
    if (duration > 0.0 && ease != Ease::Linear && ease != Ease::Unset) {
        t = std::clamp(static_cast<double>(Easing::Evaluate(ease, static_cast<float>(loopTime / duration))),
                       0.0, 1.0) *
            duration;
    }
    // With duration 2, a step from 1.9 to 0.1 into the next loop renders 2 first; Restart then
    // rewinds and renders 0.1, while Yoyo turns round and renders 1.9.
    if (loopIndex > _lastLoop) {
        // Finish the loop that was playing, then start the new one from its beginning.
        Render(_lastBackward ? 0.0 : duration);
        if (!alive) return;
        if (loopType == LoopType::Restart) Rewind();
    }
    _lastLoop = loopIndex;
    _lastBackward = backward;
    Render(t);
}

void SequenceCore::Render(double to) {
    const double from = _lastTime;
    if (to >= from) {
        for (Child& c : children) {
            // Goto ignores the child's delay, which only Advance counts, so it is taken off here.
            const double s = c.start + c.tween->delay;
            if (!c.tween->started && to < s) continue;
            c.tween->Goto(to - s);
            if (!alive) return;
        }
        for (Callback& cb : callbacks) {
            // Excludes `from` and includes `to`: a callback at 1.0 fires on the step 0.9 to 1.0
            // and not again on 1.0 to 1.1.
            if (cb.at > from && cb.at <= to) {
                Fire(cb.fn, "sequence callback");
                if (!alive) return;
            }
        }
    } else {
        // Latest child first, so where two children drive one value the earliest has the last
        // word.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (!it->tween->started) continue;
            it->tween->Goto(to - (it->start + it->tween->delay));
            if (!alive) return;
        }
        for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it) {
            if (it->at >= to && it->at < from) {
                Fire(it->fn, "sequence callback");
                if (!alive) return;
            }
        }
    }
    _lastTime = to;
}

void SequenceCore::Rewind() {
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (it->tween->started) it->tween->Goto(0.0);
        if (!alive) return;
    }
    // Back before 0, so that callbacks placed at 0 fire again in the new loop.
    _lastTime = -1.0;
}

}  // namespace engine
