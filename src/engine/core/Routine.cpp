/*
 * Implements the suspension side of routines: each wait records in the promise what the routine is
 * waiting for, and nested routines pass control directly between child and parent.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A nested routine hands control straight back to the routine that awaited it.
    if (Handle parent = h.promise().parent) {
        // Cleared before the parent resumes, because it may start its next wait straight away.
        parent.promise().wait = WaitKind::None;
        parent.promise().child = {};
        return parent;
    }
    // Without a parent, control returns to whoever resumed the routine.
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle caller) {
    caller.promise().wait = WaitKind::Child;
    caller.promise().child = _h;
    _h.promise().parent = caller;
    return _h;  // run the nested routine now, up to its first wait
}

// An exception that ended the nested routine surfaces here, at the caller's co_await.
void Routine::await_resume() const {
    if (_h && _h.promise().error) std::rethrow_exception(_h.promise().error);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitKind::Seconds;
    h.promise().until = Time::time() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitKind::RealSeconds;
    h.promise().until = Time::realtimeSinceStartup() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitKind::NextFrame;
    h.promise().frame = Time::frameCount();
}

void EndOfFrame::await_suspend(Routine::Handle h) const { h.promise().wait = WaitKind::EndOfFrame; }

void WaitUntil::await_suspend(Routine::Handle h) {
    h.promise().wait = WaitKind::Until;
    // Moved into the promise, so it can be checked again while the routine stays suspended.
    h.promise().predicate = std::move(predicate);
}

}  // namespace engine
