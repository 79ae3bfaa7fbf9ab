// The home screen's top icons: the first row (first charge, award hub, seven-day event, rank
// lists, online gift) and the second (the holiday event), laid out right to left with the
// hidden ones closing up; the slot of the timed activity icon; and the notice column (today's
// tasks, the suggested item to wear, an unclaimed stage award). The suggestions come from the
// dot engine one kind at a time; the wear button sends the wear request of the kind shown.
// Each icon opens its module through the navigation by module key.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/bundle.h"
#include "core/msg_manager.h"
#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"

namespace engine {
class GameObject;
}
namespace gui {
class UILabel;
}
namespace features::items {
class ItemCard;
}  // namespace features::items

namespace features::home {

// What the icons read of features that are not built yet; each answers "nothing to show" until
// its feature assigns it.
struct MenuIconSources {
    std::function<bool()> sevenDayOpen = [] { return false; };
    std::function<bool()> sevenDayDot = [] { return false; };
    // The award activities' red points added up.
    std::function<int()> awardRedPoints = [] { return 0; };
    // Runs the timed-activity icon checks under the root.
    std::function<void(engine::GameObject* root)> createActivityIcon = [](engine::GameObject*) {};
    // A red packet waits in the chat.
    std::function<bool()> redPacketDot = [] { return false; };
};
MenuIconSources& menuIconSources();

class MenuTopIcons : public engine::Behaviour, public core::IMsgHandler {
public:
    static constexpr int ACTIVE_FIRST_CHARGE_GIFT = 37;
    static constexpr int ACTIVE_ONLINE_AWARD = 40;
    static constexpr int kFirstChargeEffect = 6000101;
    static constexpr int kWearEffect = 20011;
    static constexpr int special_equip_enable = 60;

    engine::Ref<engine::GameObject> _levelAward, _sevenDay, _onlineGift, _firstCharge, _ranks,
        _snoman, _whatIdo, _equipNotify, _equipNotiRoot, _btnChangeEquip, _noticeItem,
        _worldBossIconRoot;
    engine::Ref<gui::UILabel> fristChargeLb, _labelWearTip;
    float ICON_POS_START_X = 570;
    float ICON_POS_OFFSET_X = -95;
    float ICON_POS_OFFSET_Y = 0;
    float SECONDICON_POS_OFFSET_Y = 0;
    float _noticeItemOffsetX = 573;
    float _noticeItemOffsetY = -175;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle) override;

    // The full set-up of MENU_TOP_INI: the rows, the icons, the notices and the equipment check.
    void initalizeData();
    void updateIconsPos();
    void updateNoticeItemsPos();
    void onClickLevelAward();
    void onFirstCharge();
    void onChangeEquip();

    int32_t mJumpTeamPos = -1;
    int32_t mPackPos = 0;
    int32_t mEquipPos = 1;
    engine::GameObject* unGetStageAwardItem() const { return _unGetStageAwardItem.get(); }
    engine::GameObject* equipEffect() const { return mEquipEffect.get(); }
    engine::GameObject* firstChargeEffect() const { return mFirstChargeEffect.get(); }
    features::items::ItemCard* itemCard() const { return mItemCard.get(); }
    const std::vector<engine::Ref<engine::GameObject>>& icons() const { return mIcons; }
    const std::vector<engine::Ref<engine::GameObject>>& secondIcons() const { return mSecondIcons; }
    const std::vector<engine::Ref<engine::GameObject>>& notices() const { return noticeItems; }

    // Whether the award popup was opened from these icons in this process; the first-charge
    // effect is not made again once it was.
    static bool& awardOpened();
    static const std::vector<int32_t>& messageIds();
    static void describe(engine::Fields& f);

private:
    void bindClicks();
    void firstChargeTextShow();
    void refreshSevenDay();
    void refreshOnlineGift();
    void refreshFirstCharge();
    void refreshAwardDot();
    void refreshTaskNotice();
    void refreshStageAward();
    void onSuggestion(int32_t msgID, const core::BundlePtr& bundle);
    void updataNoticeEquipTip();

    engine::Ref<engine::GameObject> _unGetStageAwardItem;
    std::vector<engine::Ref<engine::GameObject>> mIcons, mSecondIcons, noticeItems;
    engine::Ref<engine::GameObject> mEquipEffect, mFirstChargeEffect;
    engine::Ref<features::items::ItemCard> mItemCard;
    bool mFirstChargeOpensAward = false;
    engine::Subscriptions m_subs;
};

// The home chat icon at the bottom: hidden when it starts, its red-packet dot refreshed then and
// on CHAT_REDPACKET_DOT; its action hides the 3D menu and enters the chat.
class MenuBottomIcons : public engine::Behaviour, public core::IMsgHandler {
public:
    engine::Ref<engine::GameObject> _chatIcon;

    void start() override;
    void onDestroy() override { m_subs.reset(); }
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle) override;
    void RefreshRedPacketDot();
    void onChat();
    static void describe(engine::Fields& f);

private:
    engine::Subscriptions m_subs;
};

// One line of what the top icons show: the visible icons of both rows and the notices.
std::string describeTopIcons(const MenuTopIcons& icons);

}  // namespace features::home
