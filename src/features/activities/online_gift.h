// The online gift: gifts the server unlocks after a number of seconds online. The activity
// cell 40 gives the moment the next one unlocks; the home icon counts down to it, the popup
// ("panels/OnLineGiftPanel") lists the gifts of the last reply and claims one. Nothing is
// cached between popups: the icon asks the server each time.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "net/pending_request.h"
#include "core/msg_id.h"
#include "protocol/module_active.pb.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
}  // namespace gui
namespace ui {
class ScrollFrame;
}

namespace features::activities {

struct OnlineGiftRules {
    static constexpr int32_t ACTIVE_ONLINE_AWARD = 40;
    // Seconds until the next gift unlocks (the cell's first parameter, Unix seconds, against
    // server time, rounded); 0 without the cell or its parameter; negative once unlocked.
    static int32_t getCDTime();
    // Claimable (1) first, then not yet unlocked (0), then the rest; by id within each.
    static void SortDataByObtained(std::vector<module_active::PBOnlineAward>& list);
};

// The countdown on the home screen's online-gift icon.
class OnLineGiftIcon : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> notify;
    engine::Ref<gui::UILabel> labelTime;

    void start() override;
    void refreshIcon();
    static void describe(engine::Fields& f);

private:
    void startCountDown();
    engine::Subscriptions m_subs;
};

// One gift's row.
class OnLineGiftItem : public engine::Behaviour {
public:
    engine::Ref<gui::UIButton> btGet;
    engine::Ref<engine::GameObject> spriteHaveGet;
    engine::Ref<gui::UILabel> labelTime;
    engine::Ref<engine::GameObject> ItemTemplate;
    engine::Ref<engine::GameObject> ItemRoot;
    int32_t ItemId = 0;

    // The unlock time in minutes.
    void setIndex(int32_t minutes);
    int32_t Index() const { return m_index; }
    // 0 not yet (claim disabled), 1 claimable, 2 claimed; other values change nothing.
    void setStatus(int32_t status);
    int32_t status() const { return m_status; }
    void CreatDropItem(const module_drop::PBDropList& drop);
    // The claim runs through the popup's guard.
    std::function<void(int32_t awardId)> onGet;
    void OnGetClick();
    static void describe(engine::Fields& f);

private:
    int32_t m_index = 0;
    int32_t m_status = -1;
    engine::Subscriptions m_subs;
};

class OnLineGiftPopup : public ui::PanelBase {
public:
    // The screen's path (the class is the popup, the template keeps the older name).
    static constexpr const char* kPath = "panels/OnLineGiftPanel";
    static constexpr float kRowStride = -140;

    void start() override;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    const std::vector<engine::Ref<OnLineGiftItem>>& rows() const { return mOnlineGiftItemList; }
    void claim(int32_t awardId);
    bool claimPending() const { return m_claimGuard.pending(); }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void startCountDown();
    void CreatItemList(std::vector<module_active::PBOnlineAward> list);
    void clearRows();
    void close();

    engine::Ref<gui::UILabel> labelTime;
    engine::Ref<gui::UILabel> mInfo;
    engine::Ref<engine::GameObject> mOnlineItem;
    engine::Ref<engine::GameObject> mTransform;
    engine::Ref<ui::ScrollFrame> mScrollFrame;
    std::shared_ptr<const module_active::PBMsgOnlineAwardInfoRes> mRes;
    std::vector<engine::Ref<OnLineGiftItem>> mOnlineGiftItemList;
    net::PendingRequest m_claimGuard{{core::MsgID::ONLINE_GIFT_OBTAIN}, 10, "online gift claim"};
};

// The gift-detail popup: a scroll frame that closes itself.
class HappyRollAwardDetilPopup : public ui::PanelBase {
public:
    void start() override;
    bool onBackKey() override;

private:
    engine::Ref<ui::ScrollFrame> mScrollFrame;
};

namespace active_request {
// Request 11275: claim the gift.
bool TakeOnlineGift(int32_t awardId);
}  // namespace active_request

// Registers 11274 and 11276.
void installOnlineGiftHandlers();
void registerOnlineGiftComponents();

}  // namespace features::activities
