// A banner of a broadcast lane: its text enters from the right edge of the strip, crosses it at
// `speed` units a second, and the banner leaves (-640 in 0.2 s) and tells its lane. Each banner
// also keeps a life timer its lane starts: once it runs out the lane may take the banner down
// to make room for a waiting line. A deactivated banner stands still, timer included.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UIWidget;
}

namespace module_chat {
class PBChatContent2;
}

namespace features::chat {

class BroadcastBase : public ui::PanelBase {
public:
    // Speeds at or below zero would never cross the strip (or divide by zero).
    static constexpr float kMinSpeed = 1;
    static constexpr float kStripHalfWidth = 320;
    static constexpr double kMoveDuration = 0.2;
    static constexpr float kMoveDistance = 640;

    // A banner runs over whatever screen is open and is no screen of its own: the back key goes
    // past it to the screen under it.
    BroadcastBase() { handleBackKey = false; }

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
// The loudspeaker banner: the speaker's row (name, month-card mark, VIP digits, separator)
// ahead of the text, whose first line takes the room the row leaves and whose rest goes to a
// second line under it (the background then doubles).
class LoudSpeakerBroadcastTransparent : public BroadcastBase {
public:
    engine::Ref<gui::UILabel> mNameLabel;
    engine::Ref<engine::GameObject> mDiamond;   // the month-card mark
    engine::Ref<engine::GameObject> mVipRoot;   // "txt_vip_label" and one sprite a digit
    engine::Ref<gui::UILabel> mMaoHao;          // the separator
    engine::Ref<gui::UILabel> mLine2;
    engine::Ref<gui::UIWidget> mLabelBg;
    static constexpr float kIconGap = 12;  // from the end of the text to the second icon's centre
    // The speaker icons: the first stands before the name, the second right after the text.
    engine::Ref<engine::GameObject> mLoudIcon1;
    engine::Ref<engine::GameObject> mLoudIcon2;

    struct Row {
        float markX = 0, vipX = 0, titleX = 0, separatorX = 0;
        float room = 0;  // of the first line
        std::string line1, line2;
    };
    // Places the pieces left to right from the name and splits the text at the room left.
    static Row layoutRow(float nameX, float nameWidth, float markWidth, int vip, float vipScale,
                         float separatorWidth, std::string_view text, int fontSize);
    // The speaker's name: another player's card (one's own name asks nothing).
    void ShowRoleInfo();
    // A copy of the text background at `position` beside it (under the same parent).
    engine::GameObject* CreateLabelBg(engine::Vec3 position);
    // Whether `text` fits `width`, counted as the row splits it.
    bool GetIsLineAllView(std::string_view text, float width) const;
    std::string GetContent() const { return {}; }
    void initialize(const core::BundlePtr& bundle) override;
    void update() override;

    // The motion: the text comes to the middle, stays a second, then leaves at once while other
    // lines wait, or lingers (`deleteState`) until a line comes (`Back`) or a minute passes.
    static constexpr double textMovetoCenter = 3;
    static constexpr double loudWaitTime = 1;
    static constexpr double loudLastWaitTime = 60;
    enum class Phase { Entering, Waiting, Lingering, Leaving, Gone };
    bool deleteState = false;
    void Back();
    Phase phase() const { return m_phase; }
    const Row& row() const { return m_row; }
    static void describe(engine::Fields& f);

protected:
    std::string textOf(const core::BundlePtr& bundle) override;

private:
    void FixContent(const core::BundlePtr& bundle);
    // The second icon right after the last line: the moving first line, or the second line.
    void placeLoudIcon2();
    void leave();
    std::shared_ptr<const module_chat::PBChatContent2> mLoudContent;
    std::shared_ptr<const std::deque<std::shared_ptr<const module_chat::PBChatContent2>>> mLoudQueue;
    Phase m_phase = Phase::Gone;
    double m_stay = 0;
    engine::Vec3 finalPos;
    engine::Subscriptions m_motion;
    Row m_row;
    bool m_rowDrawn = false;
    int m_bgHeight = -1;
    engine::Subscription m_nameClick;
};

}  // namespace features::chat
