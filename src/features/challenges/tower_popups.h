// The tower's popups that its replies open: a box stage's box (price, openings left, the open
// button), a chapter's vein (its holder, yield, holding time and the attack), and the vein
// battle's result. Each spending button waits for its reply or a refusal before it sends again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/msg_id.h"
#include "engine/object.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
}  // namespace gui
namespace module_tower {
class PBCVeinInfo;
}
namespace module_fight {
class PBFightEndReport;
}

namespace features {

namespace tower_rules {
// Whole seconds the vein has been held at `nowMs`: held until the forced leave at the latest;
// negative (asked before the occupation began) when nothing is to be shown.
int64_t holdingSeconds(int32_t occupyTime, int32_t forceLeaveTime, int64_t nowMs);
// The x of yield item i of n, centred 120 apart.
float yieldX(int i, int n);
}  // namespace tower_rules

class ActiveTemplateTowerBoxPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/activeBattle/ActiveTemplateTowerBoxPopup";
    int32_t mStageId = 0;
    int32_t openTimes = 0, maxOpenTimes = 0;
    void OnClickOpen();
    const net::PendingRequest& openGuard() const { return m_guard; }
    void refreshPanel(const core::BundlePtr& bundle) override;
    // The opening effect: one at a time, made again for each opening.
    engine::GameObject* openEffect() const { return m_openEffect.get(); }
    static constexpr int kButtonEffect = 20010;
    static constexpr int kOpenEffect = 5000001;
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void refresh() override;

private:
    void take(const core::BundlePtr& bundle);
    engine::Ref<engine::GameObject> m_effectParent, m_openEffect;
    engine::Ref<gui::UILabel> m_cost, m_count;
    engine::Ref<engine::GameObject> m_costRoot;
    engine::Ref<gui::UIButton> m_ok, m_shop, m_close;
    int32_t m_costNum = 0, m_costType = 0;
    // Released by the open reply's refresh or a refusal.
    net::PendingRequest m_guard{{}, 0, "tower box"};
};

class ActiveTemplateTowerVeinPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/activeBattle/ActiveTemplateTowerVeinPopup";
    std::shared_ptr<const module_tower::PBCVeinInfo> mVein;
    bool ownView = false;
    int32_t mEnemyRoleId = -1;
    void SetData(std::shared_ptr<const module_tower::PBCVeinInfo> vein);
    void OnClickFight();
    void refreshPanel(const core::BundlePtr& bundle) override;
    const net::PendingRequest& fightGuard() const { return m_guard; }
    std::string timerText() const;
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void refresh() override;
    void update() override;

private:
    void take(const core::BundlePtr& bundle);
    engine::Ref<engine::GameObject> m_self, m_enemy, m_costRoot, m_drops, m_dropTemplate;
    engine::Ref<gui::UILabel> m_count, m_cost, m_holder, m_timer, m_tip;
    engine::Ref<gui::UIButton> m_fight, m_close;
    double m_second = 0;
    // An attack costs the vein's price and starts a battle: one at a time.
    net::PendingRequest m_guard{{core::MsgID::FIGHT_START}, 0, "tower vein"};
};

class ActiveTemplateTowerResultPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/activeBattle/ActiveTemplateTowerResultPopup";
    static constexpr double kCloseDelay = 0.2;
    bool filled = false;
    bool firstWon = false;
    void OnClickMask();
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override { return true; }  // the mask is the only way out

private:
    engine::Ref<gui::UILabel> m_name1, m_name2, m_result1, m_result2;
    engine::Ref<engine::GameObject> m_mask;
    bool m_closing = false;
};

void registerTowerScreens();

}  // namespace features
