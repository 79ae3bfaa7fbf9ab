// The detail popup's upgrade view `EquipUpgrate`: the piece's level against its cap, its
// attributes now and at the next level, the silver price and the slot's resonance progress; one
// level or automatic upgrading, and the steps of the reply played one by one with their badge.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/bundle.h"
#include "core/msg_id.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "net/pending_request.h"
#include "protocol/module_hero.pb.h"
#include "features/equipment/equip_base.h"

namespace gui {
class UILabel;
class UISprite;
}  // namespace gui
namespace ui {
class ExperienceBar;
class UISprites;
}  // namespace ui

namespace features::equipment {

// The critical steps of upgrade replies: each reply appends its crit list, one entry per level
// step the server made (the extra levels of that step, 0 for none); step i raises the level by
// 1 + c and shows the badge with c. Steps dropped by leaving the view leave their entries, so
// the index of the step being finished is counted from the end of the list.
class EquipUpSteps {
public:
    void append(const std::vector<int>& crits);
    int upCount() const { return mUpCount; }
    // The crit of the step that finishes now; none when the steps were dropped.
    std::optional<int> current() const;
    // Counts one step as played; at the last one the list is cleared.
    void done();
    // Drops the steps still to play.
    void stop() { mUpCount = 0; }
    const std::vector<int>& crits() const { return mCrits; }

private:
    std::vector<int> mCrits;
    int mUpCount = 0;
};

struct EquipPriceView {
    std::string price;  // "-" without a price row
    bool glow = false;
};

// The badge of an upgrade step: the critical mark (only for extra levels), the level-up mark
// and the multiplier "bao_" + (count + 1); it grows in, and resets a moment later.
class EquipUpEffectBo : public core::MonoBase {  // the component's template name
public:
    static constexpr double kGrowSeconds = 0.2;
    static constexpr double kStaySeconds = 0.8;

    engine::Ref<engine::GameObject> mBao, mUp;
    engine::Ref<ui::UISprites> mCount;

    void setEffectBao(int count);
    // Hides both marks and shrinks the badge to nothing.
    void reSet();

    void start() override;
    static void describe(engine::Fields& f);

private:
    int m_resetCall = 0;
};

// A comparison row (title, start value, a plus sign or an arrow, end value), driven only
// through its properties; the labels are laid out side by side from their printed widths.
class EquipProBar : public core::MonoBase {  // the component's template name
public:
    enum class JoinType : int { Plus = 0, Arrow = 1 };
    static constexpr double kLayoutDelay = 0.05;
    // The default colours, used while no quality colour is set.
    static constexpr const char* kTitleColor = "[fffc00]";
    static constexpr const char* kPlusColor = "[00ff0c]";

    JoinType mJoinType = JoinType::Plus;
    engine::Ref<gui::UILabel> mTitle, mStart, mEnd, mPlus;
    engine::Ref<gui::UISprite> mArrow;

    const std::string& Title() const { return m_title; }
    void setTitle(const std::string& title);
    const std::string& sNumber() const { return m_sNumber; }
    void setSNumber(const std::string& number);
    const std::string& eNumber() const { return m_eNumber; }
    void setENumber(const std::string& number);
    bool Active() const { return m_active; }
    void setActive(bool active);
    int sColor() const { return m_sColor; }
    // A quality colour of at least 1 colours the row; below 0 the default colours return.
    void setSColor(int color);
    // Title and start value together, the start value always in the row's colour.
    void setStart(const std::string& title, const std::string& number);
    // Places start, joiner and end after the title.
    void setProperityBar();

    static void describe(engine::Fields& f);

private:
    void drawTitle();
    void drawStart(bool inRowColor);
    void drawEnd();
    void layoutSoon();

    std::string m_title, m_sNumber, m_eNumber;
    bool m_active = true;
    int m_sColor = -1;
    engine::Color mColor = engine::Color::white();
};

class EquipUpgrate : public EquipBase {  // the component's template name
public:
    static constexpr double kUpgradeTimeout = 10.0;
    static constexpr double kStepSeconds = 0.8;
    static constexpr double kSoundDelay = 0.2;
    static constexpr const char* kUpgradeSound = "audio/sound/zb_qianghua";

    engine::Ref<engine::GameObject> mBtnUpgrade, mBtnAuto, mBtnChange;
    engine::Ref<ui::UISprites> mSpriteStar;
    engine::Ref<EquipUpEffectBo> mEffectUpBoo;
    // The upgrade effect's parent and its template; one copy runs per step.
    engine::Ref<engine::GameObject> mTransRoot, mEffectUpItem;
    engine::Ref<gui::UILabel> mLabelLevel1, mLabelFirst1, mLabelFirstValue1, mLabelSecond1, mLabelSecondValue1;
    engine::Ref<gui::UILabel> mLabelLevel2, mLabelFirst2, mLabelFirstValue2, mLabelSecond2, mLabelSecondValue2;
    engine::Ref<gui::UILabel> mLabelCostCoin, mLabelDescrip, mLabelResonate;
    engine::Ref<engine::GameObject> mEffectBtn1, mEffectBtn2;
    engine::Ref<ui::ExperienceBar> mResonateBar;
    // The first attribute now against the next level.
    engine::Ref<EquipProBar> mProBar;

    engine::GameObject* runningEffect() const { return mUpgrateEffect1.get(); }

    // The price label and the glow of the two upgrade buttons: a missing cost row shows "-"
    // and no glow; the glow needs silver of at least the price and a level below the player's.
    static EquipPriceView priceView(int cost, std::int64_t silver, int level, int playerLevel);

    void RefreshInfos(int teamPos, int index, const items::GridPtr& props) override;
    // Drops the running effect and the steps still to play, then lets the popup switch.
    void onChangeTab(mEquipSelectCallBack callBack) override;
    void onClickUp(int type);
    void onClickChange();
    // Set from an upgrade reply until its last step has played; no request is sent meanwhile.
    bool Uping() const { return mUping; }
    const net::PendingRequest& guard() const { return m_guard; }
    int currentLevel() const { return mCurrentLevel; }
    int minLevel() const { return mMinLevel; }
    const EquipUpSteps& steps() const { return mSteps; }

    void start() override;
    void onDisable() override;
    static void describe(engine::Fields& f);

private:
    void dropEffect();
    void InitEquipInfo();
    // Level label 1 and the attribute lines now, then the next level; false without an
    // equipment record.
    bool fillCurrent();
    void fillNextLevel();
    void onCheckResonateInfo();
    void onUpgradeReply(const core::BundlePtr& bundle);
    void startStep();
    void finishStep();

    int mEquipId = -1;
    int mCurrentLevel = -1;
    int mEquipIndex = -1;
    int mJlLevel = 0;
    int maxLevel = 1;
    int mMinLevel = 0;
    items::GridPtr mProps;
    bool mUping = false;
    EquipUpSteps mSteps;
    engine::Ref<engine::GameObject> mUpgrateEffect1;
    engine::Subscriptions m_subs;
    net::PendingRequest m_guard{{core::MsgID::EQUIP_UPGRATE_FINISH}, kUpgradeTimeout, "equipment upgrade"};
};

// The equipment screens' component types.
void registerEquipmentScreens();

}  // namespace features::equipment
