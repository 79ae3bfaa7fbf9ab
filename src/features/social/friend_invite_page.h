// The invite page of the friend screen (the player's invite code, its expiry, the redeem dialog
// and the share button), the redeem dialog "panels/friends/FriendInviteAcceptPopup" and the award
// page listing the awards by the number of players invited.
#pragma once

#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Transform;
}
namespace gui {
class UIButton;
class UIInput;
class UILabel;
}  // namespace gui
namespace db_configs {
class friend_invite_config;
}

namespace features::items {
class ItemCtrlBase;
}  // namespace features::items
namespace features::social {

class FriendInviteHelper;
class FriendInviteAwardPage;

class FriendGeneralize : public core::MonoBase {
public:
    // The player's current code and how many players used it: kept between openings of the
    // page (the share button reads the code) and reset each time the page starts.
    static std::string mInviteKey;
    static int activeNum;
    static void resetShared();
    static std::string storedKeyName(std::int64_t roleId) { return "InviteKey_" + std::to_string(roleId); }
    static std::string storedEndTimeName(std::int64_t roleId) {
        return "InviteKeyEndTime_" + std::to_string(roleId);
    }

    engine::Ref<gui::UILabel> m_codeLabel, m_endTimeLabel;
    engine::Ref<engine::GameObject> m_invitePart, m_awardPart, m_tabInvite, m_tabAward,
        m_btnExplain, m_btnGenerate, m_btnUse, m_shareRoot;
    engine::Ref<FriendInviteAwardPage> m_awardPage;

    void onChangeTab(int index);
    void onExplain();
    void onGenerate();
    void onUse();
    FriendInviteHelper* helper();

    void start() override;
    static void describe(engine::Fields& f);
};

class FriendInviteAcceptPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/friends/FriendInviteAcceptPopup";

    engine::Ref<gui::UIInput> m_input;
    engine::Ref<gui::UIButton> m_btnAccept;
    engine::Ref<engine::GameObject> m_btnClose;
    engine::Ref<gui::UILabel> m_title;

    void onUpdate();
    // Sends the typed code; false when nothing was sent.
    bool onUse();
    void OnClickClose();
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
};

class FriendInviteAwardItem : public core::MonoBase {
public:
    engine::Ref<items::ItemCtrlBase> m_card;
    engine::Ref<gui::UILabel> m_itemName, m_content, m_count;
    engine::Ref<engine::GameObject> m_reached;
    int ItemId = 0;
    int TaskNum = 0;

    void setCard(const db_configs::friend_invite_config* data);
    // The count and the reached mark for the players invited so far.
    void showProgress();
    static void describe(engine::Fields& f);
};

class FriendInviteAwardPage : public core::MonoBase {
public:
    engine::Ref<FriendInviteAwardItem> m_itemTemplate;
    engine::Ref<engine::Transform> m_itemRoot;
    std::vector<engine::Ref<FriendInviteAwardItem>> mItems;

    void CreateItemList(const std::vector<const db_configs::friend_invite_config*>& list);
    // Redraws every row's progress (the amount answer arrived).
    void refreshProgress();
    void start() override;
    static void describe(engine::Fields& f);
};

}  // namespace features::social
