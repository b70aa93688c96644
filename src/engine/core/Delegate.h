#pragma once
// Callable with identity. Two delegates bound to the same object and member function compare
// equal, so a listener can remove exactly what it added. A delegate made from a free function
// equals another from the same function; one made from a lambda equals only its own copies.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    template <class T>
    Delegate(T* target, R (T::*method)(Args...)) : _target(target), _kind(Kind::Member) {
        static_assert(sizeof(method) <= sizeof(_method));
        std::memcpy(_method, &method, sizeof(method));
        _fn = [target, method](Args... args) -> R { return (target->*method)(std::forward<Args>(args)...); };
    }
    template <class T>
    Delegate(const T* target, R (T::*method)(Args...) const) : _target(target), _kind(Kind::Member) {
        static_assert(sizeof(method) <= sizeof(_method));
        std::memcpy(_method, &method, sizeof(method));
        _fn = [target, method](Args... args) -> R { return (target->*method)(std::forward<Args>(args)...); };
    }
    Delegate(R (*function)(Args...)) : _target(reinterpret_cast<const void*>(function)), _kind(Kind::Free) {
        _fn = function;
    }
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                !std::is_pointer_v<std::decay_t<F>> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    Delegate(F&& lambda) : _kind(Kind::Lambda), _id(NextId()) {
        _fn = std::forward<F>(lambda);
    }

    R operator()(Args... args) const { return _fn(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(_fn); }

    bool operator==(const Delegate& o) const {
        if (_kind != o._kind) return false;
        switch (_kind) {
            case Kind::Empty: return true;
            case Kind::Free: return _target == o._target;
            case Kind::Member: return _target == o._target && std::memcmp(_method, o._method, sizeof(_method)) == 0;
            case Kind::Lambda: return _id == o._id;
        }
        return false;
    }
    const void* target() const { return _kind == Kind::Member ? _target : nullptr; }

private:
    enum class Kind : std::uint8_t { Empty, Free, Member, Lambda };
    static std::uint64_t NextId() {
        static std::atomic<std::uint64_t> next{1};
        return next++;
    }
    std::function<R(Args...)> _fn;
    const void* _target = nullptr;
    unsigned char _method[2 * sizeof(void*)] = {};
    Kind _kind = Kind::Empty;
    std::uint64_t _id = 0;
};

// Multicast event: a list of delegates invoked in the order they were added. Like a multicast
// delegate, an invocation walks the list as it was when the invocation began, so listeners may
// add or remove delegates (themselves included) while it runs. Invoking allocates nothing.
template <class... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    Event& operator+=(Handler h) {
        if (!h) return *this;
        auto next = std::make_shared<std::vector<Handler>>(_list ? *_list : std::vector<Handler>{});
        next->push_back(std::move(h));
        _list = std::move(next);
        return *this;
    }
    // Removes the last occurrence of an equal delegate; removing an absent one does nothing.
    Event& operator-=(const Handler& h) {
        if (!_list) return *this;
        for (auto i = _list->size(); i-- > 0;) {
            if ((*_list)[i] == h) {
                auto next = std::make_shared<std::vector<Handler>>(*_list);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _list = next->empty() ? nullptr : std::move(next);
                break;
            }
        }
        return *this;
    }
    void Invoke(Args... args) const {
        auto snapshot = _list;  // keeps the walked list alive even if a listener changes _list
        if (!snapshot) return;
        for (const auto& h : *snapshot) h(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }
    void Clear() { _list.reset(); }
    bool empty() const { return !_list || _list->empty(); }
    std::size_t size() const { return _list ? _list->size() : 0; }
    bool Contains(const Handler& h) const {
        if (!_list) return false;
        for (const auto& x : *_list)
            if (x == h) return true;
        return false;
    }

private:
    std::shared_ptr<const std::vector<Handler>> _list;
};

}  // namespace engine
