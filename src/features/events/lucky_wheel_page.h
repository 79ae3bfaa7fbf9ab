// The award hub's lucky-wheel page ("panels/award/AwardTemplateHappyRoll"): the ring of eight
// prize cells with the highlight that runs to the server's cell, the single and ten roll
// buttons, the score bar with its boxes, and the mask that skips a playing roll. It draws from
// `LuckyWheel`; each run is an action script on the highlight frame, one step each 0.05 s and
// then a pause of 0.5 s, and the result effect marks the cell where the last run stopped.
#pragma once

#include <array>
#include <optional>

#include "engine/object.h"
#include "features/activities/award_popup.h"
#include "features/events/lucky_wheel.h"

namespace gui {
class UILabel;
class UISprite;
}  // namespace gui
namespace ui {
class ExperienceBar;
}

namespace features::items {
class ItemCard;
}  // namespace features::items
namespace features::events {

class AwardTemplateLuckyWheel : public activities::AwardTemplateBase {
public:
    static constexpr const char* kPath = "panels/award/AwardTemplateHappyRoll";
    static constexpr double kStepSeconds = 0.05;
    static constexpr double kPauseSeconds = 0.5;
    static constexpr int kResultEffect = 20011;
    static constexpr int kBoxGlowEffect = 3000001;
    // The run: t steps of 0.05 s (t read from the player's variables), then the pause.
    static constexpr const char* kRunScript =
        "Sequence(Repeat(t,Sequence(Delay(0.05),CallFunc(complete))), Delay(0.5))";

    engine::Ref<gui::UILabel> _oneConsume, _tenConsume, _integralLb;
    engine::Ref<engine::GameObject> _buttonOne, _buttonTen, _maskClick, m_btnHelp, m_EffectSelect;
    engine::Ref<engine::GameObject> _rollItemRoot, m_boxesParent;
    engine::Ref<ui::ExperienceBar> m_progressBar;

    void setData(const activities::AwardPopup::AwardClass& info) override;
    void start() override;
    void onDestroy() override;

    void OnClickOne();
    void OnClickTen();
    void OnClickMask();
    void OnClickBox(int32_t boxIndex);
    void OnClickHelp();

    const LuckyWheel& wheel() const { return mWheel; }
    // The cell the highlight frame stands on now.
    int highlightCell() const { return mHighlight; }
    // The small item card of a ring cell (null while the cell has none).
    items::ItemCard* cellCard(int cell) const;
    // The result effect, once a roll has ended (null before).
    engine::GameObject* resultEffect() const { return _effect.get(); }
    static void describe(engine::Fields& f);

private:
    void refresh();
    void startRun(const event_rules::WheelRun& run);
    void endRun(const LuckyWheel::RunEnd& end);
    void moveHighlight(int cell);
    void onMoveNextComplete();
    void ShowEffect();
    void registerDayTimer();
    engine::GameObject* cellObject(int cell) const;
    engine::GameObject* boxObject(int index) const;
    void refreshCell(int slot);
    void refreshBox(const LuckyWheel::Box& box);

    LuckyWheel mWheel;
    int32_t activeId = 65;
    int32_t _release = 0;
    int mHighlight = 0;
    engine::Ref<engine::GameObject> _effect;
    // Each cell's card, made on its first fill and refilled after.
    std::array<engine::Ref<items::ItemCard>, event_rules::kWheelCells> mCards;
};

void registerLuckyWheelPage();

}  // namespace features::events
