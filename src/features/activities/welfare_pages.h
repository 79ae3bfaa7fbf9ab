// The welfare gifts' pages of the award hub: the sign-in grid (days as item cards, the VIP
// badge, one shared glow on the claimable days, the gain popup of the day just signed), the
// new-player gift's open login days and the time-limited gift's open days. Every claim goes
// through the page's request guard.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/msg_id.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "features/activities/award_popup.h"
#include "features/items/item_controls.h"
#include "net/pending_request.h"
#include "protocol/module_active.pb.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UIButton;
class UILabel;
class UIPanel;
class UISprite;
class UITexture;
}  // namespace gui

namespace features::activities {

// One sign-in day on the grid.
class SignInGiftItem : public items::ItemCtrlBase {
public:
    engine::Ref<engine::GameObject> take;
    engine::Ref<engine::GameObject> wndVip;
    engine::Ref<gui::UILabel> labelVip;
    engine::Ref<engine::GameObject> spriteMask;
    engine::Ref<gui::UIWidget> spriteBackground;
    engine::Ref<engine::GameObject> effectCanTake;
    int index = 0;
    // The claim colour (the template may replace it) and the name's colour.
    engine::Color takeColor{1, 0, 1, 1};
    engine::Color textColor{140.f / 255, 15.f / 255, 12.f / 255, 1};
    std::function<void(SignInGiftItem&)> ClickCallback;

    uint32_t takeType() const { return m_takeType; }
    // The day's look: mask, claimed mark, background and the shared glow on a claimable day.
    void setTakeType(uint32_t value);
    // The VIP badge: hidden for no level or no multiple, and whenever the VIP feature is off.
    void setVipPower(uint32_t vip, uint32_t bei);
    void onClick() override;
    static void describe(engine::Fields& f);

private:
    uint32_t m_takeType = 1;
};

class SignInGiftPopup : public AwardTemplateBase {
public:
    static constexpr const char* kEmbellish = "textures/award/icon_kflb.png";
    static constexpr const char* kGlow = "effects/UI/UI_xuankuang_fang";
    static constexpr float kCell = 148;
    static constexpr int kColumns = 4;
    static constexpr int kFirstRows = 3;

    engine::Ref<engine::GameObject> perfabItem;
    engine::Ref<engine::GameObject> itemParent;
    engine::Ref<engine::GameObject> listOject;
    engine::Ref<gui::UILabel> labelTitle;
    engine::Ref<gui::UIPanel> contentPanel;
    engine::Ref<gui::UIPanel> uiPanel;
    engine::Ref<gui::UITexture> embellish;

    void setData(const AwardPopup::AwardClass& info) override;
    void setPanelDepth(int mainDepth) override;
    void start() override;
    void onDestroy() override;
    const std::vector<engine::Ref<SignInGiftItem>>& items() const { return comItemArray; }
    bool initialized() const { return isInit; }
    engine::GameObject* glow() const { return effectCanTake.get(); }
    // The grid position of day position i.
    static engine::Vec3 cellPosition(int i);
    void OnItemClick(SignInGiftItem& item);
    static void describe(engine::Fields& f);

private:
    engine::Routine CreateItemList();
    void drawDay(SignInGiftItem& item, const module_active::PBMsgSigninAward& day);
    void refreshData();
    void SetSignInTime(int count);
    void showPickup(int curIndex);
    void onEmbellish(std::shared_ptr<engine::Texture2D> texture);

    engine::Ref<engine::GameObject> effectCanTake;
    std::vector<engine::Ref<SignInGiftItem>> comItemArray;
    std::shared_ptr<engine::Texture2D> mEmbellish;
    bool isInit = false;
    bool mBuilding = false;
    net::PendingRequest m_claimGuard{{core::MsgID::SIGN_IN_GIFT_REFRESH}, 10, "sign-in claim"};
};

// A row of the new-player or the time-limited page: a day label, item cards at a step of 110
// (reused while type, id and count stay), the claim button and the claimed mark.
class GiftDayRow : public core::MonoBase {
public:
    static constexpr float kItemStep = 110;
    static constexpr float kItemScale = 0.88f;
    engine::Ref<gui::UIButton> btGet;
    engine::Ref<engine::GameObject> spriteHaveGet;
    engine::Ref<gui::UILabel> labelDay;
    engine::Ref<engine::GameObject> itemTemplate;
    std::function<void(GiftDayRow&)> onGet;
    int32_t Index() const { return m_index; }
    // The day number and its label (left as it was for a day the words do not reach).
    void setIndex(int32_t index);
    // Shows the claim button (enabled when claimable) or the claimed mark.
    void showStatus(bool claimed, bool claimable);
    void AddItem(int index, int itemId, int itemNum, int type);
    const std::vector<engine::Ref<items::ItemCtrlBase>>& itemComList() const { return m_items; }
    static void describe(engine::Fields& f);

private:
    int32_t m_index = 0;
    std::vector<engine::Ref<items::ItemCtrlBase>> m_items;
    engine::Subscriptions m_clicks;
};

class NewHandGiftPopup : public AwardTemplateBase {
public:
    static constexpr float itemHight = -200;
    static constexpr const char* kTitleTexture = "textures/chargebg/pattern_sxn1.png";
    static constexpr const char* kSelectPopup = "panels/partner/AwardSelectPopup";
    engine::Ref<engine::GameObject> perfabItem;
    engine::Ref<gui::UIPanel> panel;
    engine::Ref<gui::UIPanel> contentPanel;

    void setData(const AwardPopup::AwardClass& info) override;
    void setPanelDepth(int mainDepth) override;
    void start() override;
    const std::vector<engine::Ref<GiftDayRow>>& rows() const { return comItemArray; }
    void OnGetClick(GiftDayRow& row);
    static void describe(engine::Fields& f);

private:
    void CreateItemList(const std::vector<module_active::PBLoginAward2Client>& days);
    void onGift(const core::BundlePtr& bundle);
    std::vector<engine::Ref<GiftDayRow>> comItemArray;
    std::vector<module_active::PBLoginAward2Client> mRows;
    net::PendingRequest m_claimGuard{{core::MsgID::NEW_HAND_GIFT_REFRESH}, 10, "new-player claim"};
};

class TimeLimitGiftPopup : public AwardTemplateBase {
public:
    static constexpr float itemHight = -200;
    engine::Ref<engine::GameObject> perfabItem;
    engine::Ref<gui::UIPanel> panel;
    engine::Ref<gui::UIPanel> contentPanel;
    engine::Ref<gui::UILabel> startTime;
    engine::Ref<gui::UILabel> endTime;

    void setData(const AwardPopup::AwardClass& info) override;
    void setPanelDepth(int mainDepth) override;
    void start() override;
    const std::vector<engine::Ref<GiftDayRow>>& rows() const { return comItemArray; }
    // The end label shows the event's last second.
    static std::string endLabel(int32_t end);
    static void describe(engine::Fields& f);

private:
    void refreshData();
    std::vector<engine::Ref<GiftDayRow>> comItemArray;
    net::PendingRequest m_claimGuard{{core::MsgID::TIME_LIMIT_GIFT_REFRESH}, 10, "time-limited claim"};
};

void registerWelfarePages();

}  // namespace features::activities
