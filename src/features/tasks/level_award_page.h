// The level awards' page of the award hub: the open level tasks of the level-award activity,
// lowest level first and at most seven, each a row with its requirement, up to three reward
// cards and a claim button behind the page's request guard; a claimed row leaves at the next
// task refresh and the next open award takes its place. Also the reward card and the screen-fit
// behaviour other award pages use.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/msg_id.h"
#include "engine/math.h"
#include "engine/object.h"
#include "features/activities/award_popup.h"
#include "net/pending_request.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_task.pb.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UIButton;
class UILabel;
class UIPanel;
class UITexture;
class UIWidget;
}  // namespace gui

namespace features::tasks {

// The rows the page starts with: open tasks by level, at most seven.
std::vector<module_task::PBTaskInfo> levelAwardRows(std::vector<module_task::PBTaskInfo> tasks);

class AwardTemplateListItemCard : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> _itemName;
    engine::Ref<engine::GameObject> _cardRoot;
    engine::Ref<engine::GameObject> _dragPanel;
    engine::Ref<gui::UILabel> _count;
    int itemId = 0;
    // A tap on the card (the award's preview).
    std::function<void()> onClicked;

    void setCard(int id, int infoId, int type, int num);
    // The count text: forever or days for a fashion, a multiplier for anything else.
    static std::string countText(int type, int num);
    void onDrag(engine::Vec2 delta) override;
    void onPress(bool pressed) override;
    void onClick() override;
    static void describe(engine::Fields& f);
};

class AwardTemplateListItem : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> _requirement;
    engine::Ref<engine::GameObject> _itemRoot0, _itemRoot1, _itemRoot2;
    engine::Ref<engine::GameObject> _isFinish;
    engine::Ref<gui::UIButton> _btnOk;
    engine::Ref<engine::GameObject> _item;
    engine::Ref<gui::UIWidget> _btnBackground;
    int32_t awardItemId = 0;
    std::function<void(AwardTemplateListItem&)> onClickOk;
    // A tap on one of the row's award cards.
    std::function<void(AwardTemplateListItem&)> onClickCard;

    int32_t statu() const { return m_statu; }
    void setStatu(int32_t statu);
    void setAwardIds(const module_drop::PBDropList& awards);
    const module_drop::PBDropList& awards() const { return m_awards; }
    void setRequirement(const std::string& text);
    const std::string& requirement() const { return m_requirement; }
    void getAward();
    void start() override;
    static void describe(engine::Fields& f);

private:
    int32_t m_statu = -1;
    module_drop::PBDropList m_awards;
    std::string m_requirement;
    engine::Subscriptions m_clicks;
};

class AwardTemplateLevel : public activities::AwardTemplateBase {
public:
    static constexpr const char* kEmbellish = "textures/award/icon_kflb.png";
    static constexpr float kRowStep = 200;
    engine::Ref<gui::UITexture> _embellish;
    engine::Ref<engine::GameObject> _itemRoot;
    engine::Ref<engine::GameObject> _awardItem;
    engine::Ref<gui::UIPanel> _Panel;
    engine::Ref<gui::UIPanel> _contentPanel;

    void setData(const activities::AwardPopup::AwardClass& info) override;
    void setPanelDepth(int mainDepth) override;
    void onDestroy() override;
    const std::vector<engine::Ref<AwardTemplateListItem>>& rows() const { return perGo; }
    bool claimPending() const { return m_claimGuard.pending(); }
    void onGetAward(AwardTemplateListItem& row);
    // The row's awards in the gift preview ("panels/CheckGiftPopup"): claimable, claimed or not
    // yet as the row stands; its OK claims through the row's claim.
    void onPreview(AwardTemplateListItem& row);
    static void describe(engine::Fields& f);

private:
    void createItem(const module_task::PBTaskInfo& task);
    void calcPosition();
    void onTaskRefresh();
    std::vector<engine::Ref<AwardTemplateListItem>> perGo;
    std::string mAwardRequirement;
    std::shared_ptr<engine::Texture2D> mEmbellish;
    // Open again at the task refresh the claim brings, or at any refusal.
    net::PendingRequest m_claimGuard{{core::MsgID::TASK_LIST_REFRESH}, 10, "level award claim"};
};

// Fits a page's clipped list to the screen height between its 960 and 1136 designs.
class AwardTemplateFixPanelClippingSize : public core::MonoBase {
public:
    engine::Ref<engine::GameObject> _background, _itemRoot, _embellish;
    engine::Ref<gui::UIPanel> _panel;
    engine::Vec2 _clipping960, _clipping1136;
    engine::Vec2 _embellishPosY, _backgroundPosY, _itemRootPosY;
    float factor = 0;

    // (height - 960) / 176, unclamped.
    static float fitFactor(float screenHeight) { return (screenHeight - 960.f) / 176.f; }
    // The value between the 960 end (x) and the 1136 end (y), the factor held to 0..1.
    static float lerp(engine::Vec2 ends, float factor);
    float FixPanelClipping();
    static void describe(engine::Fields& f);
};

void registerLevelAwardComponents();

}  // namespace features::tasks
