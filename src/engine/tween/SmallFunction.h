/*
 * Hides the type of a callable behind a table of three functions: call, destroy and move. The
 * constructor picks the inline buffer or the heap once, and _heap records the choice for the
 * object's life. _ops tells whether there is a callable at all, so each path that gives one up
 * must clear it, or the destructor would destroy the callable twice.
 */
#pragma once
// A move-only callable with inline storage, so that tweens and their callbacks can be
// created every frame without touching the heap. Callables larger than the buffer still
// work; they are kept on the heap.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Sig, std::size_t Capacity = 48>
class SmallFunction;

template <class R, class... Args, std::size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
public:
    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}

    // Rejecting callables with the wrong signature here, and not in the body, lets overloads such
    // as those of Tween::To be told apart by the lambdas passed in. Excluding SmallFunction itself
    // leaves moves to the move constructor.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<
                  !std::is_same_v<D, SmallFunction> && std::is_invocable_v<D&, Args...> &&
                  (std::is_void_v<R> || std::is_convertible_v<std::invoke_result_t<D&, Args...>, R>)>>
    SmallFunction(F&& f) {
        Assign(std::forward<F>(f));
    }

    SmallFunction(SmallFunction&& other) noexcept { MoveFrom(other); }
    SmallFunction& operator=(SmallFunction&& other) noexcept {
        // Without this test a self-move would destroy the callable and then find nothing to move.
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    SmallFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    explicit operator bool() const { return _ops != nullptr; }

    // Must not be called while empty, as _ops is null then; test with operator bool first. The
    // call is const, yet a mutable lambda may still change its own state.
    R operator()(Args... args) const { return _ops->call(Target(), std::forward<Args>(args)...); }

    void Reset() {
        if (_ops) {
            _ops->destroy(Target(), _heap);
            _ops = nullptr;
            _heap = nullptr;
        }
    }

private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*destroy)(void* obj, void* heap);
        void (*move)(void* from, unsigned char* toBuffer);  // only for inline callables
    };

    // The nothrow condition is what lets the move operations be noexcept: a callable whose move
    // may throw goes to the heap, where only its pointer changes hands.
    template <class D>
    static constexpr bool kFits =
        sizeof(D) <= Capacity &&
        alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    template <class D>
    static const Ops* OpsFor() {
        static const Ops ops{[](void* obj, Args&&... args) -> R {
                                 return static_cast<R>((*static_cast<D*>(obj))(std::forward<Args>(args)...));
                             },
                             [](void* obj, void* heap) {
                                 if (heap) {
                                     delete static_cast<D*>(heap);
                                 } else {
                                     static_cast<D*>(obj)->~D();
                                 }
                             },
                             [](void* from, unsigned char* to) {
                                 // Compiled empty for heap callables, so those need not be movable
                                 // at all.
                                 if constexpr (kFits<D>) {
                                     ::new (to) D(std::move(*static_cast<D*>(from)));
                                     static_cast<D*>(from)->~D();
                                 }
                             }};
        return &ops;
    }

    template <class F>
    void Assign(F&& f) {
        using D = std::decay_t<F>;
        if constexpr (kFits<D>) {
            ::new (_buffer) D(std::forward<F>(f));
        } else {
            _heap = new D(std::forward<F>(f));
        }
        _ops = OpsFor<D>();
    }

    // Expects this object to be empty, as it overwrites without destroying. An inline callable is
    // rebuilt in this buffer and its source destroyed by the table's move, so `other` only has to
    // forget it.
    void MoveFrom(SmallFunction& other) {
        if (!other._ops) return;
        _ops = other._ops;
        if (other._heap) {
            _heap = other._heap;
        } else {
            _ops->move(other._buffer, _buffer);
        }
        other._ops = nullptr;
        other._heap = nullptr;
    }

    void* Target() const { return _heap ? _heap : const_cast<unsigned char*>(_buffer); }

    // Left uninitialised; holds a live object only while _ops is set and _heap is null.
    alignas(std::max_align_t) unsigned char _buffer[Capacity];
    const Ops* _ops = nullptr;
    void* _heap = nullptr;
};

}  // namespace engine
