#pragma once
// A state of a state machine: set up in Initialize, undone in Dispose, nothing else.

#include <string>

namespace Game::Core {

class State {
public:
    virtual ~State() = default;
    virtual void Initialize() = 0;
    virtual void Dispose() = 0;
    // The state's text form in log lines: its full type name.
    virtual std::string ToString() const;
};

}  // namespace Game::Core
