// The tower's popups that its replies open: a box stage's box (price, openings left, the open
// button), a chapter's vein (its holder, yield, holding time and the attack), and the vein
// battle's result. Each spending button waits for its reply or a refusal before it sends again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/msg_id.h"
#include "engine/object.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
class UITexture;
}  // namespace gui
namespace ui {
class ScrollFrame;
class UIRichLabel;
}  // namespace ui
namespace module_tower {
class PBCVein;
class PBMsgTowerVeinInfoRes;
}  // namespace module_tower
namespace module_drop {
class PBDropList;
}
namespace module_fight {
class PBFightEndReport;
}

namespace features::heroes {
class HeroCard;
}  // namespace features::heroes
namespace features::social {
class PlayerNameInfo;
}  // namespace features::social
namespace features::challenges {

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
    // The back key closes the popup as its close button does, and counts as handled.
    bool onBackKey() override;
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

// The vein popup: the chapter's vein hero picture and name in the frame, the attempts left and
// their price, and one of two views. The own view shows the player's card, the holding time and
// the vein's yield; the enemy view shows the holder's card (a player's taps for the role card),
// name plate, level, power and holding time, and the attack. The formation button opens the
// formation popup.
class ActiveTemplateTowerVeinPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/activeBattle/ActiveTemplateTowerVeinPopup";
    static constexpr const char* kBuZhenPath = "panels/BuZhenPopup";
    static constexpr float kDropPitch = 120;
    static constexpr int kCardDepth = 10;
    // Fields as the popup keeps them.
    bool mSelf = false;
    int64_t mBeginTime = 0, mLeaveTime = 0;  // Unix milliseconds
    std::string mTimerParam;  // the holder's coloured name; empty for the own view
    int32_t mEnemyRoleId = 0;  // the holder's role id, -1 for a computer team, 0 until set
    bool mInit = false;        // the chapter's hero picture is set
    std::shared_ptr<const module_tower::PBMsgTowerVeinInfoRes> mRes;

    // Takes a vein detail reply (the popup's bundle "Res").
    void Init(std::shared_ptr<const module_tower::PBMsgTowerVeinInfoRes> res);
    void OnClickFight();
    // A player holder's card asks for the role card; a computer team's only toasts.
    void onClickHolder();
    void refreshPanel(const core::BundlePtr& bundle) override;
    const net::PendingRequest& fightGuard() const { return m_guard; }
    // The holding-time line of the view shown; empty before the occupation began.
    std::string timerText() const;
    heroes::HeroCard* card() const { return mCard.get(); }
    const std::vector<engine::Ref<engine::GameObject>>& drops() const { return mDrops; }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void update() override;
    bool onBackKey() override;

private:
    void SetData(const module_tower::PBCVein& vein, const module_drop::PBDropList* drop);
    void setRoleIcon(const module_tower::PBCVein& vein);
    void CreateDrop(const module_drop::PBDropList& drop);
    void fillTimer();
    void close();

    // The template's parts and the popup's fields keep the names the screen's template gives.
    engine::Ref<ui::ScrollFrame> mFrame;
    engine::Ref<engine::GameObject> _frameRoot, _enemyRoot, _selfRoot, _maskBox, _enemyInfoRoot,
        _enemyIconRoot, _selfIconRoot, _selfDropsRoot, _dropItem;
    engine::Ref<gui::UILabel> _tipLabel, _count, _enemyTimer, _enemyLevel, _enemyPower, _selfTimer;
    engine::Ref<ui::UIRichLabel> _selfConsume;
    engine::Ref<gui::UITexture> _heroTex;
    engine::Ref<gui::UIButton> _btnBuzhen, _enemyBtnFight, _selfBtnOk;
    engine::Ref<heroes::HeroCard> mCard;
    engine::Ref<social::PlayerNameInfo> mPlayerInfo;
    std::vector<engine::Ref<engine::GameObject>> mDrops;
    int32_t m_veinId = 0;
    bool m_hasVein = false;
    double mTime = 0;
    // An attack costs the vein's price and starts a battle: one at a time.
    net::PendingRequest m_guard{{core::MsgID::FIGHT_START}, 0, "tower vein"};
};

class ActiveTemplateTowerResultPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/activeBattle/ActiveTemplateTowerResultPopup";
    static constexpr double kCloseDelay = 0.2;
    static constexpr int kSound = 8086;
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
    engine::Ref<engine::GameObject> m_roleInfo1, m_roleInfo2, m_mask, m_glow;
    bool m_closing = false;
};

void registerTowerScreens();

}  // namespace features::challenges
