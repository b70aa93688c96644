#pragma once
// Keeps the started routines and resumes each when its wait is over. Stopping marks a routine
// dead; its frame is freed only when no routine is running, so a routine may stop itself.

#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() { _entries.reserve(256); }
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    // Resumes routines whose wait (next frame, seconds, condition) is over.
    void Tick();
    // Resumes routines waiting for the end of the frame.
    void TickEndOfFrame();
    std::size_t running() const;

private:
    struct Entry {
        std::uint64_t id;
        Routine::Handle root;
        Component* owner;
        bool dead;
    };
    void Pass(bool endOfFrame);
    void Finish(Entry& e);
    void Sweep();

    std::vector<Entry> _entries;
    std::uint64_t _nextId = 1;
    int _depth = 0;
    bool _needsSweep = false;
};

}  // namespace engine
