// The friend screen and the role card: the list order, the last-seen texts, the screen's lists
// following the server's replies (a full list rebuilds both lists, an agreement moves a row,
// a delete removes it), the rows' buttons by status, the role card's buttons for a friend and
// for anyone else, the VIP group's width, the hidden-chat toggle, and typed friend ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/bundle.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_widgets_install.h"
#include "features/items/item_navigation.h"
#include "features/social/add_friend_popup.h"
#include "features/social/friend_handlers.h"
#include "gui/input_field.h"
#include "ui/framework/dialogs/toast.h"
#include "features/social/friend_requests.h"
#include "features/social/friends_popup.h"
#include "features/social/friend_services.h"
#include "features/social/player_name_info.h"
#include "features/social/role_card_entry.h"
#include "features/social/role_card_popup.h"
#include "features/social/title_manager.h"
#include "features/team/team_services.h"
#include "gui/markup_escape.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_friend.pb.h"
#include "social_fixture.h"

namespace socialtest {
namespace {

namespace mf = module_friend;

// Builds one friend record as the server would list it. The guild name and id are set together or
// not at all: with the default empty name both stay unset, which is how a row comes to read
// "Guild: none". The role's name follows from its id, so person(1, ...) is "Role 1".
mf::PBFriend person(int32_t id, int32_t status, int32_t online, int32_t level, int64_t power,
                    const std::string& guild = "") {
    mf::PBFriend f;
    f.set_status(status);
    f.set_online_flag(online);
    auto* r = f.mutable_role_display();
    r->set_role_id(id);
    r->set_role_name("Role " + std::to_string(id));
    r->set_role_lvl(level);
    r->set_power(power);
    if (!guild.empty()) {
        f.set_guild_name(guild);
        f.set_guild_erating_id(7003);
    }
    return f;
}

// Delivers a reply straight to the message subscribers, with no server involved. The message is
// copied into a shared pointer to const under the key "res", so the caller's local object may be
// changed or go out of scope afterwards.
template <typename T>
void postRes(int32_t id, const T& message) {
    auto bundle = core::Bundle::create();
    bundle->setValue("res", std::shared_ptr<const T>(std::make_shared<T>(message)));
    core::MsgManager::Instance().SendMsg(id, bundle);
}

// The braces hold status, online flag, level, power and id, in that order. A smaller status comes
// first, while for the other four the larger value does. Each check lets the losing side win on
// the later fields, so a field compared too early makes it fail.
TEST(FriendOrderTest, StatusThenOnlineThenLevelPowerAndIdDescending) {
    using features::social::FriendOrder;
    EXPECT_TRUE((FriendOrder{0, 0, 1, 1, 1} < FriendOrder{1, 1, 99, 99, 99})) << "status first";
    EXPECT_TRUE((FriendOrder{1, 1, 1, 1, 1} < FriendOrder{1, 0, 99, 99, 99})) << "online first";
    EXPECT_TRUE((FriendOrder{1, 1, 20, 1, 1} < FriendOrder{1, 1, 10, 99, 99}));
    EXPECT_TRUE((FriendOrder{1, 1, 20, 500, 1} < FriendOrder{1, 1, 20, 400, 99}));
    EXPECT_TRUE((FriendOrder{1, 1, 20, 500, 9} < FriendOrder{1, 1, 20, 500, 8})) << "ties by id";
    // An entry must not come before itself: std::sort needs a strict ordering, and a comparison
    // that answered true for equal keys would break it.
    EXPECT_FALSE((FriendOrder{1, 1, 20, 500, 9} < FriendOrder{1, 1, 20, 500, 9}));
}

class FriendsTest : public SocialTest {};

TEST_F(FriendsTest, LastSeenTexts) {
    const int64_t now = 1'700'000'000'000;
    // The last-seen time is given in seconds but the current time in milliseconds, so the cases
    // subtract their seconds from this value and pass now unchanged.
    const int64_t s = now / 1000;
    struct Case {
        int64_t ago;
        std::string text;
    };
    // The count and the unit text (trimmed in the table) are two words.
    for (const Case& c : std::vector<Case>{{59, "Online"},
                                           {3600, "1 hours ago"},
                                           {6 * 86400, "6 days ago"},
                                           {7 * 86400, "1 weeks ago"},
                                           {20 * 86400, "2 weeks ago"},
                                           {21 * 86400, "Over two weeks ago"}}) {
        // The cases sit on the edges of the units. Weeks count whole sevens of days: 20 days is 2
        // weeks with 6 days left over, while 21 days reaches a third week and gets the open-ended
        // text.
        EXPECT_EQ(features::social::GetLogOutTime(s - c.ago, now), c.text) << c.ago;
    }
    // A logout time of 0 counts as online. Taken as a real time it would lie decades back and give
    // the over-two-weeks text.
    EXPECT_EQ(features::social::GetLogOutTime(0, now), "Online");
}

TEST_F(FriendsTest, TypedIdsOutsideTheRangeAreRefused) {
    using features::social::FriendRequests;
    EXPECT_EQ(FriendRequests::parseRoleId("6161"), 6161);
    // The largest 32-bit signed value is still a valid id; the list below holds the number just
    // above it.
    EXPECT_EQ(FriendRequests::parseRoleId("2147483647"), 2147483647);
    // The whole text must be digits forming a number from 1 to 2147483647. "+5", " 12" and "12ab"
    // are here because the standard library's usual number parsers accept a sign, leading space or
    // trailing letters; the last entry is far too long for 32 bits.
    for (const char* bad : {"", "0", "-5", "+5", "2147483648", "12ab", " 12", "99999999999"})
        EXPECT_FALSE(FriendRequests::parseRoleId(bad)) << bad;
}

TEST_F(FriendsTest, TheAddDialogSendsOnlyAWholeIdInRange) {
    ui::PanelManager::Instance().ShowPopup(features::social::AddFriendPopup::kPath);
    frames(2);
    auto* dialog = dynamic_cast<features::social::AddFriendPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::social::AddFriendPopup::kPath));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->onOk()) << "an empty field does nothing";
    dialog->m_input->setValue("12x");
    EXPECT_FALSE(dialog->onOk());
    dialog->m_input->setValue("2147483648");
    EXPECT_FALSE(dialog->onOk());
    // A frame runs before the check so that a close requested by one of the refused inputs would
    // have had time to show. The dialog must still be there for the player to correct the id.
    frames(1);
    EXPECT_NE(dialog->gameObject(), nullptr);
    dialog->m_input->setValue("6161");
    EXPECT_TRUE(dialog->onOk());
    frames(2);
    EXPECT_EQ(find("UIRoot/PopupCanvas/AddFriend(Clone)"), nullptr) << "sent and closed";
}

class FriendsScreenTest : public SocialTest {
protected:
    // Shows the screen and runs two frames before looking it up, so tests get it after its opening
    // work. The reference is valid only while the popup stays open.
    features::social::FriendsPopup& open() {
        ui::PanelManager::Instance().ShowPopup(features::social::FriendsPopup::kPath);
        frames(2);
        auto* screen = dynamic_cast<features::social::FriendsPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::social::FriendsPopup::kPath));
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    // Posts a full-list reply with both lists in the order given; nothing is sorted here, so any
    // order seen in the rows is the screen's own work. The limit of 50 is the second number in the
    // count label.
    void list(std::vector<mf::PBFriend> friends, std::vector<mf::PBFriend> applications) {
        mf::PBMsgS2CQueryListRes res;
        res.set_max_friend_num(50);
        for (auto& f : friends) *res.add_friend_list() = f;
        for (auto& f : applications) *res.add_to_add_list() = f;
        postRes(core::MsgID::FRIEND_REFRESH, res);
        frames(1);
    }
};

TEST_F(FriendsScreenTest, EveryFullListRebuildsBothListsToItsLength) {
    features::social::FriendsPopup& screen = open();
    list({}, {person(9, 0, 1, 5, 10)});
    EXPECT_EQ(screen.mFriendItems.size(), 0u);
    EXPECT_EQ(screen.mApplicationItems.size(), 1u);
    // The notice depends on the friend list alone here: it shows although one application is
    // waiting.
    EXPECT_TRUE(screen.m_notice->activeSelf());
    EXPECT_EQ(screen.m_noticeLabel->text(), "You have no friends yet.");
    // The same reply again (an empty friend list): the applications are not doubled.
    list({}, {person(9, 0, 1, 5, 10)});
    EXPECT_EQ(screen.mApplicationItems.size(), 1u);

    // Given as 1, 2, 3 but expected as 2, 3, 1. Role 2 has status 0 and leads; roles 3 and 1 share
    // status 1, and 3 is online while 1 is not.
    list({person(1, 1, 0, 10, 100, "Lotus"), person(2, 0, 1, 10, 100), person(3, 1, 1, 30, 5)}, {});
    ASSERT_EQ(screen.mFriendItems.size(), 3u);
    EXPECT_EQ(screen.mFriendItems[0]->roleId(), 2) << "energy to collect first";
    EXPECT_EQ(screen.mFriendItems[1]->roleId(), 3);
    // Rows are stacked downwards 174 units apart, so the third row, index 2, sits at -348.
    EXPECT_FLOAT_EQ(screen.mFriendItems[2]->transform().localPosition().y, 2 * -174.0f);
    EXPECT_EQ(screen.mApplicationItems.size(), 0u);
    EXPECT_EQ(app::PlayerData::Instance().FriendNum, 3);
    EXPECT_EQ(screen.m_count->text(), "Friends: 3/50");
    EXPECT_EQ(screen.mFriendItems[2]->m_guild->text(), "Guild: Server 3Lotus");
    // Status picks the button: role 2 with status 0 offers the collect button and not the give
    // button, role 3 with status 1 offers give.
    EXPECT_TRUE(screen.mFriendItems[0]->m_btnGet->activeSelf());
    EXPECT_FALSE(screen.mFriendItems[0]->m_btnGive->activeSelf());
    EXPECT_TRUE(screen.mFriendItems[1]->m_btnGive->activeSelf());

    // Each row carries the role's name plate under its plate holder.
    features::social::FriendsItem& third = *screen.mFriendItems[2];
    ASSERT_NE(third.playerNameInfo, nullptr);
    EXPECT_EQ(third.playerNameInfo->gameObject()->parent(), third.m_namePlateParent.get());
    EXPECT_EQ(third.playerNameInfo->m_name->text(), "Role 1");

    // A shorter list drops the removed friend; a friend without a guild says so.
    list({person(1, 1, 0, 10, 100)}, {});
    ASSERT_EQ(screen.mFriendItems.size(), 1u);
    EXPECT_EQ(screen.mFriendItems[0]->m_guild->text(), "Guild: none");
}

// The screen asks for its two dots as it opens; each tab's dot shows only what the dots answer,
// and the Blocked tab has none.
TEST_F(FriendsScreenTest, TheTabsDotsComeFromTheDotsAskedOnOpening) {
    struct Case {
        bool applications, energy;
    };
    // All four combinations are run, so dots that are swapped, tied together or stuck on or off
    // fail in at least one pass.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "applications " << c.applications << ", energy " << c.energy);
        int asks = 0;
        // Stands in for the real dot computation and answers at once with two messages, type 0 for
        // applications and type 1 for energy. It refers to this pass's counter and case, so the
        // next pass replaces it and the services are reset after the loop.
        features::social::friendServices().computeFriendDots = [&] {
            ++asks;
            for (const auto& [type, on] : {std::pair{0, c.applications}, std::pair{1, c.energy}}) {
                core::BundlePtr b = core::Bundle::create();
                b->setValue("mainmenu", on);
                b->setValue("DotType", type);
                core::MsgManager::Instance().SendMsg(core::MsgID::MAINMENU_FRIEND_DOT, b);
            }
        };
        features::social::FriendsPopup& screen = open();
        EXPECT_EQ(asks, 1);
        auto shown = [](engine::GameObject* tab) {
            engine::GameObject* dot = tab ? tab->findPath("Dot") : nullptr;
            // A dot counts as shown by its scale, not by its active flag: a hidden dot may still
            // be an active object with zero scale.
            return dot && dot->transform().localScale().x > 0;
        };
        EXPECT_EQ(shown(screen.m_tabApply.get()), c.applications);
        EXPECT_EQ(shown(screen.m_tabFriend.get()), c.energy);
        ASSERT_NE(screen.m_tabBlack, nullptr);
        EXPECT_EQ(screen.m_tabBlack->findPath("Dot"), nullptr);
        // The screen is closed and given two frames to go, so the next pass opens it afresh and
        // asks for its dots again.
        ui::PanelManager::Instance().ClosePopup(screen.gameObject());
        frames(2);
    }
    features::social::resetFriendServices();
}

TEST_F(FriendsScreenTest, ARowsNamePlateShowsTheRolesMarks) {
    features::social::FriendsPopup& screen = open();
    mf::PBFriend vip = person(1, 1, 1, 10, 100);
    vip.mutable_role_display()->set_vip_lvl(4);
    vip.mutable_role_display()->set_is_month_active(1);
    // The second role is one level lower, which keeps the VIP role at index 0. It has no VIP level
    // or month card set, so its plate must show neither mark.
    list({vip, person(2, 1, 1, 9, 100)}, {});
    ASSERT_EQ(screen.mFriendItems.size(), 2u);
    features::social::PlayerNameInfo* plate = screen.mFriendItems[0]->playerNameInfo.get();
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(plate->m_mouthCard->gameObject()->activeSelf());
    EXPECT_EQ(plate->vipDigits(), std::vector<std::string>{"txt_vip_4"});
    EXPECT_EQ(plate->m_mouthCard->depth(), features::social::FriendsItem::kPlateVipDepth);
    features::social::PlayerNameInfo* other = screen.mFriendItems[1]->playerNameInfo.get();
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->m_buttonVip->gameObject()->activeSelf());
    EXPECT_FALSE(other->m_mouthCard->gameObject()->activeSelf());
}

TEST_F(FriendsScreenTest, AgreeMovesARowAndADeleteRemovesIt) {
    features::social::FriendsPopup& screen = open();
    list({person(1, 1, 1, 10, 100)}, {person(5, 3, 1, 8, 50)});
    // The reply carries the whole friend record, now with status 1 instead of the application's 3.
    // The one application row must go and a second friend row appear.
    mf::PBMsgS2CAgreeFriendRes agreed;
    *agreed.mutable_friend_info() = person(5, 1, 1, 8, 50);
    postRes(core::MsgID::FRIEND_AGREE, agreed);
    frames(1);
    EXPECT_EQ(screen.mFriendItems.size(), 2u);
    EXPECT_TRUE(screen.mApplicationItems.empty());
    mf::PBMsgS2CDelPeopleRes deleted;
    // A delete names only the role id. Removing role 1 must leave the newly agreed role 5 as the
    // single row.
    deleted.set_role_id(1);
    postRes(core::MsgID::FRIEND_DEL, deleted);
    frames(1);
    ASSERT_EQ(screen.mFriendItems.size(), 1u);
    EXPECT_EQ(screen.mFriendItems[0]->roleId(), 5);

    // The detail of a friend row opens the card as a friend's.
    screen.onDetail(*screen.mFriendItems[0]);
    frames(2);
    auto* card = dynamic_cast<features::social::RoleCardInfoPopup*>(
        ui::PanelManager::Instance().CheckPanelBase("panels/friends/RoleCardInfoPopup"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->data()->is_friend());
}

TEST_F(FriendsScreenTest, APalaceVisitNeedsTheFriendsPalaceOpenAndNamesTheFriend) {
    config::ProtoManager::Instance().setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
    std::vector<int> visits;
    // Replaces the palace entry with a recorder. It stores the role id handed over, or -1 when the
    // bundle is missing or has no "RoleId", so a visit without a friend's id would show up in the
    // comparison.
    features::items::ItemEntries::set(features::items::entry::FriendPalace, [&](core::BundlePtr b) {
        visits.push_back(b && b->contains("RoleId") ? b->getValue<int>("RoleId") : -1);
    });
    auto unlocks = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    // The level is read from the config table, so the two friends stay exactly at and one below
    // the limit even if the table changes.
    const int palaceLevel = unlocks->GetModuleUnlockLevel("Palace");
    features::heroes::registerHeroesComponents();
    features::social::FriendsPopup& screen = open();
    // Both have status 2 and are online, so the higher level puts role 4 first and role 6 second;
    // the references below rely on that.
    list({person(4, 2, 1, palaceLevel, 100), person(6, 2, 1, palaceLevel - 1, 90)}, {});
    ASSERT_EQ(screen.mFriendItems.size(), 2u);
    features::social::FriendsItem& high = *screen.mFriendItems[0];
    features::social::FriendsItem& low = *screen.mFriendItems[1];
    EXPECT_TRUE(high.m_btnPalace->activeSelf());
    EXPECT_FALSE(high.m_btnGet->activeSelf());
    EXPECT_FALSE(high.m_btnGive->activeSelf());
    ASSERT_NE(high.mHeroCard, nullptr) << "the role's face";
    EXPECT_EQ(high.mHeroCard->gameObject()->parent(), high.m_cardParent.get());
    low.onPalace();
    EXPECT_TRUE(visits.empty()) << "a friend below the palace's level is refused";
    high.onPalace();
    EXPECT_EQ(visits, std::vector<int>{4});

    // After the visit the server's notice moves the row on to the next status.
    mf::PBMsgS2CQinganRefreshNotify after;
    after.set_role_id(4);
    after.set_status(3);
    postRes(core::MsgID::FRIEND_REFRESH_AFTER_PALACE, after);
    frames(1);
    // The row is found by id, not by index: status 3 sorts after the other row's 2, so role 4 may
    // no longer be first.
    auto row = std::find_if(screen.mFriendItems.begin(), screen.mFriendItems.end(),
                            [](const auto& r) { return r->roleId() == 4; });
    ASSERT_NE(row, screen.mFriendItems.end());
    EXPECT_FALSE((*row)->m_btnPalace->activeSelf());
}

TEST_F(FriendsScreenTest, AnApplicationRowOpensTheCardOfAStranger) {
    features::social::FriendsPopup& screen = open();
    list({}, {person(5, 3, 1, 8, 50)});
    screen.onDetail(*screen.mApplicationItems[0]);
    frames(2);
    auto* card = dynamic_cast<features::social::RoleCardInfoPopup*>(
        ui::PanelManager::Instance().CheckPanelBase("panels/friends/RoleCardInfoPopup"));
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->data()->is_friend());
}

class RoleCardTest : public SocialTest {
protected:
    // Opens the card directly from a chat role-info reply. The friend flag chooses the button set,
    // and a VIP level of 0 hides the VIP group. The result is null if the card did not open.
    features::social::RoleCardInfoPopup* open(bool isFriend, int vip = 5) {
        module_chat::PBMsgChatRoleInfoRes res;
        res.set_is_friend(isFriend);
        // The guild name holds a colour code on purpose. The card must show it escaped, as plain
        // characters, so a name chosen by players cannot restyle the label.
        res.set_guild_name("[e10000]Lotus");
        auto* r = res.mutable_role_display();
        r->set_role_id(6161);
        r->set_role_name("Lan Xi");
        r->set_vip_lvl(vip);
        r->set_erating_id(7003);
        features::social::openRoleCard(res);
        frames(2);
        return dynamic_cast<features::social::RoleCardInfoPopup*>(
            ui::PanelManager::Instance().CheckPanelBase("panels/friends/RoleCardInfoPopup"));
    }
};

TEST_F(RoleCardTest, AFriendHasDeleteAndFightAndAStrangerAddAndHideChat) {
    features::social::RoleCardInfoPopup* card = open(true);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->m_btnFight->activeSelf());
    EXPECT_FALSE(card->m_btnBlack->activeSelf());
    EXPECT_TRUE(card->m_btnChat->activeSelf());
    EXPECT_TRUE(card->m_btnTeam->activeSelf());
    EXPECT_EQ(text("UIRoot/PopupCanvas/RoleCardInfoPopup(Clone)/Center/BtnAddOrDel/Label"), "Remove");
    EXPECT_EQ(card->m_guild->text(), "Guild: Server 3" + gui::escapeMarkup("[e10000]Lotus"));
    EXPECT_EQ(card->m_title->text(), "Player 6161");
    // The card is closed before the next opening so the stranger's buttons are built on a fresh
    // card. The old pointer must not be used after this; it is assigned again below.
    ui::PanelManager::Instance().ClosePopup("panels/friends/RoleCardInfoPopup");
    frames(2);

    card = open(false);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->m_btnFight->activeSelf());
    EXPECT_TRUE(card->m_btnBlack->activeSelf());
    EXPECT_EQ(text("UIRoot/PopupCanvas/RoleCardInfoPopup(Clone)/Center/BtnAddOrDel/Label"), "Add friend");
}

TEST_F(RoleCardTest, HidingAPlayerShowsTheShowChatButtonOnTheNextOpening) {
    features::social::RoleCardInfoPopup* card = open(false);
    ASSERT_NE(card, nullptr);
    const std::string label = "UIRoot/PopupCanvas/RoleCardInfoPopup(Clone)/Center/BtnBlack/Label";
    EXPECT_EQ(text(label), "Hide chat");
    card->BlackOrNotHandler();
    EXPECT_TRUE(features::social::ChatShieldList::Instance().contains(6161));
    // The shield list outlives the popup, so the reopened card finds player 6161 in it and offers
    // the opposite action.
    ui::PanelManager::Instance().ClosePopup("panels/friends/RoleCardInfoPopup");
    frames(2);
    ASSERT_NE(open(false), nullptr);
    EXPECT_EQ(text(label), "Show chat");
}

TEST_F(RoleCardTest, VipWidthAndABadBundle) {
    using features::social::RoleCardInfoPopup;
    // The widths fit 54 for the label plus 18 for each digit: VIP 5 gives 54 + 18 = 72 and VIP 12
    // gives 54 + 36 = 90. A negative level leaves the label alone, and 0 has no width at all. The
    // scaled 57.6 is 72 times 0.8.
    EXPECT_FLOAT_EQ(RoleCardInfoPopup::vipWidth(5), 72);
    EXPECT_FLOAT_EQ(RoleCardInfoPopup::vipWidth(5) * RoleCardInfoPopup::mVipSpritesScale, 57.6f);
    EXPECT_FLOAT_EQ(RoleCardInfoPopup::vipWidth(12), 90);
    EXPECT_FLOAT_EQ(RoleCardInfoPopup::vipWidth(-1), 54);
    EXPECT_FLOAT_EQ(RoleCardInfoPopup::vipWidth(0), 0);
    EXPECT_EQ(RoleCardInfoPopup::vipSprites(12),
              (std::vector<std::string>{"txt_vip_label", "txt_vip_1", "txt_vip_2"}));
    features::social::RoleCardInfoPopup* card = open(false, 0);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->m_vipRoot->activeSelf()) << "VIP 0 hides the group";

    ui::PanelManager::Instance().ClosePopup("panels/friends/RoleCardInfoPopup");
    frames(2);
    // Shown by path, without openRoleCard, the card gets no role data. It must log the error and
    // close itself rather than stay on screen empty.
    ui::PanelManager::Instance().ShowPopup("panels/friends/RoleCardInfoPopup");
    frames(3);
    EXPECT_NE(log.text().find("RoleCardData Error!!!"), std::string::npos);
    EXPECT_EQ(find("UIRoot/PopupCanvas/RoleCardInfoPopup(Clone)"), nullptr);
}

TEST_F(FriendsTest, TitlePicturesAndTheTeamSlots) {
    EXPECT_EQ(features::social::TitleManager::GetTitle(0), "");
    EXPECT_EQ(features::social::TitleManager::GetTitle(999), "") << "no record";
    // Connects the title lookup to the team feature's slot, so it has to run before the slot is
    // called. Title 0 then gives an empty sprite name there too.
    features::social::installTitleServices();
    EXPECT_EQ(features::team::teamServices().titleSprite(0), "");
}

}  // namespace
}  // namespace socialtest
