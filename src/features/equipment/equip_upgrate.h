// The equipment detail popup ("panels/EquipDetailPopup": "teamPos", "type", "index") in its
// least form: the piece's name, its prev and next steps over the slot's worn pieces, and the
// upgrade view `EquipUpgrate` (one level or automatic upgrading, the silver price, and the
// critical steps of the reply played one by one). The information, evolution and refining views
// open as the upgrade view for now.
#pragma once

#include <string>
#include <vector>

#include "core/msg_id.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "net/pending_request.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UISprite;
}  // namespace gui

namespace features {

// The popup's views, as the bundle's "type" numbers them.
enum class EquipPartType : int { None = 0, Infos = 1, Upgrade = 2, Evolution = 3, JingLian = 4 };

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

class EquipUpgrate : public core::MonoBase {  // the component's template name
public:
    static constexpr double kUpgradeTimeout = 10.0;

    engine::Ref<gui::UILabel> mLabelCurLevel, mLabelNextLevel, mLabelCost;
    engine::Ref<engine::GameObject> mBtnUp, mBtnAutoUp, mGoGlow;
    engine::Ref<gui::UISprite> mSpriteCrit;  // the badge of a critical step

    // What the price and next-level labels show: a missing cost row (or a price below 1) is no
    // price, "-" and no glow; the glow needs silver at least the price and a level below the
    // player's.
    static EquipPriceView priceView(int cost, std::int64_t silver, int level, int playerLevel, int qualityLevel);

    void show(int teamPos, int index);
    void onClickUp(int type);
    // True from the reply until its last step has shown for its time.
    bool Uping() const { return mUping; }
    const net::PendingRequest& guard() const { return m_guard; }
    int shownLevel() const { return mShownLevel; }

    void start() override;
    void onDisable() override;
    static void describe(engine::Fields& f);

private:
    void refresh();
    void onUpgradeReply(const core::BundlePtr& bundle);
    void playStep();

    int mTeamPos = -1;
    int mIndex = 0;
    int mShownLevel = 0;
    bool mUping = false;
    EquipUpSteps mSteps;
    engine::Subscriptions m_subs;
    net::PendingRequest m_guard{{core::MsgID::EQUIP_UPGRATE_FINISH}, kUpgradeTimeout, "equipment upgrade"};
};

class EquipDetailPopup : public ui::PanelBase {  // the component's template name
public:
    static constexpr const char* kPath = "panels/EquipDetailPopup";

    engine::Ref<gui::UILabel> mLabelTitle, mLabelName;
    engine::Ref<engine::GameObject> mBtnPrev, mBtnNext, mBtnClose;
    engine::Ref<EquipUpgrate> mUpgrate;

    // The view a bundle's type opens: None and Infos open the upgrade view.
    static EquipPartType openedView(int type);
    // The wear position `direction` (+1 or -1) steps from `index` to: wraps between 4 and 1,
    // skips empty positions, at most four steps; `index` itself with fewer than two worn pieces.
    static int stepIndex(const module_hero::PBHeroPropsPosList* list, int index, int direction);

    void initialize(const core::BundlePtr& bundle) override;
    int teamPos() const { return mTeamPos; }
    int index() const { return mIndex; }
    EquipPartType view() const { return mView; }
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;

private:
    void step(int direction);

    int mTeamPos = -1;
    int mIndex = 1;
    EquipPartType mView = EquipPartType::Upgrade;
};

// The equipment screens' component types.
void registerEquipmentScreens();

}  // namespace features
