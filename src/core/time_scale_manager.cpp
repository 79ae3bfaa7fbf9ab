#include "core/time_scale_manager.h"
#include "core/layer_services.h"

#include "core/msg_id.h"
#include "core/msg_manager.h"

#include "engine/game_object.h"
#include "engine/world.h"

namespace core {

engine::Ref<TimeScaleManager>& TimeScaleManager::mInstance() {
    // Owned by the core layer, so the one reset forgets a component of a world gone.
    static engine::Ref<TimeScaleManager>& instance =
        services().own<engine::Ref<TimeScaleManager>>("core::TimeScaleManager");
    return instance;
}

void TimeScaleManager::Init() {
    engine::World& world = engine::World::current();
    if (!world.find(kObjectName)) {
        engine::GameObject* go = engine::GameObject::create(kObjectName);
        engine::dontDestroyOnLoad(go);
        go->addComponent<TimeScaleManager>();
    }
    world.time().setTargetFrameRate(30);
}

void TimeScaleManager::awake() {
    if (mInstance() && mInstance().get() != this) {
        // One manager per process: the newcomer takes its own object away at once.
        engine::destroyNow(gameObject());
        return;
    }
    mInstance() = this;
}

void TimeScaleManager::start() {
    fightSpeed = 1;
    world().time().setTimeScale(1);
}

void TimeScaleManager::onDestroy() {
    if (mInstance().get() == this) mInstance().reset();
}

void TimeScaleManager::ChangeFightSpeed(double value) {
    world().time().setTargetFrameRate(value > 1.5 ? 45 : 30);
    world().time().setTimeScale(value);
    fightSpeed = value;
}

void TimeScaleManager::ChangeTimeScale(double value) {
    world().time().setTimeScale(value);
}

void TimeScaleManager::AutoSkipByTime(double fightTime, double resultTime) {
    if (fightTime > 0) {
        FightWaitTime = fightTime;
        isAutoSkip = true;
    }
    if (resultTime > 0) CloseResultTime = resultTime;
}

void TimeScaleManager::stopAutoFight() {
    FightWaitTime = 0;
    isAutoSkip = false;
    isAutoCloseResult = true;
}

void TimeScaleManager::stopAutoCloseResult() {
    CloseResultTime = 0;
    isAutoCloseResult = false;
}

void TimeScaleManager::stopAuto() {
    FightWaitTime = 0;
    CloseResultTime = 0;
    isAutoSkip = false;
    isAutoCloseResult = false;
}

void TimeScaleManager::update() {
    // Real time: the countdowns run on while a battle is paused at time scale 0.
    double dt = world().time().unscaledDeltaTime();
    // A handler of the posted message may destroy the manager's object at once.
    engine::Ref<TimeScaleManager> self(this);
    if (isAutoSkip) {
        FightWaitTime -= dt;
        if (FightWaitTime <= engine::Time::kEpsilon) {
            FightWaitTime = 0;
            // Posted before the flags change, so the closing countdown starts after the skip
            // whatever its handlers did to the countdowns.
            MsgManager::Instance().SendMsg(MsgID::AUTO_SKIP);
            if (!self) return;
            isAutoSkip = false;
            isAutoCloseResult = true;
        }
    } else if (isAutoCloseResult) {
        CloseResultTime -= dt;
        if (CloseResultTime <= engine::Time::kEpsilon) {
            CloseResultTime = 0;
            MsgManager::Instance().SendMsg(MsgID::AUTO_CLOSE_WINPOPUP);
            if (!self) return;
            isAutoCloseResult = false;
        }
    }
}

}  // namespace core
