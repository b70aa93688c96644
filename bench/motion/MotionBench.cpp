// Tweens, character animation and one-shot sounds in a running headless game: time per frame
// and heap allocations per frame once the game is warmed up (pools grown).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/CharacterRig.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "support/AllocationCounter.h"

using namespace engine;

namespace {

// Any average above zero marks the run as failed: a single allocation in 10,000 frames gives
// 0.0001 and is enough. The count is read before the counters map is touched, because adding an
// entry there allocates too.
void Report(benchmark::State& state, std::uint64_t before, std::uint64_t frames) {
    const double perFrame = static_cast<double>(bench::allocations() - before) / static_cast<double>(frames);
    state.counters["allocs_per_frame"] = benchmark::Counter(perFrame);
    if (perFrame > 0.0) state.SkipWithError("the steady frame allocates");
}

// 500 tweens playing on transforms and values, and every frame 20 of them killed and made
// again (pop-ups, counters, zooms restarting), plus a label sequence.
void BM_TweenFrame500(benchmark::State& state) {
    Engine eng{EngineOptions{}};
    std::vector<Transform*> objects;
    // Sized once and not resized afterwards, because the tweens below hold raw pointers to its
    // elements.
    std::vector<float> values(250, 0.0f);
    for (int i = 0; i < 250; ++i) {
        Transform* t = GameObject::Create("Coin")->transform();
        objects.push_back(t);
        // Durations run from 0.25 s to 0.499 s in steps of a millisecond, so the yoyo tweens turn
        // round on different frames instead of all together.
        TweenScale(*t, 1.2f, 0.25f + 0.001f * i).SetLoops(-1, LoopType::Yoyo);
        float* v = &values[i];
        Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetTarget(v);
    }
    int next = 0;
    // Each call restarts the next 20 objects and keeps its place in next, which is captured by
    // reference. With 250 objects the 13th call takes 240 to 249 and wraps to 0 to 9, so an object
    // is restarted every 12 or 13 frames.
    auto churn = [&] {
        for (int k = 0; k < 20; ++k) {
            Transform* t = objects[next];
            next = (next + 1) % static_cast<int>(objects.size());
            // The kill has to come before the new tweens are made for the same transform,
            // otherwise old and new ones would pile up and write the same scale.
            Tween::Kill(t);
            t->SetLocalScale(glm::vec3(0.0f));
            auto seq = Sequence::Create();
            seq.Append(TweenScale(*t, 1.0f, 0.15f)).Append(TweenMoveY(*t, 1.0f, 0.6f)).AppendCallback([t] {
                t->SetLocalScale(glm::vec3(1.0f));
            });
            // Endless loops keep the sequence alive until churn comes back to its object, so the
            // kill finds something to remove.
            seq.SetLoops(-1);
        }
    };
    // These 240 calls restart 4,800 objects, about 19 rounds of all 250, so the first-round tweens
    // made in the set-up loop are replaced before measuring starts.
    for (int i = 0; i < 240; ++i) {  // warm up: every pool at its working size
        churn();
        eng.Step();
    }
    const auto before = bench::allocations();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        churn();
        eng.Step();
        ++frames;
    }
    Report(state, before, frames);
    state.counters["tweens"] = Tween::ActiveCount();
    // The value tweens point into the local vector, so they must be gone before it is destroyed at
    // the end of this function.
    Tween::KillAll();
}
BENCHMARK(BM_TweenFrame500)->Unit(benchmark::kMicrosecond);

// Characters walking, idling, caged and cheering, with footstep sounds on every step.
class StepSound : public Component, public AnimationEventReceiver {
public:
    // Both pointers are borrowed and must be set before the first step event, since OnStep uses
    // player without a null check.
    AudioPlayer* player = nullptr;
    const AudioClip* clip = nullptr;
    void OnStep() override { player->PlayOneShot(clip, 1.0f); }
};

void BM_AnimatorFrame(benchmark::State& state) {
    Engine eng{EngineOptions{}};
    // Static, so the sound is synthesised once although the library calls this function several
    // times, and its address stays valid for each StepSound that keeps it.
    static const AudioClip stepClip = SoundSynth::Make(SynthSound::DryStep);
    RecordingAudioDevice device(256);
    auto* player = GameObject::Create("Audio")->AddComponent<AudioPlayer>();
    player->SetDevice(&device);
    const int count = static_cast<int>(state.range(0));
    // Walk stands twice, so two characters in five walk: 8 of 20, or 40 of 100. Looks alternate by
    // twos and states by fives, so ten characters in a row cover every pairing of look and list
    // entry.
    const char* states[] = {"Walk", "Idle", "Walk", "Died", "WinHappy"};
    for (int i = 0; i < count; ++i) {
        GameObject* m = CharacterRig::Build(i % 2 ? CharacterLook::Hider(i) : CharacterLook::Seeker(i));
        m->transform()->SetPosition({static_cast<float>(i % 10), 0.0f, static_cast<float>(i / 10)});
        auto* steps = m->AddComponent<StepSound>();
        steps->player = player;
        steps->clip = &stepClip;
        m->GetComponent<Animator>()->Play(states[i % 5]);
    }
    for (int i = 0; i < 120; ++i) eng.Step();
    const auto before = bench::allocations();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        eng.Step();
        ++frames;
    }
    Report(state, before, frames);
    // The device is not reset after the warm-up, so this is no count of the measured frames alone.
    state.counters["step_sounds"] = static_cast<double>(device.totalPlays());
}
BENCHMARK(BM_AnimatorFrame)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

// The start-up cost of making every synthesised sound.
void BM_SoundSynthesis(benchmark::State& state) {
    for (auto _ : state) {
        // One iteration makes the whole set, so the reported time is for all kCount sounds
        // together, not for one.
        for (int i = 0; i < SoundSynth::kCount; ++i) {
            const AudioClip clip = SoundSynth::Make(static_cast<SynthSound>(i));
            // Keeps the optimiser from dropping the synthesis, whose result is otherwise hardly
            // used.
            benchmark::DoNotOptimize(clip.samples.data());
            AudioDevice::Release(clip);
        }
    }
}
BENCHMARK(BM_SoundSynthesis)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
