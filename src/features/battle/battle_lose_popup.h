// The defeat screen "panels/BattleLosePopup": the title and tip by the battle's stars, up to
// two advice buttons that leave toward a way of growing stronger, the arena's drop, and the
// mask and back key that leave; every way out posts FIGHT_END once, and so does the screen's
// end when none was taken.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
class UISprite;
}  // namespace gui

namespace features::battle {

class BattleLosePopup : public ui::PanelBase {
public:
    // The advice buttons' count, one per advice kind 1 to 7.
    static constexpr size_t kAdviceKinds = 7;

    ~BattleLosePopup() override;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void jumpToAndBack(int32_t jump);
    const std::vector<engine::GameObject*>& shownAdvice() const { return btnGos; }
    bool fightEndCalled() const { return m_FightEndCalled; }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The title and tip, the chosen advice buttons in their row, and the arena's drop.
    void refresh() override;

private:
    engine::Ref<engine::GameObject> m_mask;
    engine::Ref<gui::UISprite> m_title;
    engine::Ref<gui::UILabel> m_tips;
    engine::Ref<engine::GameObject> m_drop;
    engine::Ref<gui::UILabel> m_dropCount;
    std::array<engine::Ref<gui::UIButton>, kAdviceKinds> m_advice;

    std::vector<engine::GameObject*> btnGos;
    std::optional<int64_t> m_dropAmount;
    int32_t _star = 3;
    bool m_FightEndCalled = false;
};

}  // namespace features::battle
