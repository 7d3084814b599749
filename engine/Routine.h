#pragma once
// Stepped routines: C++20 coroutines started on a Behaviour with StartRoutine. The first segment
// runs inside StartRoutine; each co_await names what the routine waits for. A routine ends with
// its behaviour (destroyed, or its object deactivated) or when stopped.
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/Coroutine.h"

namespace engine {

class LoadOperation;

enum class WaitKind {
    None,
    NextFrame,
    NextPhysicsStep,
    NextLogicStep,
    EndOfFrame,
    GameSeconds,
    RealSeconds,
    Until
};

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> until;
};

class Routine {
  public:
    struct promise_type {
        WaitRequest wait;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the next frame, after that frame's Update.
struct NextFrame : detail::WaitAwaiter {
    NextFrame() : WaitAwaiter{{WaitKind::NextFrame, 0, {}}} {}
};
// Resumes after the next physics step.
struct NextPhysicsStep : detail::WaitAwaiter {
    NextPhysicsStep() : WaitAwaiter{{WaitKind::NextPhysicsStep, 0, {}}} {}
};
// Resumes after the next logic step, once every behaviour has taken it.
struct NextLogicStep : detail::WaitAwaiter {
    NextLogicStep() : WaitAwaiter{{WaitKind::NextLogicStep, 0, {}}} {}
};
// Resumes at the end of this frame, after drawing.
struct EndOfFrame : detail::WaitAwaiter {
    EndOfFrame() : WaitAwaiter{{WaitKind::EndOfFrame, 0, {}}} {}
};
// Resumes after this many seconds of game (scaled) time; stops while the time scale is 0.
struct Seconds : detail::WaitAwaiter {
    explicit Seconds(double s) : WaitAwaiter{{WaitKind::GameSeconds, s, {}}} {}
};
// Resumes after this many seconds of real (unscaled) time.
struct RealSeconds : detail::WaitAwaiter {
    explicit RealSeconds(double s) : WaitAwaiter{{WaitKind::RealSeconds, s, {}}} {}
};
// Resumes in the first frame (after Update) in which the condition holds.
//
// The condition is a named lambda or a std::function, never a lambda written inside the
// co_await with captures that need destroying: g++ 12 destroys such a temporary twice at the end
// of the co_await (a captured Ref then releases its life token twice, and the heap is corrupted
// when the last copy goes). The deleted overload makes that form a compile error:
//     auto done = [match] { return !match; };
//     co_await WaitUntil(done);
struct WaitUntil : detail::WaitAwaiter {
    explicit WaitUntil(std::function<bool()> cond)
        : WaitAwaiter{{WaitKind::Until, 0, std::move(cond)}} {}
    template <typename F>
    requires(!std::is_reference_v<F> && !std::is_trivially_destructible_v<F> &&
             !std::is_same_v<F, std::function<bool()>>) explicit WaitUntil(F&&) = delete;
};

// Identifies a started routine so that it can be stopped; empty once the routine has ended.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<struct RoutineState> s) : state_(std::move(s)) {}
    bool running() const;
    void Stop() const;

  private:
    std::weak_ptr<struct RoutineState> state_;
};

}  // namespace engine
