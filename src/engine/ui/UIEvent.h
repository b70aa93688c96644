#pragma once
// A listener list on a UI control (button clicks, toggle changes): listeners added and removed
// by identity, or all at once.

#include "engine/core/Delegate.h"

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Handler = Delegate<void(Args...)>;
    void AddListener(Handler h) { _event += std::move(h); }
    void RemoveListener(const Handler& h) { _event -= h; }
    void RemoveAllListeners() { _event.Clear(); }
    UIEvent& operator+=(Handler h) { return AddListener(std::move(h)), *this; }
    UIEvent& operator-=(const Handler& h) { return RemoveListener(h), *this; }
    void Invoke(Args... args) const { _event.Invoke(args...); }
    std::size_t listenerCount() const { return _event.size(); }

private:
    Event<Args...> _event;
};

}  // namespace engine
