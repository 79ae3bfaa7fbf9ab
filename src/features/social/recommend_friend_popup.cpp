/*
 * Asks for suggested players, shows them in a pool of rows and hides a row once its player has
 * been added. Replies arrive as messages carrying the record under "res": a new list goes through
 * SetContent, an add reply through del, and both end in Refresh, which sorts the rows and places
 * them again. Rows are never removed for being unused; their `del` flag of 0 marks them as spare
 * until a later list fills them.
 */
#include "features/social/recommend_friend_popup.h"

#include <algorithm>

#include "assets/audio_manager.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/social/friend_handlers.h"
#include "features/social/friend_requests.h"
#include "features/social/role_card.h"
#include "gui/event_listener.h"
#include "protocol/module_chat.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/button_base.h"

namespace features::social {

namespace mf = module_friend;

// ---- FriendRecommeItem ----

void FriendRecommeItem::setRecommend(const mf::PBFriend& f) {
    // Fill and flag go together: `del` set to 1 makes the row count as shown for the sorting and
    // for the popup's del.
    setItem(f, 3);
    del = 1;
}

void FriendRecommeItem::addFriend() { FriendRequests::AddFriendReq(roleId()); }

// Builds the card's record from the row's own data instead of asking the server. The guild id and
// level are set to 0, and only the guild name is carried over.
void FriendRecommeItem::showDetial() {
    auto card = std::make_shared<module_chat::PBMsgChatRoleInfoRes>();
    card->set_guild_id(0);
    card->set_guild_level(0);
    card->set_guild_name(data.guild_name());
    *card->mutable_role_display() = data.role_display();
    // A suggestion is not on the friend list, so the card offers adding, never a fight.
    card->set_is_friend(false);
    openRoleCard(card);
}

void FriendRecommeItem::describe(engine::Fields& f) {
    FriendsItem::describe(f);
    f.ref("m_btnAdd", &FriendRecommeItem::m_btnAdd);
}

// ---- RecommendFriendPopup ----

void RecommendFriendPopup::bindEvents() {
    using M = core::MsgID;
    onClick(m_btnRefresh.get(), [] { FriendRequests::RefreshListReq(); });
    onClick(m_btnClose.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
    if (m_btnClose) ui::ButtonBase::Creat(m_btnClose.get(), "recommendfriend_btnclose");
    subscribe(M::FRIEND_REFRESH_ROCOMME, [this](int32_t, const core::BundlePtr& b) {
        // A message without a record leaves the present list alone.
        if (!b || !b->contains("res")) return;
        if (auto res = b->getValue<std::shared_ptr<const mf::PBMsgS2CRefreshListRes>>("res")) SetContent(*res);
    });
    // The record is optional here: with it the added player's row is hidden first, and the rows
    // are sorted and placed again in either case.
    subscribe(M::FRIEND_ONADD_REFRESH, [this](int32_t, const core::BundlePtr& b) {
        if (b && b->contains("res"))
            if (auto res = b->getValue<std::shared_ptr<const mf::PBMsgS2CAddPeopleRes>>("res")) del(res->role_id());
        Refresh();
    });
    // The template is only a source for copies, so it stays hidden; creat switches each copy on.
    if (m_itemTemplate) m_itemTemplate->gameObject()->setActive(false);
    // Sent after the subscriptions above, so the handler is in place when the first list arrives.
    FriendRequests::RefreshListReq();
}

// Copies the template into one more row, wires its buttons and adds it to the pool. Returns null
// when the template, the root or the row component is missing, which also ends the loop in
// SetContent.
FriendRecommeItem* RecommendFriendPopup::creat() {
    if (!m_itemTemplate || !m_root) return nullptr;
    engine::GameObject* copy = engine::instantiate(*m_itemTemplate->gameObject(), m_root->gameObject());
    copy->transform().setLocalPosition({0, 0, 0});
    copy->transform().setLocalScale({1, 1, 1});
    copy->setActive(true);
    auto* row = copy->getComponent<FriendRecommeItem>();
    if (!row) return nullptr;
    engine::Ref<FriendRecommeItem> ref(row);
    // The buttons are wired once per row, not per player: addFriend and showDetial read the row's
    // data at the click, so they follow each refill. The captured reference is tested because the
    // row may be gone by then.
    onClick(row->m_btnAdd.get(), [ref] {
        if (!ref) return;
        if (auto* audio = assets::AudioManager::Instance()) audio->PlayAudio(8086);
        ref->addFriend();
    });
    onClick(row->m_btnDetail.get(), [ref] {
        if (ref) ref->showDetial();
    });
    mRecommeFriends.push_back(ref);
    return row;
}

void RecommendFriendPopup::SetContent(const mf::PBMsgS2CRefreshListRes& res) {
    const std::size_t n = static_cast<std::size_t>(res.friend_info_size());
    // Grows the pool only by what is missing: with 3 rows and 5 players, two are made. A failed
    // creat stops the loop, which would otherwise never end.
    while (mRecommeFriends.size() < n && creat()) {
    }
    for (std::size_t k = 0; k < mRecommeFriends.size(); ++k) {
        FriendRecommeItem* row = mRecommeFriends[k].get();
        if (!row) continue;
        if (k < n) {
            row->setRecommend(res.friend_info(static_cast<int>(k)));
            row->gameObject()->setActive(true);
        } else {
            // Spare rows are hidden and kept: with 5 rows and 2 players, the last three end up
            // here with `del` at 0.
            row->gameObject()->setActive(false);
            row->del = 0;
        }
    }
    Refresh();
}

void RecommendFriendPopup::del(int32_t roleId) {
    for (auto& ref : mRecommeFriends) {
        // The flag is tested because a spare row still holds its last player's data and could
        // match by role id.
        if (ref && ref->del == 1 && ref->roleId() == roleId) {
            ref->gameObject()->setActive(false);
            ref->del = 0;
        }
    }
}

void RecommendFriendPopup::Refresh() {
    // Dead references go first, since the sort and SetPos below use the rows without a null test.
    std::erase_if(mRecommeFriends, [](const engine::Ref<FriendRecommeItem>& r) { return !r; });
    auto order = [](const FriendRecommeItem& r) {
        const auto& d = r.data.role_display();
        // Shown rows first, then the friend order without its energy key.
        return FriendOrder{-r.del, r.data.online_flag() != 0 ? 1 : 0, d.role_lvl(), d.power(), d.role_id()};
    };
    // A shown row's first key is -1 and a spare one's is 0, so the spare rows gather at the end.
    // Rows that compare equal keep their order.
    std::stable_sort(mRecommeFriends.begin(), mRecommeFriends.end(),
                     [&](const auto& a, const auto& b) { return order(*a) < order(*b); });
    SetPos();
}

// Stacks the rows downwards by their index: the first at y = 0, the third at 2 * -150 = -300. It
// relies on the sort having put hidden rows last, so they leave no gaps.
void RecommendFriendPopup::SetPos() {
    for (std::size_t k = 0; k < mRecommeFriends.size(); ++k) {
        FriendRecommeItem* row = mRecommeFriends[k].get();
        const float z = row->transform().localPosition().z;
        row->transform().setLocalPosition({ITEM_OFFSET_X, static_cast<float>(k) * ITEM_SPACE, z});
        // The button's name is given anew after each sort, because it follows the row's place,
        // counted from 1, and not the player.
        if (row->m_btnAdd)
            ui::ButtonBase::Creat(row->m_btnAdd.get(), "recommendfriend_btnadd_" + std::to_string(k + 1));
    }
}

bool RecommendFriendPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

void RecommendFriendPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("m_itemTemplate", &RecommendFriendPopup::m_itemTemplate)
        .ref("m_root", &RecommendFriendPopup::m_root)
        .ref("m_btnRefresh", &RecommendFriendPopup::m_btnRefresh)
        .ref("m_btnClose", &RecommendFriendPopup::m_btnClose);
}

}  // namespace features::social
