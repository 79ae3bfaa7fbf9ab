/*
 * Steps coroutines that belong to behaviours, frame by frame. start() puts a coroutine into a task
 * and runs it at once up to its first wait. Inside a step the awaiters only take notes: a wait is
 * written on the task, and a nested routine is left in its parent's promise for run() to pick up.
 * resumeDue() and resumeEndOfFrame() then look for tasks whose wait is over and run them on.
 * Stopping marks a task finished, and purge() removes such tasks from the list only when no resume
 * pass is walking the tasks.
 */
#include "engine/routine.h"

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

namespace detail {

// The state of one started routine, which owns its coroutine frames through the stack. Handles
// refer to it weakly.
struct RoutineTask {
    enum class Waiting { Nothing, Frames, ScaledTime, RealTime, EndOfFrame, Predicate, Async };

    int id = 0;
    std::string name;
    Ref<Behaviour> owner;
    RoutineScheduler* scheduler = nullptr;
    // Kept until the routine ends or is stopped, and released after the frames, so they may use
    // what it holds to the last.
    std::shared_ptr<void> keepAlive;
    // The running frame is last; the ones before it wait for the nested routine after them.
    std::vector<RoutineCoroutine> stack;

    // Tells which of the fields below count: frame for Frames and EndOfFrame, until for the two
    // clocks, predicate and operation for their own kinds.
    Waiting waiting = Waiting::Nothing;
    int64_t frame = 0;
    double until = 0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;

    // True while run() is stepping the task. It prevents a nested resume and makes cancel() leave
    // the frames to run().
    bool running = false;
    bool finished = false;

    ~RoutineTask() { destroyFrames(); }

    std::string label() const { return name.empty() ? "routine" : "routine '" + name + "'"; }

    // Also lets go of whatever the predicate captured and of the finished operation.
    void clearWait() {
        waiting = Waiting::Nothing;
        predicate = nullptr;
        operation.reset();
    }

    // Innermost first, as an unwinding call stack would. Reentrant calls (a local's destructor
    // stopping routines) find the stack already empty.
    void destroyFrames() {
        std::vector<RoutineCoroutine> frames = std::move(stack);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly.
        stack.clear();
        for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
            // A child that was awaited but not yet put on the stack belongs to its parent's
            // promise alone. This happens when a routine is stopped during a step and then awaits
            // a nested one.
            if (RoutineCoroutine pending = std::exchange(it->promise().pendingChild, {})) {
                pending.destroy();
            }
            it->destroy();
        }
    }
};

// Turns a relative wait into an absolute target for the resume passes to compare with. Waiting 3
// frames in frame 10 gives frame 13.
void suspendTask(RoutineTask* task, Wait wait) {
    World& world = task->scheduler->world();
    const Time& time = world.time();
    switch (wait.kind) {
        case Wait::Kind::Frames:
            task->waiting = RoutineTask::Waiting::Frames;
            task->frame = time.frameCount() + wait.frames;
            break;
        case Wait::Kind::ScaledSeconds:
            task->waiting = RoutineTask::Waiting::ScaledTime;
            task->until = time.time() + wait.seconds;
            break;
        case Wait::Kind::RealSeconds:
            task->waiting = RoutineTask::Waiting::RealTime;
            task->until = time.realtimeSinceStartup() + wait.seconds;
            break;
        case Wait::Kind::EndOfFrame: {
            // In frame 10, a wait begun before the end-of-frame phase is due in frame 10. One
            // begun in that phase or outside a frame is due in frame 11, so a loop that awaits the
            // end of the frame runs once per frame.
            bool beforeEnd = world.inFrame() && world.phase() < FramePhase::EndOfFrame;
            task->waiting = RoutineTask::Waiting::EndOfFrame;
            task->frame = beforeEnd ? time.frameCount() : time.frameCount() + 1;
            break;
        }
        case Wait::Kind::Predicate:
            task->waiting = RoutineTask::Waiting::Predicate;
            task->predicate = std::move(wait.predicate);
            break;
    }
}

void suspendTaskOn(RoutineTask* task, std::shared_ptr<AsyncOperation> operation) {
    task->waiting = RoutineTask::Waiting::Async;
    task->operation = std::move(operation);
}

// Needs the promise's task pointer, which start() and run() set before the frame is first resumed.
void WaitAwaiter::await_suspend(RoutineCoroutine h) {
    suspendTask(h.promise().task, std::move(wait));
}

void AsyncAwaiter::await_suspend(RoutineCoroutine h) {
    suspendTaskOn(h.promise().task, std::move(operation));
}

// Does not resume the child but hands its frame to the parent's promise, from which run() moves it
// to the stack.
void ChildAwaiter::await_suspend(RoutineCoroutine h) {
    parent = h;
    h.promise().pendingChild = std::exchange(child, {});
}

// Runs when the parent goes on. The exception is taken out of the promise, so a later co_await
// does not throw it again.
void ChildAwaiter::await_resume() {
    if (!parent) return;
    if (std::exception_ptr e = std::exchange(parent.promise().childException, nullptr)) {
        std::rethrow_exception(e);
    }
}

}  // namespace detail

// ---- Routine ----

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far would otherwise leak when the new handle replaces it.
        if (m_handle) m_handle.destroy();
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

// ---- RoutineHandle ----

bool RoutineHandle::isRunning() const {
    auto task = m_task.lock();
    // A waiting routine counts as running. The flag is needed because a finished task can stay in
    // the list until the next purge.
    return task && !task->finished;
}

void RoutineHandle::stop() const {
    if (auto task = m_task.lock()) task->scheduler->stop(*this);
}

// ---- RoutineScheduler ----

RoutineScheduler::RoutineScheduler(World& world) : m_world(world) {}

RoutineScheduler::~RoutineScheduler() {
    clear();
}

RoutineHandle RoutineScheduler::start(Behaviour& owner, Routine routine, std::string name,
                                      std::shared_ptr<void> keepAlive) {
    if (!routine.valid()) {
        Log::errorf("startRoutine: routine '{}' is empty", name);
        return {};
    }
    // On this and the check above, the routine's frame is freed with the parameter and the caller
    // gets an empty handle.
    if (owner.isDestroyed() || !owner.gameObject() || !owner.gameObject()->activeInHierarchy()) {
        Log::errorf("Routine '{}' couldn't be started because '{}' is inactive or destroyed", name,
                    owner.gameObject() ? owner.gameObject()->path() : std::string("?"));
        return {};
    }
    purge();
    auto task = std::make_shared<detail::RoutineTask>();
    task->id = m_nextId++;
    task->name = std::move(name);
    task->owner = Ref<Behaviour>(&owner);
    task->scheduler = this;
    task->keepAlive = std::move(keepAlive);
    detail::RoutineCoroutine h = routine.release();
    h.promise().task = task.get();
    task->stack.push_back(h);
    // Listed before its first step, so code in that step can already stop the routine by owner and
    // name.
    m_tasks.push_back(task);
    RoutineHandle handle(task, task->id);
    // The routine may finish within this call, and the handle then reports that it is not running.
    run(task);
    return handle;
}

// Steps a task until it waits or ends. The caller's shared_ptr keeps the task alive even if
// clear() empties the list during the step.
void RoutineScheduler::run(const std::shared_ptr<detail::RoutineTask>& task) {
    if (task->running || task->finished) return;
    task->running = true;
    // Must come before resume(), since the step may record the next wait.
    task->clearWait();
    while (!task->finished && !task->stack.empty()) {
        detail::RoutineCoroutine h = task->stack.back();
        h.resume();
        if (task->finished) break;  // stopped from inside the step
        detail::RoutinePromise& promise = h.promise();
        if (h.done()) {
            // Copied first, because the promise is destroyed along with the frame.
            std::exception_ptr error = promise.exception;
            h.destroy();
            task->stack.pop_back();
            if (task->stack.empty()) {
                if (error) {
                    // The owner may have been destroyed during the step, and the error is then
                    // reported without one.
                    const Behaviour* owner =
                        task->owner.lifeRecord()->target ? task->owner.rawPointer() : nullptr;
                    safeCall(owner, task->label(), [&] { std::rethrow_exception(error); });
                }
                task->finished = true;
                break;
            }
            // The parent goes on at once, with the child's exception rethrown at its co_await.
            task->stack.back().promise().childException = error;
            continue;
        }
        // The child starts in the same step: the stack goes from parent to parent and child, and
        // the loop resumes the child. When it is done, the parent goes on without losing a frame.
        if (detail::RoutineCoroutine child = std::exchange(promise.pendingChild, {})) {
            child.promise().task = task.get();
            task->stack.push_back(child);
            continue;
        }
        break;  // waiting
    }
    task->running = false;
    if (task->finished) {
        task->clearWait();
        // Also does the cleanup that cancel() put off while the task was running.
        task->destroyFrames();
        task->keepAlive.reset();
    }
}

void RoutineScheduler::cancel(detail::RoutineTask& task) {
    if (task.finished) return;
    // Set before the frames are destroyed, so a stop() from a local's destructor finds nothing
    // left to do.
    task.finished = true;
    task.clearWait();
    // A running frame cannot be destroyed under itself: run() does it when the step returns.
    if (!task.running) {
        task.destroyFrames();
        task.keepAlive.reset();
    }
}

void RoutineScheduler::stop(const RoutineHandle& handle) {
    auto task = handle.m_task.lock();
    // A handle from another scheduler is ignored.
    if (task && task->scheduler == this) cancel(*task);
}

int RoutineScheduler::stop(const Behaviour& owner, std::string_view name) {
    int stopped = 0;
    // Walked by index with a copied pointer, because destroying frames runs destructors that may
    // start routines and so reallocate the list.
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        auto task = m_tasks[i];
        if (task->finished || task->owner.rawPointer() != &owner || task->name != name) continue;
        cancel(*task);
        ++stopped;
    }
    return stopped;
}

int RoutineScheduler::stopAll(const Behaviour& owner) {
    int stopped = 0;
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        auto task = m_tasks[i];
        if (task->finished || task->owner.rawPointer() != &owner) continue;
        cancel(*task);
        ++stopped;
    }
    return stopped;
}

void RoutineScheduler::clear() {
    // Moved out first, so destructors that reach back into the scheduler do not change the list
    // being walked.
    std::vector<std::shared_ptr<detail::RoutineTask>> tasks = std::move(m_tasks);
    m_tasks.clear();
    for (auto& task : tasks) cancel(*task);
}

int RoutineScheduler::runningCount() const {
    int n = 0;
    for (const auto& task : m_tasks) n += task->finished ? 0 : 1;
    return n;
}

int RoutineScheduler::runningCount(const Behaviour& owner) const {
    int n = 0;
    for (const auto& task : m_tasks) {
        if (!task->finished && task->owner.rawPointer() == &owner) ++n;
    }
    return n;
}

void RoutineScheduler::resumeDue() {
    using Waiting = detail::RoutineTask::Waiting;
    const Time& time = m_world.time();
    ++m_iterating;
    // Works on a copy: a routine started during the pass has its first step in start() and is not
    // looked at again until the next pass.
    std::vector<std::shared_ptr<detail::RoutineTask>> snapshot = m_tasks;
    for (const auto& task : snapshot) {
        if (task->finished || task->running) continue;
        Behaviour* owner = task->owner.get();
        // An inactive owner ends the routine for good; activating the object again does not resume
        // it.
        if (!owner || !owner->gameObject()->activeInHierarchy()) {
            cancel(*task);
            continue;
        }
        bool ready = false;
        switch (task->waiting) {
            case Waiting::Frames:
                ready = time.frameCount() >= task->frame;
                break;
            case Waiting::ScaledTime:
                // The tolerance keeps rounding in summed times from delaying the routine by
                // another frame.
                ready = time.time() + Time::kEpsilon >= task->until;
                break;
            case Waiting::RealTime:
                ready = time.realtimeSinceStartup() + Time::kEpsilon >= task->until;
                break;
            case Waiting::Predicate: {
                // Called through a copy, because the condition may stop its own routine, and that
                // clears task->predicate.
                std::function<bool()> predicate = task->predicate;
                bool ok = safeCall(owner, task->label() + " wait condition",
                                   [&] { ready = predicate && predicate(); });
                // A condition that throws ends the routine, so it is not tried again in later
                // frames.
                if (!ok) {
                    cancel(*task);
                    continue;
                }
                break;
            }
            case Waiting::Async:
                ready = !task->operation || task->operation->isDone();
                break;
            // End-of-frame waits are left to resumeEndOfFrame().
            case Waiting::EndOfFrame:
            case Waiting::Nothing:
                break;
        }
        // Checked again because the condition may have stopped the routine.
        if (ready && !task->finished) run(task);
    }
    // Lowered before purge(), which does nothing while a pass is counted.
    --m_iterating;
    purge();
}

void RoutineScheduler::resumeEndOfFrame() {
    using Waiting = detail::RoutineTask::Waiting;
    ++m_iterating;
    std::vector<std::shared_ptr<detail::RoutineTask>> snapshot = m_tasks;
    for (const auto& task : snapshot) {
        if (task->finished || task->running || task->waiting != Waiting::EndOfFrame) continue;
        Behaviour* owner = task->owner.get();
        if (!owner || !owner->gameObject()->activeInHierarchy()) {
            cancel(*task);
            continue;
        }
        // A wait begun during this phase is due in the next frame and is passed over here.
        if (task->frame <= m_world.time().frameCount()) run(task);
    }
    --m_iterating;
    purge();
}

void RoutineScheduler::purge() {
    // start() calls this too, possibly from inside a pass, where removal waits until the outermost
    // pass ends.
    if (m_iterating > 0) return;
    std::erase_if(m_tasks, [](const auto& task) { return task->finished; });
}

}  // namespace engine
