#pragma once
// Timed routines as C++20 coroutines. A routine belongs to a behaviour, runs at once up to its first
// wait, and is then resumed by the engine after the per-frame updates (before the animators). It stops
// when its owner's object is deactivated or destroyed; disabling the behaviour alone does not stop it.
//
//     platform::Routine Foo::blink() {
//         for (;;) { light->set_enabled(!light->enabled()); co_await platform::wait_seconds(0.5f); }
//     }
//     start_routine(blink());

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace platform {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { none, frame, scaled_seconds, real_seconds, condition };
    Kind kind = Kind::none;
    double until = 0.0;            // scaled or real engine time at which the wait ends
    std::int64_t after_frame = 0;  // never resumes in the frame it started waiting
    bool (*poll)(const void*) = nullptr;
    const void* poll_target = nullptr;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;

        // Routine frames are recycled through size classes, so a running game starts routines
        // without touching the heap once the classes are warm.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

// Makes `count` (up to 8) frames of one routine at once and drops them unstarted: their bodies never
// run, and that many of the routine can later run together on recycled frames. For start-up, with
// the routines a behaviour starts in the middle of play:
//     warm_routine_frames(2, [this] { return shake(0.0f); });
template <class Make>
void warm_routine_frames(int count, Make make) {
    Routine held[8];
    for (int i = 0; i < count && i < 8; ++i)
        held[i] = make();
}

namespace detail {
double scaled_time_now();
double real_time_now();
std::int64_t frame_now();
}  // namespace detail

// Waits `seconds` of scaled game time: frozen while the time scale is 0, ten times longer at 0.1.
// A value can be kept and awaited again (a reusable one-second wait).
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::Kind::scaled_seconds, detail::scaled_time_now() + seconds,
                            detail::frame_now()};
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::Kind::real_seconds, detail::real_time_now() + seconds,
                            detail::frame_now()};
    }
    void await_resume() const noexcept {}
};

// Waits one rendered frame; resumes even while the time scale is 0.
struct WaitForFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::Kind::frame, 0.0, detail::frame_now()};
    }
    void await_resume() const noexcept {}
};

// Waits until `target.is_done()` is true, polled once per frame (scene loads, service requests).
template <class Operation>
struct WaitUntilDone {
    const Operation* target = nullptr;
    bool await_ready() const noexcept { return target == nullptr || target->is_done(); }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::Kind::condition, 0.0, detail::frame_now(),
                            [](const void* t) { return static_cast<const Operation*>(t)->is_done(); },
                            target};
    }
    void await_resume() const noexcept {}
};

inline WaitForSeconds wait_seconds(float seconds) {
    return WaitForSeconds{seconds};
}
inline WaitForSecondsRealtime wait_seconds_realtime(float seconds) {
    return WaitForSecondsRealtime{seconds};
}
inline WaitForFrame next_frame() {
    return WaitForFrame{};
}
template <class Operation>
WaitUntilDone<Operation> wait_until_done(const Operation& operation) {
    return WaitUntilDone<Operation>{&operation};
}

// Identifies one running routine instance, for stop_routine.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

}  // namespace platform
