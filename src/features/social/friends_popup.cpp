/*
 * Shows the player's friends and friend applications as rows and keeps both in step with the
 * server. Clicks on get, give, agree and refuse only send requests; the lists change when a
 * message reaches one of the handlers set up in bindEvents. Those that change rows do so through
 * setList, add, removeRow or RefreshFriendList and then call refresh, which places the rows,
 * updates the counts and reapplies the current tab. Each row carries its own copy of the server's
 * record, and that copy drives its buttons, its sort place and the role id sent with a click.
 */
#include "features/social/friends_popup.h"
#include "features/social/friend_services.h"

#include <algorithm>

#include "app/player_data.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/time_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "features/heroes/hero_card.h"
#include "features/items/gain_prop_popup.h"
#include "features/items/item_navigation.h"
#include "ui/widgets/card_base.h"
#include "features/social/friend_handlers.h"
#include "features/social/friend_requests.h"
#include "features/social/player_name_info.h"
#include "features/social/role_card.h"
#include "features/social/title_manager.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "platform/plat_form_interface.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_drop.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::social {

namespace mf = module_friend;

namespace {

void toast(const std::string& text) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(text, 0.8f), 0);
}

// Builds the sort key that refresh compares: energy status, online, level, power and role id. A
// nonzero online flag counts as 1, so flags 1 and 5 rank alike.
FriendOrder orderOf(const mf::PBFriend& f) {
    const auto& r = f.role_display();
    return {f.status(), f.online_flag() != 0 ? 1 : 0, r.role_lvl(), r.power(), r.role_id()};
}

template <typename T>
std::shared_ptr<const T> res(const core::BundlePtr& bundle) {
    // A message without a bundle or without "res" gives null, which the handlers test before they
    // read the reply.
    if (!bundle || !bundle->contains("res")) return nullptr;
    return bundle->getValue<std::shared_ptr<const T>>("res");
}

}  // namespace

// ---- FriendsItem ----

void FriendsItem::setItem(const mf::PBFriend& f, int rowType) {
    // The record is copied before anything else because refreshItem and roleId read data, not the
    // argument, and the row outlives the message.
    data = f;
    type = rowType;
    const auto& role = f.role_display();
    using core::LanguageUtil;
    if (playerNameInfo) {
        playerNameInfo->setData(&role, kPlateColliderDepth, kPlateSpriteDepth, kPlateVipDepth, false);
    } else if (m_namePlateParent) {
        playerNameInfo = TitleManager::CreatNameInfo(&m_namePlateParent->transform(), &role, kPlateColliderDepth,
                                                     kPlateSpriteDepth, kPlateVipDepth, false);
    }
    // The name is another player's free text, so markup in it is escaped to show as plain
    // characters and not act as formatting.
    if (m_name) m_name->setText(gui::escapeMarkup(role.role_name()));
    if (m_level) m_level->setText(std::to_string(role.role_lvl()));
    if (m_power) m_power->setText(LanguageUtil::Get("Friend_Power", {std::to_string(role.power())}));
    if (m_guild) {
        // A friend without a guild says so: a rebound row never keeps another friend's guild.
        const bool hasGuild = f.guild_erating_id() != 0 && !f.guild_name().empty();
        // The server shown is the last three digits of the id: 12007 gives 7, with no leading
        // zeros. The guild name is escaped like the role name.
        const std::string guild =
            hasGuild ? LanguageUtil::Get("Server_Name", {std::to_string(f.guild_erating_id() % 1000)}) +
                           gui::escapeMarkup(f.guild_name())
                     : LanguageUtil::Get("Friend_No_Guild");
        m_guild->setText(LanguageUtil::Get("Friend_Guild", {guild}));
    }
    if (m_online) {
        m_online->setText(f.online_flag() != 0
                              ? LanguageUtil::Get("Guild_Online")
                              : GetLogOutTime(f.last_logout_time(), core::TimeUtil::getUTCTimeNow()));
    }
    ui::setShown(m_friendBtns, rowType == 1);
    ui::setShown(m_applyBtns, rowType == 2);
    if (rowType == 1) refreshItem();
    // The role's face; the name takes the card's quality colour.
    if (m_cardParent) {
        if (!mHeroCard)
            mHeroCard =
                heroes::HeroCard::attachSmallCard(m_cardParent->transform(), kCardBaseDepth);
        if (mHeroCard) {
            mHeroCard->SetHeroCardFace(&role);
            if (m_name && mHeroCard->CardColor() > 0)
                m_name->setColor(ui::GetCardColor::GetCardColorByType(
                    static_cast<ui::GetCardColor::ColorType>(mHeroCard->CardColor())));
        }
    }
}

void FriendsItem::onPalace() {
    auto unlocks = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    // A key without a record opens at level 100.
    const int openLevel = unlocks ? unlocks->GetModuleUnlockLevel("Palace") : 100;
    // The level tested is the friend's, not the player's own. With an open level of 100, a friend
    // at 99 leads to the toast and one at 100 goes on.
    if (data.role_display().role_lvl() < openLevel) {
        ui::PanelManager::Instance().ShowToast(
            ui::ToastData::ToastMedium(core::LanguageUtil::Get("Friend_Palace_No_open")));
        return;
    }
    auto bundle = core::Bundle::create();
    bundle->setValue("RoleId", roleId());
    items::ItemEntries::run(items::entry::FriendPalace, bundle);
}

void FriendsItem::refreshItem() {
    const int s = data.status();
    // A status outside 0 to 3 leaves the buttons as they stand. Inside it at most one shows:
    // status 1 shows give and hides the other two, and 3 hides all three.
    if (s < 0 || s > 3) return;
    ui::setShown(m_btnGet, s == 0);
    ui::setShown(m_btnGive, s == 1);
    ui::setShown(m_btnPalace, s == 2);
}

void FriendsItem::describe(engine::Fields& f) {
    f.ref("m_name", &FriendsItem::m_name)
        .ref("m_level", &FriendsItem::m_level)
        .ref("m_power", &FriendsItem::m_power)
        .ref("m_guild", &FriendsItem::m_guild)
        .ref("m_online", &FriendsItem::m_online)
        .ref("m_friendBtns", &FriendsItem::m_friendBtns)
        .ref("m_applyBtns", &FriendsItem::m_applyBtns)
        .ref("m_btnGet", &FriendsItem::m_btnGet)
        .ref("m_btnGive", &FriendsItem::m_btnGive)
        .ref("m_btnPalace", &FriendsItem::m_btnPalace)
        .ref("m_btnAgree", &FriendsItem::m_btnAgree)
        .ref("m_btnRefuse", &FriendsItem::m_btnRefuse)
        .ref("m_btnDetail", &FriendsItem::m_btnDetail)
        .ref("m_cardParent", &FriendsItem::m_cardParent)
        .ref("m_namePlateParent", &FriendsItem::m_namePlateParent);
}

// ---- FriendsPopup ----

void FriendsPopup::bindEvents() {
    using M = core::MsgID;
    onClick(m_btnClose.get(), [this] { close(); });
    onClick(m_tabFriend.get(), [this] { SetTabIndex(FTabIndex::Friend); });
    onClick(m_tabApply.get(), [this] { SetTabIndex(FTabIndex::FriendApplication); });
    // This tab only shows a toast; it does not call SetTabIndex, so the page in view and mTabIndex
    // stay as they are.
    onClick(m_tabBlack.get(), [] { toast("Open Soon"); });
    // The invite page is not offered in the store-review build.
    ui::setShown(m_tabInvite, !platform::PlatFormInterface::Instance().isAppStoreShielding());
    onClick(m_tabInvite.get(), [this] { SetTabIndex(FTabIndex::Invite); });
    onClick(m_btnAdd.get(), [] { ui::PanelManager::Instance().ShowPopup("panels/friends/AddFriend"); });
    onClick(m_btnRecommend.get(),
            [] { ui::PanelManager::Instance().ShowPopup("panels/friends/RecommendFriendPopup"); });
    subscribe(M::FRIEND_REFRESH, [this](int32_t, const core::BundlePtr& b) {
        auto list = res<mf::PBMsgS2CQueryListRes>(b);
        if (!list) return;
        // The maximum is stored and both lists are rebuilt before refresh, which prints the count
        // as friends against maximum, such as 12 and 50.
        friendNum = list->max_friend_num();
        setList(list->friend_list(), 1);
        setList(list->to_add_list(), 2);
        refresh();
    });
    subscribe(M::FRIEND_GET, [this](int32_t, const core::BundlePtr& b) {
        auto r = res<mf::PBMsgS2CAcceptPropsRes>(b);
        if (!r) return;
        RefreshFriendList(r->role_id(), r->status());
        if (r->drop_list().props_list_size() > 0) {
            auto bundle = core::Bundle::create();
            // The pointer aims at the drop list inside the reply but shares ownership of the whole
            // reply, so the popup can read it after this handler ends without a copy.
            bundle->setValue("props", std::shared_ptr<const module_drop::PBDropList>(r, &r->drop_list()));
            ui::PanelManager::Instance().ShowPopup(items::GainPropPopup::kPath, bundle);
        }
        // With no turns left the full list is asked for again, since this reply gives the new
        // status of one role only.
        if (r->remain_times() < 1) {
            FriendRequests::FriendsReq();
            toast(core::LanguageUtil::Get("Friend_Finish_Get"));
        }
        refresh();
    });
    subscribe(M::FRIEND_GIVE, [this](int32_t, const core::BundlePtr& b) {
        auto r = res<mf::PBMsgS2CSendPropsRes>(b);
        if (!r) return;
        RefreshFriendList(r->role_id(), r->status());
        if (r->remain_times() < 1) {
            FriendRequests::FriendsReq();
            toast(core::LanguageUtil::Get("Friend_Finish_Give"));
        }
        refresh();
    });
    subscribe(M::FRIEND_DEL, [this](int32_t, const core::BundlePtr& b) {
        if (auto r = res<mf::PBMsgS2CDelPeopleRes>(b)) removeRow(mFriendItems, r->role_id());
        toast(core::LanguageUtil::Get("Friend_Del_Conform"));
        refresh();
    });
    subscribe(M::FRIEND_AGREE, [this](int32_t, const core::BundlePtr& b) {
        auto r = res<mf::PBMsgS2CAgreeFriendRes>(b);
        if (!r) return;
        // The agreed role moves from one list to the other: a new friend row is made from the
        // reply, then the application with the same role id goes. removeRow is given the
        // applications alone, so it cannot hit the new row.
        add(r->friend_info(), 1);
        removeRow(mApplicationItems, r->friend_info().role_display().role_id());
        toast(core::LanguageUtil::Get("Friend_Agree_Toast"));
        refresh();
    });
    subscribe(M::FRIEND_REFUSE, [this](int32_t, const core::BundlePtr& b) {
        if (auto r = res<mf::PBMsgS2CRefuseFriendRes>(b)) removeRow(mApplicationItems, r->role_id());
        refresh();
    });
    subscribe(M::FRIEND_ADD_NOTIFY, [this](int32_t, const core::BundlePtr& b) {
        if (auto r = res<mf::PBMsgS2CAddPeopleNotify>(b)) add(r->friend_info(), 2);
        refresh();
    });
    subscribe(M::FRIEND_AGREE_NOTIFY, [this](int32_t, const core::BundlePtr& b) {
        if (auto r = res<mf::PBMsgS2CAgreeFriendNotify>(b)) add(r->friend_info(), 1);
        refresh();
    });
    subscribe(M::FRIEND_DEL_NOTIFY, [this](int32_t, const core::BundlePtr& b) {
        if (auto r = res<mf::PBMsgS2CDelPeopleNotify>(b)) removeRow(mFriendItems, r->role_id());
        refresh();
    });
    subscribe(M::FRIEND_REFRESH_AFTER_PALACE, [this](int32_t, const core::BundlePtr& b) {
        if (auto r = res<mf::PBMsgS2CQinganRefreshNotify>(b)) RefreshFriendList(r->role_id(), r->status());
        refresh();
    });
    subscribe(M::MAINMENU_FRIEND_DOT, [this](int32_t, const core::BundlePtr& b) {
        if (!b || !b->contains("DotType")) return;
        const int type = b->getValue<int>("DotType");
        // DotType 1 means the friend tab and 0 the application tab; other values find no tab and
        // change nothing. A missing "mainmenu" counts as off.
        engine::GameObject* tab = type == 1 ? m_tabFriend.get() : type == 0 ? m_tabApply.get() : nullptr;
        engine::GameObject* dot = tab ? tab->findPath("Dot") : nullptr;
        const bool on = b->contains("mainmenu") && b->getValue<bool>("mainmenu");
        if (dot) dot->transform().setLocalScale(on ? engine::Vec3{1, 1, 1} : engine::Vec3{0, 0, 0});
    });
}

void FriendsPopup::initialize(const core::BundlePtr&) {
    // The template is only a model for add, which switches each copy on; left active it would show
    // as a row of its own.
    if (m_itemTemplate) m_itemTemplate->gameObject()->setActive(false);
    FriendRequests::FriendsReq();
    // The two dots start hidden and show as the dot engine answers.
    if (friendServices().computeFriendDots) friendServices().computeFriendDots();
}

FriendsItem* FriendsPopup::add(const mf::PBFriend& f, int type) {
    engine::Transform* root = type == 1 ? m_friendRoot.get() : m_applyRoot.get();
    // Without a template or a root no row is made and null is returned; the list is then left as
    // it was.
    if (!m_itemTemplate || !root) return nullptr;
    engine::GameObject* copy = engine::instantiate(*m_itemTemplate->gameObject(), root->gameObject());
    copy->setActive(true);
    copy->transform().setLocalScale({1, 1, 1});
    auto* row = copy->getComponent<FriendsItem>();
    row->setItem(f, type);
    // The click handlers hold a Ref, not the raw pointer, because setList or removeRow may destroy
    // the row first. Each handler tests it before use.
    engine::Ref<FriendsItem> rowRef(row);
    auto bindRow = [this, rowRef](engine::GameObject* button, void (FriendsPopup::*fn)(FriendsItem&)) {
        onClick(button, [this, rowRef, fn] {
            if (rowRef) (this->*fn)(*rowRef);
        });
    };
    bindRow(row->m_btnGet.get(), &FriendsPopup::onGet);
    bindRow(row->m_btnGive.get(), &FriendsPopup::onGive);
    bindRow(row->m_btnDetail.get(), &FriendsPopup::onDetail);
    onClick(row->m_btnPalace.get(), [rowRef] {
        if (rowRef) rowRef->onPalace();
    });
    bindRow(row->m_btnAgree.get(), &FriendsPopup::onAgree);
    bindRow(row->m_btnRefuse.get(), &FriendsPopup::onRefuse);
    (type == 1 ? mFriendItems : mApplicationItems).emplace_back(row);
    return row;
}

void FriendsPopup::setList(const google::protobuf::RepeatedPtrField<mf::PBFriend>& list, int type) {
    std::vector<engine::Ref<FriendsItem>>& rows = type == 1 ? mFriendItems : mApplicationItems;
    for (auto& row : rows) {
        // The vector holds references, not the objects, so each row object is destroyed before the
        // clear; clearing alone would leave the old rows on screen.
        if (row) engine::destroyNow(row->gameObject());
    }
    rows.clear();
    for (const mf::PBFriend& f : list) add(f, type);
}

void FriendsPopup::removeRow(std::vector<engine::Ref<FriendsItem>>& rows, int32_t roleId) {
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (*it && (*it)->roleId() == roleId) {
            // Destroy comes first, as erase drops the reference that leads to the object. The
            // return right after is needed because erase invalidates the iterator. Only the first
            // match goes, and an unknown id changes nothing.
            engine::destroyNow((*it)->gameObject());
            rows.erase(it);
            return;
        }
    }
}

FriendsItem* FriendsPopup::find(int32_t roleId) {
    // Looks only through the friends, so an energy status is not written to an application with
    // the same role id.
    for (auto& row : mFriendItems) {
        if (row && row->roleId() == roleId) return row.get();
    }
    return nullptr;
}

void FriendsPopup::RefreshFriendList(int32_t roleId, int32_t status) {
    if (FriendsItem* row = find(roleId)) {
        // Changes the stored copy and the buttons but not the row's place; callers follow with
        // refresh to sort again. A role not in the list is ignored.
        row->data.set_status(status);
        row->refreshItem();
    }
}

void FriendsPopup::refresh() {
    auto layout = [](std::vector<engine::Ref<FriendsItem>>& rows, bool sort) {
        // References to destroyed rows go first: the comparison and the placing below read through
        // each entry without a test.
        std::erase_if(rows, [](const engine::Ref<FriendsItem>& r) { return !r; });
        if (sort) {
            std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
                return orderOf(a->data) < orderOf(b->data);
            });
        }
        for (std::size_t n = 0; n < rows.size(); ++n) {
            engine::Transform& t = rows[n]->transform();
            // Rows run downward from the root in steps of 174: the first at y 0, the second at
            // -174, the third at -348. Depth z is kept.
            t.setLocalPosition({ITEM_OFFSET_X, static_cast<float>(n) * ITEM_SPACE, t.localPosition().z});
        }
    };
    layout(mFriendItems, true);
    layout(mApplicationItems, false);  // the applications keep the server's order
    app::PlayerData::Instance().FriendNum = static_cast<int>(mFriendItems.size());
    if (m_count) {
        m_count->setText(core::LanguageUtil::Get(
            "Friend_Num", {std::to_string(mFriendItems.size()), std::to_string(friendNum)}));
    }
    // The current tab is applied again so that the empty notice follows the new list sizes.
    SetTabIndex(mTabIndex);
}

void FriendsPopup::SetTabIndex(FTabIndex index) {
    mTabIndex = index;
    ui::setShown(m_friendList, index == FTabIndex::Friend);
    ui::setShown(m_applyList, index == FTabIndex::FriendApplication);
    ui::setShown(m_invitePage, index == FTabIndex::Invite);
    ui::setShown(m_btnAdd, index != FTabIndex::Invite);
    ui::setShown(m_btnRecommend, index != FTabIndex::Invite);
    if (index == FTabIndex::Invite) ui::setShown(m_notice, false);
    // The notice belongs to the two lists. Black and None leave it as it was, while Invite has
    // just hidden it.
    if (index == FTabIndex::Friend || index == FTabIndex::FriendApplication) {
        const bool empty = index == FTabIndex::Friend ? mFriendItems.empty() : mApplicationItems.empty();
        ui::setShown(m_notice, empty);
        if (m_noticeLabel) {
            m_noticeLabel->setText(core::LanguageUtil::Get(
                index == FTabIndex::Friend ? "Friend_Nofriend" : "Friend_No_Application"));
        }
    }
}

// Collecting and giving pass the same guard, m_energy, whose ids cover both replies, so the two
// actions share one pending state.
void FriendsPopup::onGet(FriendsItem& row) { FriendRequests::GetEneryReq(row.roleId(), m_energy); }

void FriendsPopup::onGive(FriendsItem& row) { FriendRequests::GiveEneryReq(row.roleId(), m_energy); }

// The application row stays until FRIEND_AGREE arrives; a request that gets no answer leaves the
// list as it is.
void FriendsPopup::onAgree(FriendsItem& row) { FriendRequests::AgreeFriendReq(row.roleId()); }

void FriendsPopup::onRefuse(FriendsItem& row) { FriendRequests::RefuseFriendReq(row.roleId()); }

void FriendsPopup::onDetail(FriendsItem& row) {
    auto card = std::make_shared<module_chat::PBMsgChatRoleInfoRes>();
    card->set_guild_name(row.data.guild_name());
    *card->mutable_role_display() = row.data.role_display();
    // Only a row of the friend list is a friend; an application is not one yet.
    card->set_is_friend(row.type == 1);
    // This id comes from role_display, not from guild_erating_id, which setItem uses for the
    // server name.
    card->set_erating_id(static_cast<uint32_t>(row.data.role_display().erating_id()));
    openRoleCard(card);
}

void FriendsPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool FriendsPopup::onBackKey() {
    close();
    return true;
}

void FriendsPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("m_itemTemplate", &FriendsPopup::m_itemTemplate)
        .ref("m_friendRoot", &FriendsPopup::m_friendRoot)
        .ref("m_applyRoot", &FriendsPopup::m_applyRoot)
        .ref("m_friendList", &FriendsPopup::m_friendList)
        .ref("m_applyList", &FriendsPopup::m_applyList)
        .ref("m_tabFriend", &FriendsPopup::m_tabFriend)
        .ref("m_tabApply", &FriendsPopup::m_tabApply)
        .ref("m_tabBlack", &FriendsPopup::m_tabBlack)
        .ref("m_btnClose", &FriendsPopup::m_btnClose)
        .ref("m_btnAdd", &FriendsPopup::m_btnAdd)
        .ref("m_notice", &FriendsPopup::m_notice)
        .ref("m_count", &FriendsPopup::m_count)
        .ref("m_noticeLabel", &FriendsPopup::m_noticeLabel)
        .ref("m_tabInvite", &FriendsPopup::m_tabInvite)
        .ref("m_invitePage", &FriendsPopup::m_invitePage)
        .ref("m_btnRecommend", &FriendsPopup::m_btnRecommend);
}

}  // namespace features::social
