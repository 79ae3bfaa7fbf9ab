// Resumable routines: C++20 coroutines started on a behaviour and resumed by the frame loop
// until they finish, their owner is destroyed or its object is deactivated.
//
// Writing one:
//
//     engine::Routine Popup::showLater(int stageId) {   // parameters by value
//         co_await engine::frames(2);
//         if (!m_label) co_return;                      // re-check handles after every wait
//         co_await engine::seconds(0.5);
//         co_await loadSomething();                     // another routine: runs to its end
//         co_await request;                             // std::shared_ptr<AsyncOperation>
//     }
//     startRoutine(showLater(id), "show");
//
// Rules for authors:
// - Take parameters by value. A reference or pointer parameter, or a reference to anything
//   outside the routine, may dangle at any `co_await`: the caller's frame is long gone.
// - Locals of the routine live in its own frame and are safe across waits, but objects they
//   point to are not: keep `Ref<T>` handles and test them after each wait.
// - A capturing lambda must not be the coroutine itself with `startRoutine(lambda())` (the
//   closure dies at the end of that statement); pass the lambda instead,
//   `startRoutine([this] { ... co_await ...; })`, and the scheduler keeps it alive.
// - The first step runs inside the start call. When the owner is destroyed or its object
//   deactivated, the routine is dropped at its current wait without being resumed; locals are
//   destroyed normally. Stopping a routine from inside itself takes effect at its next wait.
// - An exception escaping a routine ends it and is logged with the owner; an exception
//   escaping a nested routine is rethrown in its parent at the `co_await`.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/async.h"

namespace engine {

class Behaviour;
class World;
class Routine;

// What a routine waits for. Built by the functions below, consumed by `co_await`.
struct Wait {
    enum class Kind { Frames, ScaledSeconds, RealSeconds, EndOfFrame, Predicate };
    Kind kind = Kind::Frames;
    int64_t frames = 1;
    double seconds = 0;
    std::function<bool()> predicate;
};

// Resumes in the Routines phase of the next frame.
inline Wait nextFrame() {
    return {Wait::Kind::Frames, 1, 0, {}};
}
// Resumes in the Routines phase n frames later; n <= 0 does not wait.
inline Wait frames(int64_t n) {
    return {Wait::Kind::Frames, n, 0, {}};
}
// Resumes in the first Routines phase at which this much scaled time has passed (it stands
// still at time scale 0).
inline Wait seconds(double s) {
    return {Wait::Kind::ScaledSeconds, 0, s, {}};
}
// As seconds, on the real-time clock, which ignores the time scale.
inline Wait realSeconds(double s) {
    return {Wait::Kind::RealSeconds, 0, s, {}};
}
// Resumes in the EndOfFrame phase of this frame, or of the next frame when that phase has begun
// already or no frame is running.
inline Wait endOfFrame() {
    return {Wait::Kind::EndOfFrame, 0, 0, {}};
}
// Resumes in the first Routines phase after the wait began at which the predicate is true (it
// is not tested at the co_await itself). The predicate is game code: when it throws, the
// routine ends.
inline Wait until(std::function<bool()> predicate) {
    return {Wait::Kind::Predicate, 0, 0, std::move(predicate)};
}

namespace detail {
struct RoutineTask;
struct RoutinePromise;
using RoutineCoroutine = std::coroutine_handle<RoutinePromise>;

void suspendTask(RoutineTask* task, Wait wait);
void suspendTaskOn(RoutineTask* task, std::shared_ptr<AsyncOperation> operation);

struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept {
        return wait.kind == Wait::Kind::Frames && wait.frames <= 0;
    }
    void await_suspend(RoutineCoroutine h);
    void await_resume() const noexcept {}
};

struct AsyncAwaiter {
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() const { return !operation || operation->isDone(); }
    void await_suspend(RoutineCoroutine h);
    void await_resume() const noexcept {}
};

struct ChildAwaiter {
    RoutineCoroutine child;
    RoutineCoroutine parent;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(RoutineCoroutine h);
    void await_resume();
};
}  // namespace detail

// The coroutine type. A Routine that is never started destroys its frame unrun.
class Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool valid() const { return static_cast<bool>(m_handle); }
    // Hands the frame over; the Routine is empty afterwards.
    detail::RoutineCoroutine release() { return std::exchange(m_handle, {}); }

private:
    friend struct detail::RoutinePromise;
    explicit Routine(detail::RoutineCoroutine handle) : m_handle(handle) {}
    detail::RoutineCoroutine m_handle;
};

namespace detail {
struct RoutinePromise {
    RoutineTask* task = nullptr;
    // Set while this frame waits for a nested routine that the scheduler still has to start.
    RoutineCoroutine pendingChild;
    std::exception_ptr exception;
    std::exception_ptr childException;

    Routine get_return_object() { return Routine(RoutineCoroutine::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    WaitAwaiter await_transform(Wait wait) { return {std::move(wait)}; }
    template <typename T>
        requires std::derived_from<T, AsyncOperation>
    AsyncAwaiter await_transform(std::shared_ptr<T> operation) {
        return {std::move(operation)};
    }
    ChildAwaiter await_transform(Routine&& child) { return {child.release(), {}}; }
};
}  // namespace detail

// Names one started routine; empty when the start failed. Copies name the same routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    // True until the routine finished, failed or was stopped.
    bool isRunning() const;
    // Stops it at its current wait; nothing when it is no longer running.
    void stop() const;
    // Unique within the world; 0 for an empty handle.
    int id() const { return m_id; }
    explicit operator bool() const { return isRunning(); }

private:
    friend class RoutineScheduler;
    RoutineHandle(std::weak_ptr<detail::RoutineTask> task, int id)
        : m_task(std::move(task)), m_id(id) {}
    std::weak_ptr<detail::RoutineTask> m_task;
    int m_id = 0;
};

// Owns every running routine of a world and resumes them in the frame phases. Game code
// reaches it through Behaviour.
class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's first step at once. Fails with an error line when the owner is
    // destroyed or inactive, or the routine is empty.
    RoutineHandle start(Behaviour& owner, Routine routine, std::string name = {},
                        std::shared_ptr<void> keepAlive = {});

    void stop(const RoutineHandle& handle);
    // Stops every routine of the owner started under this name; returns how many.
    int stop(const Behaviour& owner, std::string_view name);
    int stopAll(const Behaviour& owner);
    // Drops every routine (the world's teardown).
    void clear();

    int runningCount() const;
    int runningCount(const Behaviour& owner) const;

    // The Routines phase: resumes routines whose frame, time, predicate or operation is due.
    void resumeDue();
    // The EndOfFrame phase.
    void resumeEndOfFrame();

    World& world() const { return m_world; }

private:
    friend void detail::suspendTask(detail::RoutineTask*, Wait);
    friend void detail::suspendTaskOn(detail::RoutineTask*, std::shared_ptr<AsyncOperation>);
    void run(const std::shared_ptr<detail::RoutineTask>& task);
    void cancel(detail::RoutineTask& task);
    void purge();

    World& m_world;
    std::vector<std::shared_ptr<detail::RoutineTask>> m_tasks;
    int m_nextId = 1;
    int m_iterating = 0;
};

}  // namespace engine
