// Named timers against server time: refresh moments, expiry of cards, reminders, the login
// time-out. A timer fires once when server time reaches its target (a repeating one every 10 s
// after that), dies with its owner object, and all timers can be paused and cleared at once.
#pragma once

#include "engine/component.h"
#include "engine/object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace core {

class TimeMeter {
public:
    // Server time in Unix milliseconds at which the timer fires.
    int64_t targetTime = 0;
    std::function<void()> callfunc;
    engine::Ref<engine::GameObject> owner;
    bool aways = false;  // repeats every kRepeatPeriodMs

    // True while the owner exists.
    bool checkAlive() const;
    // False while the target lies ahead of `now`. Otherwise calls the callback (an error it
    // raises is logged as information) and gives true.
    bool CheckTime(int64_t now);

private:
    friend class QMTime;
    // False once the timer was removed or replaced, so a running pass skips it.
    bool m_registered = true;
    std::string m_name;
};

class QMTime : public engine::Component {
public:
    using CallFunc = std::function<void()>;
    static constexpr const char* kHolderName = "QMTime";
    static constexpr int64_t kRepeatPeriodMs = 10000;

    // A timer `delta` ms after the current server time. A timer of the same name is replaced;
    // an absent or destroyed owner means the persistent holder object. Nothing fires here,
    // whatever the target.
    static void Register(std::string_view clockName, int64_t delta, CallFunc func,
                         engine::GameObject* go, bool aways = false);
    // The same with an absolute target in server milliseconds.
    static void RegisterEndTime(std::string_view clockName, int64_t endtime, CallFunc func,
                                engine::GameObject* go, bool always = false);
    static void Unregister(std::string_view key);
    // The timer of that name, or null; valid until the timer is removed or replaced.
    static const TimeMeter* GetTimeMeter(std::string_view key);

    // While stopped no timer is tested, however far server time moves.
    static void Stop();
    static void Continue();
    static bool isRunning();
    // Removes every timer and lifts a Stop().
    static void Clear();
    static size_t count();

    // The per-frame pass over the timers.
    void update() override;

private:
    static void store(std::string_view name, int64_t target, CallFunc func, engine::GameObject* go,
                      bool repeat);
    static void testTimers();
};

}  // namespace core
