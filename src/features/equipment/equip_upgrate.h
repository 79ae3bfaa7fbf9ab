// The detail popup's upgrade view `EquipUpgrate`: one level or automatic upgrading, the silver
// price, and the critical steps of the reply played one by one.
#pragma once

#include <string>
#include <vector>

#include "core/bundle.h"
#include "core/msg_id.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "net/pending_request.h"
#include "protocol/module_hero.pb.h"
#include "features/equipment/equip_base.h"

namespace gui {
class UILabel;
class UISprite;
}  // namespace gui

namespace features {

// The critical steps of one upgrade reply: step i (counted from the start) raises the level by
// 1 + c and shows badge "bao_" + (c + 1), where c is the reply's i-th crit value.
class EquipUpSteps {
public:
    static constexpr double kStepSeconds = 0.8;
    struct Step {
        std::string sprite;
        int level = 0;  // the level after the step
        int crit = 0;
    };
    void start(std::vector<int> crits, int level);
    bool running() const { return mUpCount > 0; }
    // The next step; only while running.
    Step next();
    // Drops the remaining steps.
    void stop() { mUpCount = 0; }

private:
    std::vector<int> mCrits;
    int mUpCount = 0;
    int mLevel = 0;
};

struct EquipPriceView {
    std::string price;  // "-" without a price
    bool glow = false;
    std::string nextLevel;  // "-" at the quality level
};

class EquipUpgrate : public EquipBase {  // the component's template name
public:
    static constexpr double kUpgradeTimeout = 10.0;

    engine::Ref<gui::UILabel> mLabelCurLevel, mLabelNextLevel, mLabelCost;
    engine::Ref<engine::GameObject> mBtnUp, mBtnAutoUp, mGoGlow;
    engine::Ref<gui::UISprite> mSpriteCrit;  // the badge of a critical step
    // The upgrade effect's template and its parent; one copy runs per step.
    engine::Ref<engine::GameObject> mEffectUpItem, mTransRoot;
    engine::GameObject* runningEffect() const { return mUpgrateEffect1.get(); }

    // What the price and next-level labels show: a missing cost row (or a price below 1) is no
    // price, "-" and no glow; the glow needs silver at least the price and a level below the
    // player's.
    static EquipPriceView priceView(int cost, std::int64_t silver, int level, int playerLevel, int qualityLevel);

    void show(int teamPos, int index);
    void RefreshInfos(int teamPos, int index, const GridPtr& props) override;
    // Drops the running steps, then lets the popup switch.
    void onChangeTab(mEquipSelectCallBack callBack) override;
    void onClickUp(int type);
    // True from the reply until its last step has shown for its time.
    bool Uping() const { return mUping; }
    const net::PendingRequest& guard() const { return m_guard; }
    int shownLevel() const { return mShownLevel; }

    void start() override;
    void onDisable() override;
    static void describe(engine::Fields& f);

private:
    void dropEffect();
    engine::Ref<engine::GameObject> mUpgrateEffect1;
    void refresh();
    void onUpgradeReply(const core::BundlePtr& bundle);
    void playStep();

    int mIndex = 0;
    int mShownLevel = 0;
    bool mUping = false;
    EquipUpSteps mSteps;
    engine::Subscriptions m_subs;
    net::PendingRequest m_guard{{core::MsgID::EQUIP_UPGRATE_FINISH}, kUpgradeTimeout, "equipment upgrade"};
};

// The equipment screens' component types.
void registerEquipmentScreens();

}  // namespace features
