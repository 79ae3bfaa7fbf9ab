// The guild panel's pages from the shipped templates: the overview page placing the leader and
// at most four elders on its heads, with the leader's tap listing the other members; the member
// page's items, its managers' buttons and the applicant list it opens for its own request; a
// member's information popup; the applicant popup's rows and handling; and the member popup's
// rows taking taps on other members' faces to their role cards.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "guild_popup_fixture.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/input.h"
#include "features/guild/guild_cache.h"
#include "features/guild/guild_member_screens.h"
#include "features/guild/guild_pages.h"
#include "features/guild/guild_screens.h"
#include "features/guild/guild_services.h"
#include "features/social/player_name_info.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_guild.pb.h"

namespace {

namespace mg = module_guild;
using features::guild::CachedGuildData;

// Most tests cache a small guild, open the guild panel as the current scene, show a page and then
// act on it by taps or direct calls; popups open over the panel or on their own. The guild has to
// be cached before the panel opens or a page is shown, because that is when the screens read it.
// The page and text helpers fetch a page and a label by path, so checks compare what is on screen
// with what was cached.
class GuildPagesTest : public guildtest::GuildPopupTest {
protected:
    GuildPagesTest() {
        core::LanguageUtil::Init("Common_Num1_Num2 = {0}/{1}\nCommon_LevelShort = Lv{0}\nGuild_Member_Manage = Too few\n"
                                 "Guild_Member_Power = Power {0}\nGuild_Quit = Leave as a manager?\n");
        app::PlayerData::Instance().roleId = 5001;
        module_core::PBRoleGuildBase base;
        // The guild id puts the player in a guild in the player data, which is kept apart from the
        // cached member list.
        base.set_guild_id(9);
        app::PlayerData::Instance().guildBase = base;
    }
    // The cached guild and the player's guild record both outlive the fixture, and either one
    // would carry over into the next test.
    void TearDown() override {
        CachedGuildData::Instance().Clear();
        app::PlayerData::Instance().guildBase.reset();
    }
    // A guild: the player at `myPos`, then the members given as (role id, position), in order.
    static void cacheGuild(int myPos, std::vector<std::pair<int32_t, int>> others) {
        auto detail = std::make_shared<mg::PBGuildDetailInfo>();
        detail->mutable_brief_info()->set_guild_name("Plum");
        // The applicant popup takes its capacity from the level: for level 2 the member page test
        // expects 3/30.
        detail->mutable_brief_info()->set_guild_level(2);
        auto add = [&](int32_t id, int pos) {
            mg::PBGuildMember* m = detail->mutable_member_list()->add_memeber_list();
            m->mutable_role_display()->set_role_id(id);
            // The other members carry a colour tag in their names, so a label that failed to
            // escape it would not match; the player's own name is plain.
            m->mutable_role_display()->set_role_name(id == 5001 ? "Me" : "[ff0000]M" + std::to_string(id));
            m->set_guild_position(pos);
        };
        // The player is the first member whatever the position, so Row0 on the member page is the
        // player.
        add(5001, myPos);
        for (auto [id, pos] : others) add(id, pos);
        CachedGuildData::Instance().InitGuildData(detail);
    }
    // The panel is a scene and not a popup, so it is switched to with ChangePanel and read back
    // from the current scene some frames later. The result is null when there is no scene, and the
    // tests assert on it before use.
    features::guild::GuildPanel* openPanel() {
        manager().ChangePanel(features::guild::GuildPanel::kPath);
        frames(6);
        engine::GameObject* scene = manager().currentScene();
        return scene ? scene->getComponent<features::guild::GuildPanel>() : nullptr;
    }
    // Finds a child by its path under the panel. A path the template lacks gives null, so a
    // renamed object ends in a failed assert and not in a crash.
    template <typename T>
    T* page(features::guild::GuildPanel& panel, const char* path) {
        engine::Transform* t = panel.transform().find(path);
        return t ? t->gameObject()->getComponent<T>() : nullptr;
    }
    // A missing root, path or label ends in "(none)", so a caller can pass the result of a find
    // without checking it first.
    static std::string text(engine::Transform* root, const char* path) {
        engine::Transform* t = root ? root->find(path) : nullptr;
        auto* label = t ? t->gameObject()->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : "(none)";
    }
};

TEST_F(GuildPagesTest, TheOverviewPlacesTheLeaderAndFourEldersAndTheLeadersTapListsTheOthers) {
    // The leader comes after two elders in the list; a fifth elder finds no head.
    cacheGuild(2, {{6002, 2}, {6001, 1}, {6003, 2}, {6004, 2}, {6005, 2}, {6006, 3}});
    features::guild::GuildPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->ShowPage(features::guild::GuildPanel::Page::Overview);
    frames(2);
    auto* overview = page<features::guild::GuildOverviewPage>(*panel, "OverviewPage");
    ASSERT_NE(overview, nullptr);
    ASSERT_TRUE(overview->gameObject()->activeSelf());
    // The cached order is 5001, 6002, 6001, 6003, 6004, 6005, 6006. The leader is picked out for
    // head 0 from wherever he stands, and the elders fill heads 1 to 4 in list order, so 6005 is
    // left over and the common member 6006 gets no head.
    EXPECT_EQ(overview->head(0)->RoleId(), 6001);
    EXPECT_TRUE(overview->head(0)->IsLeader());
    EXPECT_EQ(overview->head(1)->RoleId(), 5001);
    EXPECT_EQ(overview->head(2)->RoleId(), 6002);
    EXPECT_EQ(overview->head(3)->RoleId(), 6003);
    EXPECT_EQ(overview->head(4)->RoleId(), 6004) << "the fourth elder fills the last head";
    // The last head stands two steps of 118 along, at x 236.
    EXPECT_EQ(overview->head(4)->transform().localPosition().x, 2 * 118.0f);
    EXPECT_EQ(text(&overview->head(2)->transform(), "Name"), gui::escapeMarkup("[ff0000]M6002"));
    EXPECT_TRUE(overview->editNoticeShown()) << "an elder edits the notice";
    // An elder's tap opens nothing.
    overview->head(0)->onTap();
    frames(2);
    EXPECT_EQ(manager().currentPopup(), nullptr);

    panel->ShowPage(features::guild::GuildPanel::Page::Overview);  // the same page again hides it
    EXPECT_FALSE(overview->gameObject()->activeSelf());
    cacheGuild(1, {{6002, 2}, {6003, 3}});
    // The guild changed while the page was hidden, so this showing has to read it again: 5001
    // leads, 6002 is on head 1, and nobody is left for head 2. The id -1 marks an empty head;
    // without the clearing, 6002 would still stand on head 2 from the first showing as well.
    panel->ShowPage(features::guild::GuildPanel::Page::Overview);
    EXPECT_EQ(overview->head(0)->RoleId(), 5001);
    EXPECT_EQ(overview->head(2)->RoleId(), -1) << "every showing clears the heads first";
    // The tapped head decides what the list is for: the leader's own head gives appoint type 1 and
    // an elder's head gives 0. The rows are 6002 and 6003 both times.
    for (int head : {0, 1}) {
        overview->head(head)->onTap();
        frames(2);
        engine::GameObject* popupGo = manager().currentPopup();
        ASSERT_NE(popupGo, nullptr);
        auto* list = popupGo->getComponent<features::guild::GuildManagerListPopup>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->rowCount(), 2u) << "every member but the player";
        EXPECT_EQ(list->appointType(), head == 0 ? 1 : 0);
        manager().CloseAllPopups();
        frames(2);
    }
}

TEST_F(GuildPagesTest, ThePanelMakesItsCurrencyBarAndAsksForTheBossDotsOnceReady) {
    std::vector<std::array<int, 3>> bars;
    int dotAsks = 0, redraws = 0;
    // Both hooks go in before the panel opens, since it calls them while opening. The function
    // returned here is what the panel calls to redraw the bar, so counting its calls shows when
    // the values are read again.
    features::guild::guildServices().makeMoneyBar = [&](engine::Transform* parent,
                                                        std::array<int, 3> cells) {
        EXPECT_NE(parent, nullptr);
        bars.push_back(cells);
        return features::guild::GuildServices::MoneyBarRedraw([&redraws] { ++redraws; });
    };
    features::guild::guildServices().computeBossDots = [&] { ++dotAsks; };
    cacheGuild(3, {{6001, 1}});
    features::guild::GuildPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0], (std::array<int, 3>{9, 1, 2}));
    EXPECT_EQ(dotAsks, 1);
    // Opening may already have redrawn the bar, so the check is for growth from this point and not
    // for a fixed number.
    const int before = redraws;
    auto award = core::Bundle::create();
    // The flag in the bundle turns the boss dot on; the check reads it from the dot's scale, 1
    // when shown.
    award->setValue("guildAward", true);
    core::MsgManager::Instance().SendMsg(core::MsgID::GUILD_BOSS_AWARD_DOT, award);
    EXPECT_GT(redraws, before) << "every refresh re-reads the values";
    EXPECT_EQ(panel->transform().find("ButtonBoss/Dot")->localScale().x, 1);
    // The icon row spaced by the first icon's touch box, with the rank icon when it shows.
    const bool rank = panel->transform().find("Icons/Rank")->gameObject()->activeSelf();
    // With 96 per icon the rules icon stands at -192 when the rank icon shows and at -144 when it
    // does not: one icon fewer moves the start by half an icon, which keeps the row centred.
    EXPECT_EQ(panel->transform().find("Icons/Rules")->localPosition().x, (rank ? -2.0f : -1.5f) * 96);
}

TEST_F(GuildPagesTest, APageStandsInPlaceOfTheHeaderNoticeMaterialsAndMatchButtons) {
    // Reports the match as open for the length of this test. The destructor puts the old hook
    // back, so it returns even when an ASSERT leaves the test early.
    struct MatchOpen {
        std::function<bool()> saved = features::guild::guildServices().localMatchOpen;
        // The member above is initialised before this body runs, so it holds the old hook and not
        // the new one.
        MatchOpen() { features::guild::guildServices().localMatchOpen = [] { return true; }; }
        ~MatchOpen() { features::guild::guildServices().localMatchOpen = saved; }
    } matchOpen;
    cacheGuild(3, {{6001, 1}});
    features::guild::GuildPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // The match button can stand in this list because the hook above reports the match as open.
    const char* const home[] = {"Header", "Notice", "Materials", "ButtonMatch", "ButtonGlobalMatch"};
    auto homeShown = [&](bool shown) {
        for (const char* path : home)
            EXPECT_EQ(panel->transform().find(path)->gameObject()->activeSelf(), shown) << path;
    };
    using Page = features::guild::GuildPanel::Page;
    homeShown(true);
    // Each page covers the middle of the panel; switching straight to the other keeps the home
    // parts away, and closing the page brings them back.
    for (Page shownPage : {Page::Overview, Page::Members}) {
        // The second turn asks for the member page while the overview still shows, so it tests a
        // direct switch with no closing in between.
        panel->ShowPage(shownPage);
        homeShown(false);
    }
    EXPECT_TRUE(panel->transform().find("MemberPage")->gameObject()->activeSelf());
    EXPECT_FALSE(panel->transform().find("OverviewPage")->gameObject()->activeSelf());
    // A refresh while the page stands (a broadcast, the role values) keeps the match button away.
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_ROLE_BASE_INFO);
    homeShown(false);
    // Asking for the page that is already showing closes it, which is the way back to the home
    // parts.
    panel->ShowPage(Page::Members);
    homeShown(true);
}

TEST_F(GuildPagesTest, TheOverviewWithoutTheOwnRecordLogsOnATap) {
    cacheGuild(3, {{6001, 1}});
    features::guild::GuildPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // Changed after the panel has opened, so the overview looks for a role that no member has. The
    // constructor sets 5001 again for the next test.
    app::PlayerData::Instance().roleId = 4242;  // not among the members
    panel->ShowPage(features::guild::GuildPanel::Page::Overview);
    auto* overview = page<features::guild::GuildOverviewPage>(*panel, "OverviewPage");
    ASSERT_NE(overview, nullptr);
    // Without the own record there is no position to go by, and the page takes that as no right to
    // edit.
    EXPECT_FALSE(overview->editNoticeShown());
    // The capture starts just before the tap, so the message is tied to the tap and not to showing
    // the page. The tap needs the player's own position to choose what to open; lacking it, it has
    // to log and stop.
    engine::LogCapture log;
    overview->head(0)->onTap();
    EXPECT_TRUE(log.contains("GuildOverview : mMember is null."));
}

TEST_F(GuildPagesTest, TheMemberPageShowsManagersTheirButtonsAndOpensItsOwnApplicantList) {
    cacheGuild(1, {{6002, 2}, {6003, 3}});
    features::guild::GuildPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->ShowPage(features::guild::GuildPanel::Page::Members);
    frames(2);
    auto* members = page<features::guild::GuildMemberPage>(*panel, "MemberPage");
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(members->itemCount(), 3u);
    EXPECT_TRUE(members->managerButtonsShown());
    engine::Transform* manage = members->transform().find("Buttons/ButtonManage");
    // With the managers' buttons on show, quit mirrors the manage button: the same distance from
    // the centre, on the positive side.
    EXPECT_EQ(members->transform().find("Buttons/ButtonQuit")->localPosition().x, std::abs(manage->localPosition().x));
    EXPECT_EQ(text(members->transform().find("Items/Row1"), "Name"), gui::escapeMarkup("[ff0000]M6002"));
    // Items go down from 240 in steps of 80, so the third stands at 240 - 160 = 80.
    EXPECT_EQ(members->transform().find("Items/Row2")->localPosition().y, 240 - 2 * 80.0f);

    // The page sends the request and opens the applicant popup when the reply comes. The member
    // popup listens for the same reply, so the page must open its popup for its own request alone.
    members->onApplications();
    EXPECT_EQ(sent(14109), 1);
    auto res = std::make_shared<mg::PBMsgGetGuildApplicationRes>();
    for (int32_t id : {7001, 7002}) {
        mg::PBGuildApplication* a = res->mutable_application_list()->add_application_list();
        a->set_role_id(id);
        a->set_role_name("[-]App");
        a->set_role_level(30);
        a->mutable_role_display()->set_role_id(id);
    }
    core::BundlePtr b = core::Bundle::create();
    b->setValue("res", std::shared_ptr<const mg::PBMsgGetGuildApplicationRes>(res));
    core::MsgManager::Instance().SendMsg(core::MsgID::GUILD_APPLICANT_MANAGE_INIT, b);
    frames(2);
    engine::GameObject* popupGo = manager().currentPopup();
    ASSERT_NE(popupGo, nullptr);
    auto* applicants = popupGo->getComponent<features::guild::GuildApplicantManagePopup>();
    ASSERT_NE(applicants, nullptr);
    EXPECT_EQ(applicants->rowCount(), 2u);
    EXPECT_EQ(text(&popupGo->transform(), "MemberNum"), "3/30");
    EXPECT_EQ(text(popupGo->transform().find("Rows/Row1"), "Name"), gui::escapeMarkup("[-]App"));
    EXPECT_EQ(popupGo->transform().find("Rows/Row1")->localPosition().y, -100);
    // Row1 is the second applicant, so the request must carry 7002: the id follows the row that
    // was tapped.
    ASSERT_TRUE(tapAt(*popupGo, "Rows/Row1/ButtonAgree"));
    auto handled = sentOf<mg::PBMsgHandleGuildApplicationReq>(14099);
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0]->role_id(), 7002);
    EXPECT_EQ(handled[0]->handle_type(), 1);
    // The same list again, not asked for by the page, opens nothing more.
    manager().CloseAllPopups();
    frames(10);
    // The first reply has used up the page's request, so the same bundle must now open nothing;
    // otherwise a list fetched for another screen would bring this popup up over it.
    core::MsgManager::Instance().SendMsg(core::MsgID::GUILD_APPLICANT_MANAGE_INIT, b);
    frames(10);
    EXPECT_EQ(manager().CheckPanelBase(features::guild::GuildApplicantManagePopup::kPath), nullptr);
}

TEST_F(GuildPagesTest, ACommonMembersPageHasOnlyTheCentredQuitAndFewMembersCannotBeManaged) {
    cacheGuild(3, {{6001, 1}});
    features::guild::GuildPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->ShowPage(features::guild::GuildPanel::Page::Members);
    auto* members = page<features::guild::GuildMemberPage>(*panel, "MemberPage");
    ASSERT_NE(members, nullptr);
    EXPECT_FALSE(members->managerButtonsShown());
    // With the managers' buttons hidden, quit takes the middle, x 0, in place of its mirrored
    // spot.
    EXPECT_EQ(members->transform().find("Buttons/ButtonQuit")->localPosition().x, 0);
    // Shrinking the guild destroys the extra item.
    cacheGuild(1, {});
    // The page is still showing, so the first call hides it and the second shows it again, which
    // builds the items from the smaller guild.
    panel->ShowPage(features::guild::GuildPanel::Page::Members);
    panel->ShowPage(features::guild::GuildPanel::Page::Members);
    EXPECT_EQ(members->itemCount(), 1u);
    // The one member left is the player, so there is nobody to manage and the popup stays shut.
    members->onManage();
    frames(2);
    EXPECT_EQ(manager().currentPopup(), nullptr) << "one member is not managed";
    // Quitting asks in an alert first. Its OK sends the same message as the leader's actions on
    // others, here with type 5 and the player's own role id.
    members->onQuit();
    frames(2);
    ASSERT_TRUE(tapAt(*engine::GameObject::find("AlertCanvas"), "AlertCommon(Clone)/offset/ButtonOK"));
    auto quit = sentOf<mg::PBMsgGuildMemberManageReq>(14101);
    ASSERT_EQ(quit.size(), 1u);
    EXPECT_EQ(quit[0]->manage_type(), 5);
    EXPECT_EQ(quit[0]->role_id(), 5001);
}

TEST_F(GuildPagesTest, AMemberItemOpensTheInformationPopupAndABundleWithoutAMemberHidesIt) {
    cacheGuild(3, {{6001, 1}});
    features::guild::GuildPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->ShowPage(features::guild::GuildPanel::Page::Members);
    frames(2);
    // Items keep the cached order, so Row1 is 6001, the member cached after the player.
    ASSERT_TRUE(tapAt(*panel->gameObject(), "MemberPage/Items/Row1"));
    frames(4);
    engine::GameObject* popupGo = manager().currentPopup();
    ASSERT_NE(popupGo, nullptr);
    ASSERT_NE(popupGo->getComponent<features::guild::GuildMemberInfoPopup>(), nullptr);
    EXPECT_EQ(text(&popupGo->transform(), "Item/Name"), gui::escapeMarkup("[ff0000]M6001"));
    // In this popup ButtonQuit closes the popup itself; ten frames let it go before the manager is
    // asked for it again.
    ASSERT_TRUE(tapAt(*popupGo, "ButtonQuit"));
    frames(10);
    EXPECT_EQ(manager().CheckPanelBase(features::guild::GuildMemberInfoPopup::kPath), nullptr);

    engine::LogCapture log;
    // An empty bundle still opens the popup. It has to log the missing member and hide its item,
    // or an item belonging to nobody would be on show.
    manager().ShowPopup(features::guild::GuildMemberInfoPopup::kPath, core::Bundle::create());
    frames(2);
    popupGo = manager().currentPopup();
    ASSERT_NE(popupGo, nullptr);
    EXPECT_TRUE(log.contains("GuildMemberPage : bundle must contain memberList."));
    EXPECT_FALSE(popupGo->transform().find("Item")->gameObject()->activeSelf());
}

TEST_F(GuildPagesTest, AnApplicantWithoutARoleIdIsNotSentAndAMissingLevelCountsOne) {
    auto res = std::make_shared<mg::PBMsgGetGuildApplicationRes>();
    res->mutable_application_list()->add_application_list()->set_role_id(-1);
    core::BundlePtr b = core::Bundle::create();
    b->setValue("res", std::shared_ptr<const mg::PBMsgGetGuildApplicationRes>(res));
    // Both numbers come in through the bundle, as no guild is cached in this test. No capacity is
    // found for level 99, so 1 stands in and the label reads 4/1.
    b->setValue("memberNum", 4);
    b->setValue("guildLevel", 99);
    auto* popup = open<features::guild::GuildApplicantManagePopup>(
        features::guild::GuildApplicantManagePopup::kPath, b);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(text(&popup->transform(), "MemberNum"), "4/1");
    engine::LogCapture log;
    // The row is drawn although -1 is no usable role id; the check comes at the tap, which logs
    // the id and sends nothing.
    ASSERT_TRUE(tapAt(*popup->gameObject(), "Rows/Row0/ButtonRefuse"));
    EXPECT_EQ(sent(14099), 0);
    EXPECT_TRUE(log.contains("Handle guild applicant role id error : -1"));
}

TEST_F(GuildPagesTest, AnotherMembersFaceAsksForTheRoleCardAndRowsCarryNamePlates) {
    cacheGuild(1, {{6002, 2}});
    auto* popup = open<features::guild::GuildMemberManagePopup>(
        features::guild::GuildMemberManagePopup::kPath);
    ASSERT_NE(popup, nullptr);
    // The popup sorts the leader, here the player, to Row0, so the elder is on Row1.
    engine::Transform* elder = popup->transform().find("Member/Rows/Row1");
    ASSERT_NE(elder, nullptr);
    // The plate is an instance hung under VIPRoot, and it takes over the name from the row's own
    // label, which is then switched off so that the name does not show twice.
    auto* plate = elder->find("VIPRoot/PlayerName(Clone)");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(text(plate, "Name"), gui::escapeMarkup("[ff0000]M6002"));
    EXPECT_FALSE(elder->find("VIPRoot/Name")->gameObject()->activeSelf()) << "the plate shows the name";
    ASSERT_TRUE(tapAt(*popup->gameObject(), "Member/Rows/Row1/Face"));
    auto asked = sentOf<module_chat::PBMsgChatRoleInfoReq>(11524);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->role_id(), 6002);
    // Row0 is the player, so the count must stay at the one request made for the elder's face.
    ASSERT_TRUE(tapAt(*popup->gameObject(), "Member/Rows/Row0/Face"));
    EXPECT_EQ(sent(11524), 1) << "the own face shows the team instead";
}

}  // namespace
