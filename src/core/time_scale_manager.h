// The battle-speed control: the engine's time scale and target frame rate, and the real-time
// countdowns of the automatic battle skip and result closing, which post AUTO_SKIP and then
// AUTO_CLOSE_WINPOPUP on the message bus.
#pragma once

#include "engine/component.h"
#include "engine/object.h"

namespace core {

class TimeScaleManager : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "TimeScaleManager";

    // Creates the persistent object "TimeScaleManager" with the component when there is none;
    // in every case sets the target frame rate to 30.
    static void Init();
    // The live component, or null before it was created.
    static TimeScaleManager* Instance() { return mInstance().get(); }

    // Time scale = value; 45 frames per second above 1.5, else 30; remembered as the speed.
    void ChangeFightSpeed(double value);
    // Time scale only; speed and frame rate stay.
    void ChangeTimeScale(double value);
    void ResetToFightSpeed() { ChangeFightSpeed(fightSpeed); }

    // Starts the skip countdown (when fightTime > 0) and sets the closing countdown (when
    // resultTime > 0), which runs once the skip fired or stopAutoFight() was called.
    void AutoSkipByTime(double fightTime, double resultTime);
    void stopAutoFight();
    void stopAutoCloseResult();
    void stopAuto();
    bool isAutoSkipIng() const { return FightWaitTime > 0; }

    double fightSpeed = 1;
    double FightWaitTime = 0;
    double CloseResultTime = 0;
    bool isAutoSkip = false;
    bool isAutoCloseResult = false;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    static engine::Ref<TimeScaleManager>& mInstance();
};

}  // namespace core
