// The recommended-friends screen ("panels/friends/RecommendFriendPopup"): asks the server for
// suggested players and offers an add button on each. Rows are reused for each new list;
// an added player's row is hidden when the server confirms the application.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/object.h"
#include "features/social/friends_popup.h"
#include "protocol/module_friend.pb.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Transform;
}

namespace features::social {

// One suggestion: the friend row with an add button; `del` is 1 while it shows a player.
class FriendRecommeItem : public FriendsItem {
public:
    engine::Ref<engine::GameObject> m_btnAdd;
    int del = 0;

    void setRecommend(const module_friend::PBFriend& f);
    void addFriend();
    // The role card, always as a non-friend unless the player is on the friend list.
    void showDetial();
    static void describe(engine::Fields& f);
};

class RecommendFriendPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/friends/RecommendFriendPopup";
    static constexpr float ITEM_OFFSET_X = -149;
    static constexpr float ITEM_SPACE = -150;

    engine::Ref<FriendRecommeItem> m_itemTemplate;
    engine::Ref<engine::Transform> m_root;
    engine::Ref<engine::GameObject> m_btnRefresh, m_btnClose;
    std::vector<engine::Ref<FriendRecommeItem>> mRecommeFriends;

    void SetContent(const module_friend::PBMsgS2CRefreshListRes& res);
    FriendRecommeItem* creat();
    void del(int32_t roleId);
    void Refresh();
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;

private:
    void SetPos();
};

}  // namespace features::social
