// The friend screen ("panels/friends/FriendsPopup"): the friends and the applications, each
// row with its buttons (collect or give energy, agree or refuse, the role card). Every full
// list rebuilds both lists to the reply's length; single changes edit the rows.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/mono_base.h"
#include "core/msg_id.h"
#include "engine/object.h"
#include "net/pending_request.h"
#include "protocol/module_friend.pb.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Transform;
}
namespace gui {
class UILabel;
}

namespace features::heroes {
class HeroCard;
}  // namespace features::heroes
namespace features::social {

class FriendsPopup;
class PlayerNameInfo;

// One row: a friend (type 1) or an application (type 2).
class FriendsItem : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> m_name, m_level, m_power, m_guild, m_online;
    engine::Ref<engine::GameObject> m_friendBtns, m_applyBtns, m_btnGet, m_btnGive, m_btnPalace,
        m_btnAgree, m_btnRefuse, m_btnDetail, m_cardParent, m_namePlateParent;
    // The role's face, made on the first bind.
    engine::Ref<heroes::HeroCard> mHeroCard;
    static constexpr int kCardBaseDepth = 10;
    // The role's name plate (name, month card, VIP and title), made on the first bind.
    engine::Ref<PlayerNameInfo> playerNameInfo;
    static constexpr int kPlateColliderDepth = -5, kPlateSpriteDepth = 15, kPlateVipDepth = 3;

    module_friend::PBFriend data;
    int type = 1;

    void setItem(const module_friend::PBFriend& f, int rowType);
    // The buttons of the energy status: 0 get, 1 give, 2 go to the palace, 3 none.
    void refreshItem();
    // Enters the friend's palace, or says the friend's palace is not open yet.
    void onPalace();
    int32_t roleId() const { return data.role_display().role_id(); }

    static void describe(engine::Fields& f);
};

class FriendsPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/friends/FriendsPopup";
    static constexpr float ITEM_OFFSET_X = -149;
    static constexpr float ITEM_SPACE = -174;
    enum class FTabIndex { Friend = 0, FriendApplication = 1, Black = 2, Invite = 3, None = 4 };

    engine::Ref<FriendsItem> m_itemTemplate;
    engine::Ref<engine::Transform> m_friendRoot, m_applyRoot;
    engine::Ref<engine::GameObject> m_friendList, m_applyList, m_tabFriend, m_tabApply, m_tabBlack,
        m_btnClose, m_btnAdd, m_notice, m_tabInvite, m_invitePage, m_btnRecommend;
    engine::Ref<gui::UILabel> m_count, m_noticeLabel;

    std::vector<engine::Ref<FriendsItem>> mFriendItems, mApplicationItems;
    int friendNum = 0;
    FTabIndex mTabIndex = FTabIndex::Friend;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void SetTabIndex(FTabIndex index);
    void onGet(FriendsItem& row);
    void onGive(FriendsItem& row);
    void onDetail(FriendsItem& row);
    void onAgree(FriendsItem& row);
    void onRefuse(FriendsItem& row);

    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;

private:
    void setList(const google::protobuf::RepeatedPtrField<module_friend::PBFriend>& list, int type);
    FriendsItem* add(const module_friend::PBFriend& f, int type);
    void removeRow(std::vector<engine::Ref<FriendsItem>>& rows, int32_t roleId);
    FriendsItem* find(int32_t roleId);
    void RefreshFriendList(int32_t roleId, int32_t status);
    void close();

    net::PendingRequest m_energy{{core::MsgID::FRIEND_GET, core::MsgID::FRIEND_GIVE}, 10, "friend energy"};
};

}  // namespace features::social
