// A banner of a broadcast lane: its text enters from the right edge of the strip, crosses it at
// `speed` units a second, and the banner leaves (-640 in 0.2 s) and tells its lane. Each banner
// also keeps a life timer its lane starts: once it runs out the lane may take the banner down
// to make room for a waiting line. A deactivated banner stands still, timer included.
#pragma once

#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/subscription.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
}

namespace features {

class BroadcastBase : public ui::PanelBase {
public:
    // Speeds at or below zero would never cross the strip (or divide by zero).
    static constexpr float kMinSpeed = 1;
    static constexpr float kStripHalfWidth = 320;
    static constexpr double kMoveDuration = 0.2;
    static constexpr float kMoveDistance = 640;

    engine::Ref<gui::UILabel> _label;
    engine::Ref<engine::GameObject> _offset;
    float speed = 100;

    std::function<void(engine::GameObject*)> onDie;
    // The lane's answer when the life time is over: true when it took the banner down.
    using LifeTimeEnd = std::function<bool(engine::GameObject*)>;
    void StartLifeTimer(double seconds, LifeTimeEnd onEnd);
    bool lifeTimerRunning() const { return m_timerRunning; }
    double lifeTime() const { return m_lifeTime; }
    // The seconds the text takes across the strip.
    double scrollTime() const { return m_scrollTime; }
    static float clampedSpeed(float speed);

    void initialize(const core::BundlePtr& bundle) override;
    void update() override;
    static void describe(engine::Fields& f);

protected:
    // The style's text (the loudspeaker banner formats its speaker line).
    virtual std::string textOf(const core::BundlePtr& bundle);
    void scrollText(const std::string& text);
    void playOut();

private:
    double m_lifeTime = 0;
    bool m_timerRunning = false;
    double m_scrollTime = 0;
    LifeTimeEnd m_onLifeEnd;
    engine::Subscriptions m_tweens;
};

// The three styles; they differ by template.
class BroadcastTransparent : public BroadcastBase {};
class GMBroadcastTransparent : public BroadcastBase {};
class LoudSpeakerBroadcastTransparent : public BroadcastBase {
protected:
    std::string textOf(const core::BundlePtr& bundle) override;
};

}  // namespace features
