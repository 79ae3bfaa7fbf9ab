#include "core/qm_time.h"

#include "core/layer_services.h"
#include "core/time_util.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

namespace core {

namespace {

struct State {
    engine::Ref<engine::GameObject> gtime;
    bool run = true;
    std::map<std::string, std::shared_ptr<TimeMeter>, std::less<>> timeMeters;
    // Reused by every pass to spare an allocation per frame.
    std::vector<std::shared_ptr<TimeMeter>> snapshot;
    std::vector<std::shared_ptr<TimeMeter>> readToRemove;
};

State& state() {
    static State s;
    return s;
}

engine::GameObject* holder() {
    State& s = state();
    if (!s.gtime) {
        engine::GameObject* go = engine::GameObject::create(QMTime::kHolderName);
        engine::dontDestroyOnLoad(go);
        go->addComponent<QMTime>();
        s.gtime = go;
    }
    return s.gtime.get();
}

}  // namespace

bool TimeMeter::checkAlive() const {
    return static_cast<bool>(owner);
}

bool TimeMeter::CheckTime(int64_t now) {
    // Compared, not subtracted: targets from the server may lie anywhere in 64 bits.
    if (targetTime > now) return false;
    // A copy: the callback may replace or remove this very timer.
    std::function<void()> fn = callfunc;
    try {
        if (fn) fn();
    } catch (const std::exception& e) {
        engine::Log::info(e.what());
    } catch (...) {
        engine::Log::info("timer callback raised an unknown error");
    }
    return true;
}

void QMTime::store(std::string_view name, int64_t target, CallFunc func, engine::GameObject* go,
                   bool repeat) {
    engine::GameObject* h = holder();
    State& s = state();
    auto meter = std::make_shared<TimeMeter>();
    meter->targetTime = target;
    meter->callfunc = std::move(func);
    meter->owner = (go && !go->isDestroyed()) ? go : h;
    meter->aways = repeat;
    meter->m_name = std::string(name);
    auto [it, inserted] = s.timeMeters.try_emplace(meter->m_name, meter);
    if (!inserted) {
        it->second->m_registered = false;
        it->second = std::move(meter);
    }
}

void QMTime::Register(std::string_view clockName, int64_t delta, CallFunc func,
                      engine::GameObject* go, bool aways) {
    int64_t target = 0;
    // A delta far beyond any real time ("never") saturates instead of wrapping round.
    if (__builtin_add_overflow(TimeUtil::getUTCTimeNow(), delta, &target)) {
        target =
            delta > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    store(clockName, target, std::move(func), go, aways);
}

void QMTime::RegisterEndTime(std::string_view clockName, int64_t endtime, CallFunc func,
                             engine::GameObject* go, bool always) {
    store(clockName, endtime, std::move(func), go, always);
}

void QMTime::Unregister(std::string_view key) {
    State& s = state();
    auto it = s.timeMeters.find(key);
    if (it == s.timeMeters.end()) return;
    it->second->m_registered = false;
    s.timeMeters.erase(it);
}

const TimeMeter* QMTime::GetTimeMeter(std::string_view key) {
    State& s = state();
    auto it = s.timeMeters.find(key);
    return it == s.timeMeters.end() ? nullptr : it->second.get();
}

void QMTime::Stop() {
    state().run = false;
}
void QMTime::Continue() {
    state().run = true;
}
bool QMTime::isRunning() {
    return state().run;
}

void QMTime::Clear() {
    State& s = state();
    for (auto& [name, meter] : s.timeMeters) meter->m_registered = false;
    s.timeMeters.clear();
    s.run = true;
}

size_t QMTime::count() {
    return state().timeMeters.size();
}

void QMTime::update() {
    // Only the live holder drives the timers, never a stray copy of the component.
    if (state().gtime.get() != gameObject()) return;
    testTimers();
}

void QMTime::testTimers() {
    State& s = state();
    if (!s.run) return;
    const int64_t now = TimeUtil::getUTCTimeNow();

    // The pass works on a snapshot: callbacks register, replace and remove timers freely.
    // A timer registered during the pass is first tested in the next frame. The buffers are
    // moved out so that a nested pass (a callback stepping the world) gets its own.
    std::vector<std::shared_ptr<TimeMeter>> snapshot = std::move(s.snapshot);
    std::vector<std::shared_ptr<TimeMeter>> readToRemove = std::move(s.readToRemove);
    snapshot.clear();
    readToRemove.clear();
    snapshot.reserve(s.timeMeters.size());
    for (const auto& [name, meter] : s.timeMeters) snapshot.push_back(meter);

    for (const auto& meter : snapshot) {
        if (!meter->m_registered) continue;
        if (!meter->checkAlive() || meter->CheckTime(now)) readToRemove.push_back(meter);
    }
    for (const auto& meter : readToRemove) {
        // Replaced or removed by a callback: the new registration stands.
        if (!meter->m_registered) continue;
        if (meter->aways && meter->checkAlive()) {
            if (__builtin_add_overflow(meter->targetTime, kRepeatPeriodMs, &meter->targetTime)) {
                meter->targetTime = std::numeric_limits<int64_t>::max();
            }
        } else {
            meter->m_registered = false;
            s.timeMeters.erase(meter->m_name);
        }
    }
    snapshot.clear();
    readToRemove.clear();
    s.snapshot = std::move(snapshot);
    s.readToRemove = std::move(readToRemove);
}

}  // namespace core

// Back to its defaults with the rest of the layer (core::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledQmTime0 =
    core::services().onReset("core::QMTime", [] { core::QMTime::Clear(); });
}  // namespace
