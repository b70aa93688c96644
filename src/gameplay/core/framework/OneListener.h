#pragma once
// Duplicate-free listener lists behind the timer's and state machines' events. Listeners may
// add and remove entries (themselves included) while the list is being invoked: a removed entry
// leaves a hole that is skipped, an added one is first called in the next pass, and holes are
// compacted after a pass. Invoking allocates nothing.

#include <cstddef>
#include <deque>
#include <utility>

#include "engine/core/Delegate.h"

namespace Game::Core {

template <class T>
class BaseOneListener {
public:
    // Appends the action; an action already present moves to the end (so it runs last),
    // unless it is the only live entry.
    void Add(const T& action) {
        if (!action) return;
        const std::ptrdiff_t at = IndexOf(action);
        if (at < 0) {
            _list.push_back(Slot{action, true});
            ++_count;
            return;
        }
        if (_count == 1) return;
        _list[static_cast<std::size_t>(at)].live = false;
        _list.push_back(Slot{action, true});
    }
    // Empties the action's slot; the list is not shifted while it may be walked.
    void Remove(const T& action) {
        const std::ptrdiff_t at = IndexOf(action);
        if (at < 0) return;
        _list[static_cast<std::size_t>(at)].live = false;
        --_count;
    }
    void RemoveAll() {
        if (_walking > 0) {
            for (Slot& s : _list) s.live = false;  // the running entry must outlive its own call
        } else {
            _list.clear();
        }
        _count = 0;
    }
    bool Contains(const T& action) const { return IndexOf(action) >= 0; }
    // Live entries.
    int Count() const { return _count; }
    // Slots in the raw list, holes included.
    std::size_t Length() const { return _list.size(); }

    // Enumerates the raw list: an empty delegate stands for a hole.
    class Iterator {
    public:
        Iterator(const BaseOneListener* owner, std::size_t i) : _owner(owner), _i(i) {}
        T operator*() const {
            const Slot& s = _owner->_list[_i];
            return s.live ? s.action : T{};
        }
        Iterator& operator++() {
            ++_i;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return _i != o._i; }

    private:
        const BaseOneListener* _owner;
        std::size_t _i;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, _list.size()); }

protected:
    template <class... Args>
    void InvokeWith(Args&&... args) {
        if (_count == 0) return;
        const std::size_t n = _list.size();
        Walk walk{_walking};
        // A deque keeps its elements in place when listeners append, and removed entries stay
        // alive (only flagged) until the pass is over, so the running delegate is never moved
        // or destroyed under its own feet.
        for (std::size_t i = 0; i < n && i < _list.size(); ++i) {
            const Slot& slot = _list[i];
            if (slot.live) slot.action(args...);
        }
        if (_walking == 1 && static_cast<std::size_t>(_count) != _list.size()) Compact();
    }

private:
    struct Slot {
        T action;
        bool live;
    };
    // Counts nested passes; an exception from a listener still ends the pass cleanly.
    struct Walk {
        int& depth;
        explicit Walk(int& d) : depth(d) { ++depth; }
        ~Walk() { --depth; }
    };
    std::ptrdiff_t IndexOf(const T& action) const {
        for (std::size_t i = 0; i < _list.size(); ++i)
            if (_list[i].live && _list[i].action == action) return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
    void Compact() {
        for (std::size_t i = _list.size(); i-- > 0;)
            if (!_list[i].live) _list.erase(_list.begin() + static_cast<std::ptrdiff_t>(i));
    }

    std::deque<Slot> _list;
    int _count = 0;
    int _walking = 0;
};

template <class... Args>
class OneListener : public BaseOneListener<engine::Delegate<void(Args...)>> {
public:
    using Action = engine::Delegate<void(Args...)>;
    void Invoke(Args... args) { this->InvokeWith(args...); }
};

// An event front of a listener list: `timer.TICK += Delegate(this, &X::OnTick)`.
template <class... Args>
class ListenerEvent {
public:
    using Action = engine::Delegate<void(Args...)>;
    explicit ListenerEvent(OneListener<Args...>& list) : _list(list) {}
    ListenerEvent(const ListenerEvent&) = delete;
    ListenerEvent& operator=(const ListenerEvent&) = delete;
    ListenerEvent& operator+=(const Action& action) {
        _list.Add(action);
        return *this;
    }
    ListenerEvent& operator-=(const Action& action) {
        _list.Remove(action);
        return *this;
    }

private:
    OneListener<Args...>& _list;
};

}  // namespace Game::Core
