#pragma once
// Tweens and callbacks laid out on one timeline that plays, loops and dies as one tween.
//
//   auto seq = engine::Sequence::Create();
//   seq.Append(TweenScale(*t, 1.0f, 0.15f)).Append(TweenMoveY(*t, y + 1, 0.6f))
//      .Append(TweenFade(group, 0.0f, 0.3f).SetEase(Ease::InCirc)).AppendCallback([&] { ... });
//
// Build it in the frame it is created; tweens added to it must not have started. A sequence's
// own ease defaults to Linear. Nested tweens read their start values when the timeline first
// reaches them.

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    // Adds `tween` after everything so far.
    Sequence& Append(Tween tween);
    // Adds `tween` at the start of the last appended or joined tween (runs alongside it).
    Sequence& Join(Tween tween);
    // Adds `tween` at `atTime` seconds from the start.
    Sequence& Insert(float atTime, Tween tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float atTime, TweenCallback callback);

    // The settings again, returning the sequence so that building can go on.
    Sequence& SetEase(Ease ease) { return Chain(Tween::SetEase(ease)); }
    Sequence& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Chain(Tween::SetLoops(loops, type));
    }
    Sequence& SetIgnoreTimeScale(bool ignore = true) { return Chain(Tween::SetIgnoreTimeScale(ignore)); }
    Sequence& SetTarget(const void* target) { return Chain(Tween::SetTarget(target)); }
    Sequence& SetTarget(Object* target) { return Chain(Tween::SetTarget(target)); }
    Sequence& SetLink(Object* owner) { return Chain(Tween::SetLink(owner)); }
    Sequence& OnComplete(TweenCallback callback) { return Chain(Tween::OnComplete(std::move(callback))); }
    Sequence& OnKill(TweenCallback callback) { return Chain(Tween::OnKill(std::move(callback))); }

private:
    Sequence& Chain(Tween&) { return *this; }
    explicit Sequence(TweenCore* core) : Tween(core) {}
    bool Adopt(Tween& tween, const char* what);
};

}  // namespace engine
