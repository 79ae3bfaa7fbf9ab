// The member, apply-limit, title, build and boss screens from their shipped templates: the
// member list sorted in place with the application list asked for by managers only, handled
// applications leaving the screen when the server's list comes back empty, the manage page for
// each pair of positions, the apply limit kept as stored or cleared, the title choice with its
// request, build rows filled by kind with one paid build at a time, and the boss popup drawing a
// boss the table lacks as a placeholder without a battle.
#include <gtest/gtest.h>

#include "guild_popup_fixture.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/guild/guild_boss_screens.h"
#include "features/guild/guild_build_screens.h"
#include "features/guild/guild_cache.h"
#include "features/guild/guild_member_screens.h"
#include "features/guild/guild_services.h"
#include "gui/input_field.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_guild.pb.h"

namespace {

namespace mg = module_guild;

// A test here fills the guild cache or an opening bundle, opens a screen from its template and
// acts on it by taps or direct calls. Server replies are played by posting them through the
// message manager. The results are then read from the screen's own objects and from the requests
// recorded under each message number, so both the display and the traffic are checked.
class GuildMemberScreensTest : public guildtest::GuildPopupTest {
protected:
    GuildMemberScreensTest() {
        core::LanguageUtil::Init("Guild_Title_5 = Pure Consort\nGuild_Title_7 = Lady\nGuild_Title = Title: {0}\n"
                                 "Common_Num1OfNum2_C = {0} of {1}\nGuild_Boss_Unknown = ???\n");
        // The same id that cacheGuild gives to the member "Me", so the player has a record in the
        // cached guild and, through it, a position.
        app::PlayerData::Instance().roleId = 5001;
    }
    // A guild of four: the player at `myPos`, a leader (unless the player leads), an elder, a member.
    static void cacheGuild(int myPos) {
        auto detail = std::make_shared<mg::PBGuildDetailInfo>();
        detail->mutable_brief_info()->set_guild_name("Plum");
        detail->mutable_brief_info()->set_guild_level(1);
        // Chosen because it is not a whole number of ten thousands: the limit as stored and the
        // limit as shown then differ, and the apply-limit test can tell which one is sent.
        detail->mutable_brief_info()->set_need_role_power(15'000);
        // Type 1 differs from the 0 that the Auto tab sends, so choosing Auto there counts as a
        // change.
        detail->mutable_brief_info()->set_apply_type(1);
        auto add = [&](int32_t id, int pos, int contribution, const char* name) {
            mg::PBGuildMember* m = detail->mutable_member_list()->add_memeber_list();
            m->mutable_role_display()->set_role_id(id);
            m->mutable_role_display()->set_role_name(name);
            m->set_guild_position(pos);
            m->set_contribution(contribution);
        };
        // The player goes in first whatever the position, so the list starts out of order unless
        // the player leads, and a test can see the sort. With position 3 the order in is 5001,
        // 6001, 6002, 6003 and the order wanted is 6001, 6002, 6003, 5001, since a contribution of
        // 99 goes before 10.
        add(5001, myPos, 10, "Me");
        // With the player at position 1 this record is left out, so the guild has one leader and
        // three members instead of four.
        if (myPos != 1) add(6001, 1, 0, "Lead");
        // The colour tag shows whether a row writes names as plain text or lets them act as
        // markup.
        add(6002, 2, 5, "[ff0000]Elder");
        add(6003, 3, 99, "Common");
        features::guild::CachedGuildData::Instance().InitGuildData(detail);
    }
    static void post(int32_t id, const std::shared_ptr<const google::protobuf::Message>& res) {
        core::BundlePtr b = core::Bundle::create();
        b->setValue("res", res);
        core::MsgManager::Instance().SendMsg(id, b);
    }
    template <typename T>
    static void postRes(int32_t id, std::shared_ptr<T> res) {
        core::BundlePtr b = core::Bundle::create();
        // T is taken from the argument, so the reply keeps its own message type. It is stored as a
        // pointer to const T, the same form the opening bundles in these tests use.
        b->setValue("res", std::shared_ptr<const T>(res));
        core::MsgManager::Instance().SendMsg(id, b);
    }
    // The cache outlives the fixture. Left full, it would hand this test's guild to the next one,
    // and some tests here open their screens without caching a guild of their own.
    void TearDown() override { features::guild::CachedGuildData::Instance().Clear(); }
};

// Both ways to the applications are tried at position 3: opening the popup must not send the list
// request, and asking for the tab must leave the member tab in place.
TEST_F(GuildMemberScreensTest, ACommonMemberSeesMembersOnlyAndAsksForNoApplications) {
    cacheGuild(3);
    auto* popup = open<features::guild::GuildMemberManagePopup>(
        features::guild::GuildMemberManagePopup::kPath);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(sent(14109), 0) << "a common member's request would only be refused";
    EXPECT_EQ(popup->shownMembers(), 4u);
    // Sorted in place on the cache: leader, elder, then the members by contribution.
    const auto& list = features::guild::CachedGuildData::Instance().MemberList();
    EXPECT_EQ(list[0]->role_display().role_id(), 6001);
    EXPECT_EQ(list[1]->role_display().role_id(), 6002);
    EXPECT_EQ(list[2]->role_display().role_id(), 6003);
    // Rows count from 0, so Row1 is the second of the sorted list, the elder, whom a common member
    // has no power to manage.
    engine::Transform* row1 = popup->transform().find("Member/Rows/Row1");
    ASSERT_NE(row1, nullptr);
    EXPECT_EQ(row1->localPosition().y, -157);
    auto* name = row1->find("VIPRoot/Name")->gameObject()->getComponent<gui::UILabel>();
    EXPECT_EQ(name->text(), gui::escapeMarkup("[ff0000]Elder"));
    EXPECT_FALSE(row1->find("ButtonManager")->gameObject()->activeSelf());
    popup->onApplicationsTab();
    EXPECT_EQ(popup->tab(), features::guild::GuildMemberManagePopup::Member);
}

// An elder counts as a manager, so opening the popup sends the list request once. The test then
// answers by hand, first with two applicants and later with none.
TEST_F(GuildMemberScreensTest, ManagersListApplicationsAndAnEmptyListEmptiesThem) {
    cacheGuild(2);
    auto* popup = open<features::guild::GuildMemberManagePopup>(
        features::guild::GuildMemberManagePopup::kPath);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(sent(14109), 1);
    auto res = std::make_shared<mg::PBMsgGetGuildApplicationRes>();
    for (int32_t id : {7001, 7002}) {
        mg::PBGuildApplication* a = res->mutable_application_list()->add_application_list();
        a->set_role_id(id);
        a->set_role_name("Applicant");
        a->mutable_role_display()->set_role_id(id);
        // The two applicants differ in VIP level, 12 against 0, so one reply checks both a shown
        // badge and a hidden one.
        a->mutable_role_display()->set_vip_lvl(id == 7001 ? 12 : 0);
    }
    postRes(core::MsgID::GUILD_APPLICANT_MANAGE_INIT, res);
    frames(2);
    popup->onApplicationsTab();
    EXPECT_EQ(popup->tab(), features::guild::GuildMemberManagePopup::MemberCheck);
    EXPECT_EQ(popup->shownApplications(), 2u);
    engine::Transform* row0 = popup->transform().find("MemberCheck/Rows/Row0");
    ASSERT_NE(row0, nullptr);
    EXPECT_TRUE(row0->find("Vip")->gameObject()->activeSelf());
    EXPECT_FALSE(popup->transform().find("MemberCheck/Rows/Row1/Vip")->gameObject()->activeSelf());
    // The tap goes through Row0, so the role id in the request must come from that row's
    // applicant, 7001, and not from 7002. Agreeing goes out as handle type 1.
    ASSERT_TRUE(tapAt(*row0->gameObject(), "ButtonAgree"));
    auto handled = sentOf<mg::PBMsgHandleGuildApplicationReq>(14099);
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0]->role_id(), 7001);
    EXPECT_EQ(handled[0]->handle_type(), 1);
    // Another manager handled the rest: the server's list comes back empty.
    postRes(core::MsgID::GUILD_APPLICANT_MANAGE_INIT, std::make_shared<mg::PBMsgGetGuildApplicationRes>());
    frames(2);
    // The empty reply has to replace the rows and the cached list alike. Taken as nothing to do,
    // it would leave 7002 on screen to be handled a second time.
    EXPECT_EQ(popup->shownApplications(), 0u);
    EXPECT_TRUE(features::guild::CachedGuildData::Instance().ApplyList().empty());
}

TEST_F(GuildMemberScreensTest, TheManagePageForEachPairOfPositions) {
    // The state is the page's number for a pair of positions: 1 for the leader over an elder, 0
    // for the leader over a common member, 2 for an elder over a common member.
    struct Case {
        int myPos;
        int32_t target;
        bool shown;
        int state;
    };
    for (const Case& c : {Case{1, 6002, true, 1}, Case{1, 6003, true, 0}, Case{2, 6003, true, 2}}) {
        // The guild and the popup are made again for each case, so a page state left by one pair
        // cannot pass for the next.
        cacheGuild(c.myPos);
        auto* popup = open<features::guild::GuildMemberManagePopup>(
            features::guild::GuildMemberManagePopup::kPath);
        ASSERT_NE(popup, nullptr);
        engine::Transform* rows = popup->transform().find("Member/Rows");
        engine::GameObject* row = nullptr;
        // The row is found by role id because the sort decides its place: 6003 is third when the
        // player leads a guild of three, and fourth when the player is one of two elders. Rows
        // without a member are passed over.
        for (int i = 0; i < rows->childCount(); ++i)
            if (auto* item = rows->child(i)
                                 ->gameObject()
                                 ->getComponent<features::guild::GuildMemberManageItem>())
                if (item->member() && item->member()->role_display().role_id() == c.target) row = item->gameObject();
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(tapAt(*row, "ButtonManager"));
        ASSERT_NE(popup->page(), nullptr);
        EXPECT_EQ(popup->page()->gameObject()->activeSelf(), c.shown) << c.myPos << " over " << c.target;
        EXPECT_EQ(popup->page()->state(), c.state);
        // Of these pairs, the leader over an elder is the one that offers a swap; the button stays
        // off for the other two.
        EXPECT_EQ(popup->page()->transform().find("ButtonSwap")->gameObject()->activeSelf(), c.state == 1);
        // A member change hides the page.
        core::MsgManager::Instance().SendMsg(core::MsgID::GUILD_MEMEBER_MANAGER_POPUP_RF);
        frames(2);
        EXPECT_FALSE(popup->page()->gameObject()->activeSelf());
        manager().CloseAllPopups();
        frames(2);
    }
}

// Each action takes the player's path: the row's manage button, the button on the page, then OK in
// the alert. The test does not change the cached guild in between, so 6002 can be kicked, swapped
// and stripped of the appointment in turn.
TEST_F(GuildMemberScreensTest, TheLeadersActionsAreConfirmedAndSent) {
    cacheGuild(1);
    auto* popup = open<features::guild::GuildMemberManagePopup>(
        features::guild::GuildMemberManagePopup::kPath);
    ASSERT_NE(popup, nullptr);
    // The row is looked up on each use instead of being kept, since a refresh between actions may
    // refill the rows. An id that is not listed gives null, and act dereferences the result, so a
    // target must be in the cached guild.
    auto rowOf = [&](int32_t id) -> engine::GameObject* {
        engine::Transform* rows = popup->transform().find("Member/Rows");
        for (int i = 0; i < rows->childCount(); ++i)
            if (auto* item = rows->child(i)
                                 ->gameObject()
                                 ->getComponent<features::guild::GuildMemberManageItem>())
                if (item->member() && item->member()->role_display().role_id() == id) return item->gameObject();
        return nullptr;
    };
    // An ASSERT inside the lambda returns from the lambda alone. The test body goes on, and the
    // counts of sent requests further down show up an action that was cut short.
    auto act = [&](int32_t target, const char* button) {
        ASSERT_TRUE(tapAt(*rowOf(target), "ButtonManager"));
        ASSERT_TRUE(tapAt(*popup->page()->gameObject(), button));
        ASSERT_TRUE(manager().AlertExist()) << button;
        ASSERT_TRUE(tapAt(*manager().currentAlert(), "offset/ButtonOK"));
        // The page stays until the member change the server's answer brings.
        EXPECT_TRUE(popup->page()->gameObject()->activeSelf());
        // This message hides the page, so the next action starts from the list again.
        core::MsgManager::Instance().SendMsg(core::MsgID::GUILD_MEMEBER_MANAGER_POPUP_RF);
        frames(2);
    };
    act(6002, "ButtonKick");
    act(6002, "ButtonSwap");
    act(6002, "ButtonDissoveAppoint");
    act(6003, "ButtonAppoint");
    // Three of the four actions share one message and differ by manage type: kick is 1, swap is 4
    // and removing the appointment is 2.
    auto manage = sentOf<mg::PBMsgGuildMemberManageReq>(14101);
    ASSERT_EQ(manage.size(), 3u);
    EXPECT_EQ((std::vector<int>{manage[0]->manage_type(), manage[1]->manage_type(), manage[2]->manage_type()}),
              (std::vector<int>{1, 4, 2}));
    for (const auto& m : manage) EXPECT_EQ(m->role_id(), 6002);
    // An appointment has a message of its own, which carries a list of role ids, here the single
    // id 6003.
    auto appoint = sentOf<mg::PBMsgAppointGuildPositionReq>(14115);
    ASSERT_EQ(appoint.size(), 1u);
    EXPECT_EQ(appoint[0]->appoint_type(), 2);
    EXPECT_EQ(std::vector<int32_t>(appoint[0]->role_id().begin(), appoint[0]->role_id().end()),
              (std::vector<int32_t>{6003}));
    // The title button opens the title popup for the member, without a confirmation.
    ASSERT_TRUE(tapAt(*rowOf(6003), "ButtonManager"));
    ASSERT_TRUE(tapAt(*popup->page()->gameObject(), "ButtonSetTitle"));
    frames(2);
    EXPECT_NE(manager().CheckPanelBase(features::guild::GuildAppointPopup::kPath), nullptr);
}

// One popup stays open through four confirms, and the request count tells which were sent: none
// for the untouched form, one for the changed tab, one for the emptied input and none for the
// badly written number.
TEST_F(GuildMemberScreensTest, TheApplyLimitKeepsTheStoredLimitAndCanClearIt) {
    cacheGuild(1);
    auto* popup =
        open<features::guild::GuildApplyLimitPopup>(features::guild::GuildApplyLimitPopup::kPath);
    ASSERT_NE(popup, nullptr);
    auto* input = popup->transform().find("Input")->gameObject()->getComponent<gui::UIInput>();
    // The field counts in ten thousands and drops the rest: 15,000 / 10,000 shows as 1.
    EXPECT_EQ(input->value(), "1");
    popup->onConfirm();
    EXPECT_EQ(sent(14105), 0) << "nothing changed";
    // Changing the tab leaves the input as it was, so the limit must go out unchanged. Working it
    // out from the shown 1 would lower it to 10,000 without the player asking.
    popup->SelectTab(features::guild::GuildApplyLimitPopup::Auto);
    popup->onConfirm();
    auto reqs = sentOf<mg::PBMsgGuildApplyLevelLimitReq>(14105);
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0]->apply_type(), 0);
    EXPECT_EQ(reqs[0]->power_limit(), 15'000) << "the stored limit, not the shown one times 10,000";
    input->setValue("");
    popup->onConfirm();
    input->setValue("012");
    popup->onConfirm();
    reqs = sentOf<mg::PBMsgGuildApplyLevelLimitReq>(14105);
    ASSERT_EQ(reqs.size(), 2u) << "a leading zero is refused";
    EXPECT_EQ(reqs[1]->power_limit(), 0) << "an empty input clears the limit";
    // The popup is still open at this point; the reply is what closes it, and the cached limit and
    // type take the values the reply carries.
    auto res = std::make_shared<mg::PBMsgGuildApplyLevelLimitRes>();
    res->set_apply_type(0);
    res->set_power_limit(0);
    postRes(core::MsgID::GUILD_APPLY_LIMIT_RES, res);
    frames(2);
    EXPECT_EQ(features::guild::CachedGuildData::Instance().BriefInfo()->need_role_power(), 0);
    EXPECT_EQ(features::guild::CachedGuildData::Instance().BriefInfo()->apply_type(), 0);
    EXPECT_EQ(manager().currentPopup(), nullptr);
}

// No guild is cached here: the title, the role id and the name reach the popup through the opening
// bundle alone.
TEST_F(GuildMemberScreensTest, TheTitleChoiceTogglesAndIsSent) {
    core::BundlePtr b = core::Bundle::create();
    b->setValue("guild_title", 5);
    b->setValue("roleid", 6003);
    b->setValue("rolename", std::string("Common"));
    auto* popup =
        open<features::guild::GuildAppointPopup>(features::guild::GuildAppointPopup::kPath, b);
    ASSERT_NE(popup, nullptr);
    // The argument is a title number and not a place on the screen, so row(3) is the first one
    // that exists.
    ASSERT_NE(popup->row(3), nullptr);
    EXPECT_EQ(popup->row(1), nullptr);
    EXPECT_EQ(popup->row(2), nullptr) << "the two highest titles are never offered";
    // Two updates of 0.05 move the message manager on by 0.1, enough for the delayed re-marking to
    // run. A mark read without this still shows the state before the last choice.
    auto settle = [] { core::MsgManager::Instance().Update(0.05); core::MsgManager::Instance().Update(0.05); };
    EXPECT_FALSE(popup->row(5)->selected()) << "the rows re-mark a moment after the choice changes";
    settle();
    EXPECT_TRUE(popup->row(5)->selected());
    EXPECT_EQ(popup->row(4)->transform().localPosition().x - popup->row(3)->transform().localPosition().x, 242);
    // Touching the chosen title again takes it back, so 5 becomes 0, which means no title.
    // SelectedTitle changes at once, while the marks on the rows follow later.
    popup->row(5)->onTouch();
    EXPECT_EQ(popup->SelectedTitle(), 0);
    popup->row(7)->onTouch();
    settle();
    EXPECT_EQ(popup->SelectedTitle(), 7);
    EXPECT_FALSE(popup->row(5)->selected());
    EXPECT_TRUE(popup->row(7)->selected());
    // Clears 7 the same way, so the confirm must send title 0 for 6003: taking a title away is a
    // request too, not an empty choice to be ignored.
    popup->row(7)->onTouch();
    settle();
    popup->onConfirm();
    auto reqs = sentOf<mg::PBMsgSetGuildTitleReq>(14125);
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0]->guild_title(), 0);
    EXPECT_EQ(reqs[0]->role_id(), 6003);
}

TEST_F(GuildMemberScreensTest, BuildRowsByKindOneBuildAtATime) {
    auto open3 = std::make_shared<mg::PBMsgEnterGuildBuildRes>();
    // Three builds with kind 2 twice do not fit the popup's two rows. It logs the error and leaves
    // both rows hidden instead of offering a part of the list.
    for (int t : {1, 2, 2}) open3->mutable_build_list()->add_build_list()->set_build_type(t);
    core::BundlePtr bad = core::Bundle::create();
    bad->setValue("res", std::shared_ptr<const mg::PBMsgEnterGuildBuildRes>(open3));
    auto* broken =
        open<features::guild::GuildBuildPopup>(features::guild::GuildBuildPopup::kPath, bad);
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(log.contains("Holy Shit."));
    EXPECT_FALSE(broken->silverRow()->gameObject()->activeSelf());
    EXPECT_FALSE(broken->goldRow()->gameObject()->activeSelf());
    manager().CloseAllPopups();
    frames(2);

    auto res = std::make_shared<mg::PBMsgEnterGuildBuildRes>();
    // The reply lists kind 2 before kind 1. A popup that filled its rows by index would put the
    // price of 50 on the silver row.
    for (auto [type, price] : {std::pair{2, 50}, std::pair{1, 20000}}) {
        mg::PBGuildBuild* b = res->mutable_build_list()->add_build_list();
        b->set_build_type(type);
        b->set_need_money(price);
    }
    // The builds left are the total less those done: 2 - 1 = 1.
    res->set_total_build_num(2);
    res->set_cur_build_num(1);
    core::BundlePtr b = core::Bundle::create();
    b->setValue("res", std::shared_ptr<const mg::PBMsgEnterGuildBuildRes>(res));
    auto* popup =
        open<features::guild::GuildBuildPopup>(features::guild::GuildBuildPopup::kPath, b);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->buildsLeft(), 1);
    EXPECT_EQ(popup->silverRow()->buildType(), 1);
    auto cost = [](features::guild::GuildBuildItem* row) {
        return row->transform().find("Cost")->gameObject()->getComponent<gui::UILabel>()->text();
    };
    EXPECT_EQ(cost(popup->silverRow()), "20000");
    EXPECT_EQ(cost(popup->goldRow()), "50");
    // Both taps come before a reply. The first sends the request and sets the guard; the second
    // must be dropped, or the player would pay 50 twice.
    ASSERT_TRUE(tapAt(*popup->goldRow()->gameObject(), "ButtonBuild"));
    ASSERT_TRUE(tapAt(*popup->goldRow()->gameObject(), "ButtonBuild"));
    auto reqs = sentOf<mg::PBMsgGuildBuildReq>(14097);
    ASSERT_EQ(reqs.size(), 1u) << "one paid build until its reply";
    EXPECT_EQ(reqs[0]->build_type(), 2);
    auto done = std::make_shared<mg::PBMsgGuildBuildRes>();
    done->set_build_type(2);
    // The reply brings the number done up to the total, so 2 - 2 = 0 builds are left.
    done->set_cur_guild_num(2);
    postRes(core::MsgID::GUILD_BUILD_RES, done);
    frames(2);
    // The effect belongs to the kind named in the reply, 2, so the silver row plays none.
    EXPECT_EQ(popup->goldRow()->effectsPlayed(), 1);
    EXPECT_EQ(popup->silverRow()->effectsPlayed(), 0);
    EXPECT_EQ(popup->buildsLeft(), 0);
    // The guard is free again by now, so the button is off because no build is left and not
    // because a reply is awaited.
    EXPECT_FALSE(popup->goldRow()->buttonEnabled());
    EXPECT_FALSE(popup->buildGuard().pending());
}

TEST_F(GuildMemberScreensTest, ABossTheTableLacksIsAPlaceholderWithoutABattle) {
    for (int position : {1, 2, 3}) {
        module_core::PBRoleGuildBase base;
        base.set_guild_id(9);
        base.set_position(position);
        // The position is read from the player data here, as no guild is cached, so it is set
        // before the popup opens in each turn.
        app::PlayerData::Instance().guildBase = base;
        auto res = std::make_shared<mg::PBMsgEnterGuildBossRes>();
        res->set_boss_id(404);
        // With no health left the boss is shown as killed, and the remaining count is hidden
        // although the reply still reports 2.
        res->set_cur_hp(0);
        res->set_max_hp(100);
        res->set_remain_num(2);
        core::BundlePtr b = core::Bundle::create();
        b->setValue("res", std::shared_ptr<const mg::PBMsgEnterGuildBossRes>(res));
        auto* popup =
            open<features::guild::GuildBossPopup>(features::guild::GuildBossPopup::kPath, b);
        ASSERT_NE(popup, nullptr);
        auto active = [&](const char* path) { return popup->transform().find(path)->gameObject()->activeSelf(); };
        // The leader and an elder, positions 1 and 2, get the button that sets the boss; a common
        // member gets the boss list instead.
        EXPECT_EQ(active("ButtonSetBoss"), position != 3) << position;
        EXPECT_EQ(active("ButtonBossList"), position == 3) << position;
        EXPECT_TRUE(active("Killed"));
        EXPECT_FALSE(active("RemainNum"));
        // Boss 404 has no table row to take a battle from, so the id stays at the "no battle"
        // value and onFight must open nothing.
        EXPECT_EQ(popup->battleId, features::guild::GuildBossPopup::kNoBattle);
        EXPECT_EQ(popup->transform().find("Name")->gameObject()->getComponent<gui::UILabel>()->text(), "???");
        popup->onFight();
        frames(2);
        EXPECT_EQ(manager().CheckPanelBase("panels/GateInfoPopup"), nullptr) << "never another boss's battle";
        manager().CloseAllPopups();
        frames(2);
    }
}

TEST_F(GuildMemberScreensTest, TheDamageRankingShowsTenRowsAPageEachStartingWhereTheTemplatePutsThem) {
    auto list = std::make_shared<mg::PBMsgGuildDamageRankRes>();
    // Damage falls by one per entry, so a text gives away its index: 1000 to 991 fill the first
    // page, and 990 to 986 are left for the second.
    for (int i = 0; i < 15; ++i) {
        mg::PBGuildDamageRank* entry = list->add_rank_list();
        entry->set_damage(1000 - i);
        entry->mutable_role_display()->set_role_id(7000 + i);
        entry->mutable_role_display()->set_role_name("P" + std::to_string(i));
    }
    auto b = core::Bundle::create();
    b->setValue("list", std::shared_ptr<const mg::PBMsgGuildDamageRankRes>(list));
    auto* popup = open<features::guild::GuildBossRankPopup>(features::guild::GuildBossRankPopup::kPath, b);
    ASSERT_NE(popup, nullptr);
    engine::Transform* rows = popup->transform().find("Slide/Rows");
    ASSERT_NE(rows, nullptr);
    // Read before any paging, because the slide moves these rows; a slide that ended short of its
    // start would let the rows drift with each page.
    const engine::Vec3 home = rows->localPosition();
    // A missing row gives "(none)", so the comparison fails with a readable text instead of
    // following a null pointer.
    auto damageOf = [&](int row) {
        engine::Transform* t = rows->find("Row" + std::to_string(row) + "/Damage");
        return t ? t->gameObject()->getComponent<gui::UILabel>()->text() : std::string("(none)");
    };
    EXPECT_EQ(popup->shownRows(), 10);
    EXPECT_EQ(damageOf(9), "991");
    popup->onPage(true);
    frames(60);  // the slide out and back in
    EXPECT_EQ(popup->page(), 2);
    // Only 15 - 10 = 5 entries remain, so the other five rows must go and not keep the damage of
    // the first page.
    EXPECT_EQ(popup->shownRows(), 5);
    EXPECT_EQ(damageOf(0), "990") << "the second page starts at the eleventh entry";
    EXPECT_EQ(rows->localPosition().y, home.y) << "each page's rows start where the template puts them";
}

}  // namespace
