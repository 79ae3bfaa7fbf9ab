// The award hub's consume event page ("panels/award/AwardTemplateConsumeActive"): the goals of
// one event, claimable ones first, then those in progress, then the claimed ones, each with its
// counter, its rewards, a claim button and a go-to button that leads to the feature that
// advances it. The page takes only the messages of its own event.
#pragma once

#include <map>
#include <vector>

#include "core/msg_id.h"
#include "engine/object.h"
#include "features/activities/award_popup.h"
#include "features/events/award_consume_active_config.h"
#include "net/pending_request.h"

namespace gui {
class UILabel;
class UIPanel;
}
namespace ui {
class UITextureSpecify;
}  // namespace gui
namespace module_active_yy {
class PBXiaohaoGoalInfo;
}

namespace features::events {

class AwardTemplateConsumeActiveItem : public core::MonoBase {
public:
    using OnChargeClick = std::function<void(AwardTemplateConsumeActiveItem&)>;
    engine::Ref<engine::GameObject> _itemRoot, _item, _btnGet, _btnGoto, _already;
    engine::Ref<gui::UILabel> _title1, _amount, _labelGoto, _labelGet;

    void start() override;
    void SetData(int awardId, const AwardConsumeActiveConfig::AwardConsumeActiveConfigData& data,
                 const module_active_yy::PBXiaohaoGoalInfo& info, OnChargeClick onGet);
    void Refresh(int status);
    int ItemId() const { return mItemId; }
    int GoalType() const { return mGoalType; }
    int Status() const { return mStatus; }
    void mOnGoto();
    const std::vector<engine::Ref<engine::GameObject>>& rewards() const { return mItems; }
    static void describe(engine::Fields& f);

private:
    int mItemId = 0, mGoalType = 0, mStatus = -1;
    OnChargeClick mOnGet;
    std::vector<engine::Ref<engine::GameObject>> mItems;
    engine::Subscriptions m_subs;
};

// Where a goal's go-to button leads, by goal type; every route closes the hub after it.
enum class ConsumeGoto { None, Plunder, Arena, EliteStages, StoryStages, ShopNormalDraw, ShopHardDraw, ShopNormal, LuckyCat, Palace };
ConsumeGoto consumeGoto(int goalType);

class AwardTemplateConsumeActive : public activities::AwardTemplateBase {
public:
    static constexpr const char* kPath = "panels/award/AwardTemplateConsumeActive";
    static constexpr float kRowStep = 150;

    engine::Ref<gui::UILabel> _talk, _activeTime, _endTime, explainBtnLabel;
    engine::Ref<ui::UITextureSpecify> _role;
    engine::Ref<engine::GameObject> _contentRoot, consumeActiveItem, explainBtn;
    engine::Ref<gui::UIPanel> _panel, _contentPanel2;

    void setData(const activities::AwardPopup::AwardClass& info) override;
    void start() override;
    void setPanelDepth(int mainDepth) override;
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle);
    void OnGet(AwardTemplateConsumeActiveItem& row);
    void OnExplain();

    int awardId() const { return mAwardId; }
    const std::vector<engine::Ref<AwardTemplateConsumeActiveItem>>& itemList() const { return mItemList; }
    AwardTemplateConsumeActiveItem* row(int goalId) const;
    static void describe(engine::Fields& f);

private:
    void CreateItem(const module_active_yy::PBXiaohaoGoalInfo& goal, int index);
    void placeRows();

    int mAwardId = 0;
    bool mHasConf = false;
    AwardConsumeActiveConfig::AwardConsumeActiveConfigData confData;
    std::map<int, engine::Ref<AwardTemplateConsumeActiveItem>> dic;
    std::vector<engine::Ref<AwardTemplateConsumeActiveItem>> mItemList;
    bool mBuilt = false;
    net::PendingRequest mClaim{{core::MsgID::CONSUME_ACTIVE_GET}, 8, "consume claim"};
};

void registerConsumePage();

}  // namespace features::events
