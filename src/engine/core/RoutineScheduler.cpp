/*
 * Runs coroutines from a list of entries: a routine runs at once up to its first wait, then each
 * pass tests the wait of its innermost child and resumes that child when the wait is over.
 * Finishing or stopping only sets the dead flag. Frames are destroyed and the list compacted once
 * _depth is back at 0, so indexes and frames stay valid while routines start or stop one another.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// The wait that counts is the deepest one: for A waiting on B waiting on C, this returns C.
Routine::Handle Leaf(Routine::Handle h) {
    while (h.promise().wait == WaitKind::Child && h.promise().child) h = h.promise().child;
    return h;
}

bool Ready(Routine::promise_type& p, bool endOfFrame) {
    if (endOfFrame) return p.wait == WaitKind::EndOfFrame;
    switch (p.wait) {
        case WaitKind::None: return true;
        // With p.frame at 10 the wait ends when the count reads 11, so a second pass within frame
        // 10 cannot end it.
        case WaitKind::NextFrame: return Time::frameCount() > p.frame;
        case WaitKind::Seconds: return Time::time() >= p.until;
        case WaitKind::RealSeconds: return Time::realtimeSinceStartup() >= p.until;
        case WaitKind::Until: return p.predicate && p.predicate();
        case WaitKind::EndOfFrame:
        case WaitKind::Child: return false;
    }
    return false;
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : _entries)
        if (e.root) e.root.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const std::uint64_t id = _nextId++;
    _entries.push_back({id, h, owner, false});
    ++_depth;
    h.resume();
    --_depth;
    // Look the entry up again: the routine may have started others and moved the vector.
    for (auto& e : _entries) {
        if (e.id != id) continue;
        if (e.root.done()) Finish(e);
        break;
    }
    // When a running routine starts another, _depth is still above 0 here and the sweep is left to
    // the outermost call.
    if (_depth == 0 && _needsSweep) Sweep();
    return RoutineHandle{id};
}

void RoutineScheduler::Finish(Entry& e) {
    if (e.root.promise().error) {
        World::Guard(e.owner, "routine", [&] { std::rethrow_exception(e.root.promise().error); });
        e.root.promise().error = nullptr;
    }
    e.dead = true;
    _needsSweep = true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : _entries)
        if (e.id == handle.id && !e.dead) {
            e.dead = true;
            _needsSweep = true;
        }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& e : _entries)
        if (e.owner == owner && !e.dead) {
            e.dead = true;
            _needsSweep = true;
        }
}

void RoutineScheduler::Pass(bool endOfFrame) {
    ++_depth;
    // Routines started during the pass are appended; their first run already happened.
    const std::size_t n = _entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (_entries[i].dead) continue;
        Routine::Handle leaf = Leaf(_entries[i].root);
        auto& p = leaf.promise();
        bool ready = false;
        World::Guard(_entries[i].owner, "routine wait", [&] { ready = Ready(p, endOfFrame); });
        if (!ready) continue;
        // Cleared before the resume, because the next wait is stored in the promise while the
        // routine runs; clearing it later would wipe that wait.
        p.wait = WaitKind::None;
        p.predicate = nullptr;
        leaf.resume();
        if (_entries[i].root.done()) Finish(_entries[i]);
    }
    --_depth;
    if (_depth == 0 && _needsSweep) Sweep();
}

void RoutineScheduler::Tick() { Pass(false); }
void RoutineScheduler::TickEndOfFrame() { Pass(true); }

void RoutineScheduler::Sweep() {
    _needsSweep = false;
    std::size_t out = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].dead) {
            _entries[i].root.destroy();
        } else {
            // Live entries slide down in order: with A, dead B and C, C moves to slot 1 and the
            // list shrinks to 2.
            _entries[out++] = _entries[i];
        }
    }
    _entries.resize(out);
}

std::size_t RoutineScheduler::running() const {
    std::size_t n = 0;
    for (const auto& e : _entries) n += e.dead ? 0 : 1;
    return n;
}

}  // namespace engine
