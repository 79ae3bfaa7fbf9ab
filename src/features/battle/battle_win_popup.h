// The victory screen "panels/BattleWinPopup": the title and stars by the battle's stars, the
// role's experience, the team row with its experience scrolls, the drop strip, the boss and
// activity lines, and the ways out (OK, the mask, the strip, the back key, the automatic close,
// the formation through an empty slot), which all post FIGHT_END once.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "features/battle/result_rules.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
class UISprite;
}  // namespace gui

namespace features::battle {

class BattleWinHeroItem;

class BattleWinPopup : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    int32_t endAni() const { return m_endAni; }
    int32_t hasWaitLevelUp() const { return m_hasWaitLevelUp; }
    int32_t shownStars() const { return m_shownStars; }
    const std::vector<module_props::PBPropsInfo>& strip() const { return m_strip; }
    bool fightEndPosted() const { return m_closing; }
    void onEndAni();
    void onBack(int32_t jump = 0, core::BundlePtr jumpData = nullptr);
    void onEnterAgain();

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The title, the stars and tip shown so far, the role bar, the buttons, the empty-drop note
    // and the boss and activity lines, from the screen's state.
    void refresh() override;

private:
    void fillStrip();
    void later(double delay, std::function<void()> fn);
    void finishAll();
    void setMaskTap(bool on);

    // The template's parts.
    engine::Ref<engine::GameObject> m_mask;
    engine::Ref<gui::UISprite> m_title;
    std::array<engine::Ref<engine::GameObject>, 3> m_starGos;
    engine::Ref<gui::UILabel> m_tip;
    engine::Ref<engine::GameObject> m_expBar;
    engine::Ref<gui::UILabel> m_expLevel;
    engine::Ref<engine::GameObject> m_subPanel;
    engine::Ref<engine::GameObject> m_noDrops;
    engine::Ref<engine::GameObject> m_heroRoot;
    engine::Ref<engine::GameObject> m_dropRoot;
    engine::Ref<engine::GameObject> m_dropTpl;
    engine::Ref<engine::GameObject> m_dragArea;
    engine::Ref<gui::UILabel> m_hitOrRound;
    engine::Ref<engine::GameObject> m_worldBoss;
    engine::Ref<gui::UILabel> m_rank;
    engine::Ref<gui::UILabel> m_damage;
    engine::Ref<gui::UIButton> m_ok;
    engine::Ref<gui::UIButton> m_again;

    int32_t battleId = -1;
    int32_t m_stars = 3;
    bool isShowFlower = true;
    bool islevelup = false;
    bool mEnteringAgain = false;
    bool m_closing = false;
    int32_t m_endAni = 0;
    int32_t m_hasWaitLevelUp = 0;
    int32_t m_shownStars = 0;
    int32_t m_teamSize = 0;
    std::vector<module_props::PBPropsInfo> m_strip;
    bool m_stripFilled = false;
    // What the screen shows, drawn by refresh().
    ResultTitle m_titleLook;
    bool m_tipShown = false;
    bool m_expShown = false;
    bool m_noDropsShown = false;
    // Too early for a second go: OK alone, halfway to where the enter-again button stood.
    std::optional<float> m_okAloneX;
    std::optional<std::string> m_rankText;
    std::optional<std::string> m_damageText;
    std::optional<std::string> m_hitOrRoundText;
    // Whether a tap on the mask or on the strip is taken now.
    bool m_maskTap = false;
    bool m_dragTap = false;
    // The opening animation's pending steps, so that a tap can run them all at once.
    std::vector<std::pair<int, std::function<void()>>> m_pending;
    int m_seq = 0;
    // The team row, placed on the first draw.
    std::vector<HeroCardPlan> m_heroPlan;
    int64_t m_roleGain = 0;
    int64_t m_heroGain = 0;
    bool m_heroRowPending = false;
    std::vector<BattleWinHeroItem*> m_heroes;
};

}  // namespace features::battle
