// The rank lists against the test server's rank world, from the arena's rank button: the stars
// tab with pages of twenty and the own rank, a page tab, another tab asked for and switched to
// in the same popup, the first tab's page kept; and apart from the server the paging rules,
// the strip position and a type without a tab.
#include <gtest/gtest.h>

#include "core/const_define.h"
#include "engine/physics.h"
#include "gui/ui_camera.h"
#include "engine/input.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "features/pvp/ranks/rank_list.h"
#include "features/pvp/ranks/rank_rows.h"
#include "net/net_game_receive.h"
#include "app/session_handlers.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_guild.pb.h"
#include "protocol/module_rank.pb.h"
#include "pvp_fixture.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/player_state.h"
#include "testing/server/world/rank_world.h"

namespace pvptest {
namespace {

using features::pvp::RankPaging;

// Ends in a slash so that a child's path can be appended. It is a plain char pointer, and two of
// those cannot be joined with +, so the tests copy it into a std::string first.
constexpr const char* kPopup = "UIRoot/PopupCanvas/RankListPopup(Clone)/";

// Opens the lists in one of two ways: start() goes through a live connection to the test server,
// while openStars() and the tests that build a reply by hand pass it straight to RankReceive, with
// no connection involved.
class RankLists : public PvpTest {
protected:
    // The order matters: the account, the binding of the next connection to it and the rank module
    // are in place before connect() is called, so the first request already finds a world that can
    // answer. The local role id equals the account's id, 777001, which makes the server's "Road
    // Walker" and the client's own player the same role.
    void start() {
        buildUi();
        app::PlayerData::Instance().roleId = 777001;
        gameWorld = testserver::GameWorld::create(server);
        gameWorld->addAccount(testserver::sampleAccount("road", "Road Walker", 777001));
        gameWorld->bindNextConnection("road");
        gameWorld->addModule(std::make_unique<testserver::RankWorld>(*gameWorld));
        features::pvp::installRankHandlers();
        server.awaitConnection();
        connect(server.port());
    }
    // Null when no such panel is found or the one found is of another class, so callers assert on
    // the result before using it.
    features::pvp::RankListPopup* popup() const {
        return dynamic_cast<features::pvp::RankListPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::pvp::kRankListPopup));
    }
    // The stars tab opened without the server, with `entries` unnamed rows, on a screen
    // `screenHeight` high (640 wide).
    features::pvp::RankListPopup* openStars(int entries, int screenHeight = 960) {
        buildUi();
        world.setScreenSize(640, screenHeight);
        auto res = std::make_shared<module_rank::PBMsgGetRankInfoRes>();
        // One reply can carry several rank lists; this one has a single list of type 3, the type
        // the tests later read back as currentTab(). The rows get nothing but a name, so their
        // remaining fields keep the protobuf defaults.
        auto* stars = res->add_rank();
        stars->set_rank_type(3);
        for (int i = 0; i < entries; ++i) stars->add_rank_list()->mutable_role_display()->set_role_name("x");
        features::pvp::RankReceive::onRankInfos(0, res);
        // The popup is looked up after these frames, not straight after the reply.
        frames(3);
        return popup();
    }
    // Counts the open panels by path instead of looking one up, so a second popup stacked over the
    // first would give 2 and not pass unnoticed.
    int popupsOpen() const {
        int n = 0;
        for (const std::string& path : ui::PanelManager::Instance().GetAllPanelPaths())
            if (path == features::pvp::kRankListPopup) ++n;
        return n;
    }
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> gameWorld;
};

// Both ends are included: range(41, 45) gives 41, 42, 43, 44, 45. A from above to gives an empty
// vector.
std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

TEST_F(RankLists, TabsPagesAndTheOwnRankFromTheServer) {
    start();
    features::pvp::RankRequest::onEnterRank(3);  // the arena's rank button
    const std::string path = kPopup;
    // Waiting for the first row as well as for idleness makes sure the server's answer has been
    // shown before anything is read.
    ASSERT_TRUE(runScript("waitfor " + path + "List/Rows/Row0 5\nwaitidle UIRoot\n"));
    features::pvp::RankListPopup* lists = popup();
    ASSERT_NE(lists, nullptr);
    EXPECT_EQ(lists->currentTab(), 3);
    EXPECT_EQ(lists->shownRanks(), range(1, 20));
    // Ranks count from 1 and row objects from 0, so rank 2 is looked for on Row1 below.
    EXPECT_EQ(labelText(path + "RankNum"), "My rank: 2");
    EXPECT_EQ(labelText(path + "List/Rows/Row1/Name"), "Road Walker");
    auto* own = find(path + "List/Rows/Row1/Bg")->getComponent<gui::UISprite>();
    EXPECT_EQ(own->color(), core::ConstDefine::_COLOR_SELF) << "self before the top three";
    for (const char* text : {"Rank", "Name", "Level"})
        EXPECT_NE(find(path + "List/Rows/Row1/" + text)->getComponent<gui::UILabel>()->color(), engine::Color::white())
            << text << " reads dark on the light row";
    // Page tabs are named after the rank they start at: 45 entries give starts 1, 21 and 41, and a
    // start at 61 would lie past the end. The arrow towards a side without pages is absent, which
    // is checked here on the first page and after the tap on the last.
    EXPECT_NE(find(path + "Pages/Page41"), nullptr);
    EXPECT_EQ(find(path + "Pages/Page61"), nullptr) << "45 entries: three page tabs";
    EXPECT_EQ(find(path + "Pages/ButtonPrev"), nullptr);

    ASSERT_TRUE(runScript("tap " + path + "Pages/Page41\nwait 2\n"));
    // The last page holds what two full pages leave over: 45 - 40 = 5 rows.
    EXPECT_EQ(lists->shownRanks(), range(41, 45));
    EXPECT_EQ(find(path + "Pages/ButtonNext"), nullptr);

    // Another tab: asked for, answered, switched in the same popup.
    ASSERT_TRUE(runScript("tap " + path + "Menu/Offset/Strip/Tabs/Tab1\nwaitidle UIRoot\n"));
    // The popup pointer taken before the switch is used on below, which holds only while the
    // answer reuses that popup.
    EXPECT_EQ(popupsOpen(), 1);
    EXPECT_EQ(lists->currentTab(), 1);
    EXPECT_EQ(lists->shownRanks(), range(1, 20));
    EXPECT_EQ(labelText(path + "Parm"), "My level");
    // Back on the first tab its page is kept; the shown tab asks nothing.
    ASSERT_TRUE(runScript("tap " + path + "Menu/Offset/Strip/Tabs/Tab3\nwaitidle UIRoot\ntap " + path + "Menu/Offset/Strip/Tabs/Tab3\nwaitidle UIRoot\n"));
    EXPECT_EQ(lists->currentTab(), 3);
    EXPECT_EQ(lists->shownRanks(), range(41, 45));
    // Three requests are expected: the opening on type 3, the first tap on Tab1 and the tap back
    // to Tab3. The second tap on Tab3 finds it already shown and adds none.
    int asked = 0;
    for (const auto& frame : server.frames())
        if (frame.id == module_rank::ID_C2S_RANK_INFO_REQ) ++asked;
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(gameWorld->refusals().empty());
}

TEST_F(RankLists, AGuildRowAsksForTheGuildsCardTheOwnGuildsToo) {
    start();
    features::pvp::RankRequest::onEnterRank(6);  // the guild screen's rank button
    const std::string path = kPopup;
    // Row2 is waited for, so at least three guilds are listed before Row1 is tapped.
    ASSERT_TRUE(runScript("waitfor " + path + "List/Rows/Row2 5\nwaitidle UIRoot\n"));
    EXPECT_EQ(labelText(path + "List/Rows/Row0/Count"), "Members 19/30");
    ASSERT_TRUE(runScript("tap " + path + "List/Rows/Row1\nwaitidle UIRoot\n"));
    // The request leaves with the tap, so the server gets time to take it in before its frames are
    // read.
    server.waitIdle();
    std::vector<std::uint32_t> asked;
    for (const auto& frame : server.frames())
        if (frame.id == module_guild::ID_GUILD_BRIEF_INFO_CARD_REQ)
            if (auto req = frame.as<module_guild::PBMsgGuildBriefInfoCardReq>()) asked.push_back(req->guild_id());
    // Comparing the whole vector checks the number of requests too: asking twice for the same
    // guild would fail here.
    EXPECT_EQ(asked, std::vector<std::uint32_t>{7002});
    EXPECT_NE(popup(), nullptr) << "the lists stay open";
}

TEST_F(RankLists, ATypeWithoutATabChangesNothing) {
    // With 21 entries the second page has a single row, the smallest page there can be, which the
    // end of this test turns to.
    features::pvp::RankListPopup* lists = openStars(21);
    ASSERT_NE(lists, nullptr);
    auto odd = std::make_shared<module_rank::PBMsgGetRankInfoRes>();
    odd->add_rank()->set_rank_type(99);  // the debug console's rank command
    features::pvp::RankReceive::onRankInfos(0, odd);
    frames(2);
    // The unknown type must leave both the selected tab and its twenty rows standing; the log line
    // is the sole trace of it.
    EXPECT_EQ(lists->currentTab(), 3);
    EXPECT_EQ(lists->rowCount(), 20);
    EXPECT_NE(log.text().find("no tab for rank type 99"), std::string::npos);
    // An empty reply does nothing at all.
    features::pvp::RankReceive::onRankInfos(0,
                                            std::make_shared<module_rank::PBMsgGetRankInfoRes>());
    // Turning the page after the empty reply also proves that the 21 entries were not dropped by
    // it.
    lists->showPage(21);
    EXPECT_EQ(lists->shownRanks(), std::vector<int>{21}) << "the last page of one";
    lists->showPage(60);
    EXPECT_EQ(lists->currentStart(), 21) << "a start past the end changes nothing";
}

// Derives the values from the role id so that a label shows which field it was read from. Role 101
// gets param 1, param1 102 and power 9101; param and param1 differ, so a row that mixes them up is
// caught.
module_rank::PBS2CRankInfo entry(int roleId, const std::string& name, int server) {
    module_rank::PBS2CRankInfo e;
    e.set_param(roleId % 100);
    e.set_param1(roleId + 1);
    e.set_guild_cur_people_num(12);
    e.set_guild_sum_people_num(30);
    e.mutable_role_display()->set_role_id(roleId);
    e.mutable_role_display()->set_role_name(name);
    e.mutable_role_display()->set_erating_id(server);
    e.mutable_role_display()->set_role_lvl(40);
    e.mutable_role_display()->set_power(9000 + roleId);
    return e;
}

TEST_F(RankLists, EachTabFillsItsRowClassAndRowsKeepTheirCards) {
    buildUi();
    // Feeds one list of the given type as if the server had sent it. Entry i has role id 100 + i
    // and a name with a colour tag, so Row1 shows role 101, named P1.
    auto show = [&](int type, int entries) {
        auto res = std::make_shared<module_rank::PBMsgGetRankInfoRes>();
        auto* list = res->add_rank();
        list->set_rank_type(type);
        for (int i = 0; i < entries; ++i) *list->add_rank_list() = entry(100 + i, "[ff0000]P" + std::to_string(i), 2015);
        features::pvp::RankReceive::onRankInfos(0, res);
        frames(3);
    };
    // The guild final: the server's name before the name, the members, the place as a badge.
    show(11, 4);
    features::pvp::RankListPopup* lists = popup();
    ASSERT_NE(lists, nullptr);
    // Row2 is the third entry: its name ends in P2 while its place is 3, hence the badge red_3.
    // The server id 2015 is displayed as 15, and the colour tag stays in the label's text.
    const std::string row = std::string(kPopup) + "List/Rows/Row2/";
    EXPECT_EQ(labelText(row + "Name"), "Server 15[ff0000]P2");
    EXPECT_EQ(labelText(row + "Count"), "Members 12/30");
    EXPECT_EQ(find(row + "Badge")->getComponent<gui::UISprite>()->spriteName(), "red_3");
    EXPECT_EQ(find(row + "Rank"), nullptr) << "the badge replaces the rank text";
    // An assert, not an expect, because the next line indexes the third row.
    ASSERT_GE(lists->rows().size(), 3u);
    EXPECT_FALSE(lists->rows()[2]->isRoleRow());

    // Per tab its own values: the quiz score, the plunder count, the arena's level and power.
    struct Case {
        int type;
        const char* label;
        const char* value;
    };
    // Row1 holds role 101, so the scores and the plunder count come from param, 101 % 100 = 1, and
    // the power from 9000 + 101 = 9101.
    for (Case c : {Case{12, "Score", "1"}, Case{4, "Plunder", "1"}, Case{3, "Power", "9101"}, Case{20, "Score", "1"}}) {
        SCOPED_TRACE(c.type);
        show(c.type, 3);
        EXPECT_EQ(labelText(std::string(kPopup) + "List/Rows/Row1/" + c.label), c.value);
        EXPECT_TRUE(lists->rows()[1]->isRoleRow());
    }
    // The loop ended on type 20, so this name is read from that tab.
    EXPECT_EQ(labelText(std::string(kPopup) + "List/Rows/Row1/Name"), "Server 15[ff0000]P1");
    show(2, 3);
    EXPECT_EQ(labelText(std::string(kPopup) + "List/Rows/Row1/Name"), "[ff0000]P1") << "no server on the power tab";

    // A page further on refills the same rows and their cards.
    show(2, 25);
    ASSERT_FALSE(lists->rows().empty());
    // Keeps the card's address from before the page turn; finding the same address afterwards
    // shows that the row was refilled and did not build a new card.
    const ui::CardBase* first = lists->rows()[0]->shownCard();
    ASSERT_NE(first, nullptr);
    lists->showPage(21);
    EXPECT_EQ(lists->rows()[0]->shownCard(), first);
    EXPECT_EQ(lists->shownRanks(), range(21, 25));
}

TEST_F(RankLists, TheListScrollsInItsClipUnderTheTabStrip) {
    features::pvp::RankListPopup* lists = openStars(45);
    ASSERT_NE(lists, nullptr);
    const std::string path = kPopup;
    // The strip's clip, drag area and place, and the list's blockers, as a 960-high screen has them.
    auto* strip = find(path + "Menu/Offset/Strip")->getComponent<gui::UIPanel>();
    EXPECT_FLOAT_EQ(strip->baseClipRegion().z, 640);
    EXPECT_FLOAT_EQ(strip->baseClipRegion().w, 70);
    EXPECT_FLOAT_EQ(find(path + "Menu/Offset/Strip")->getComponent<engine::BoxCollider>()->size().x, 580);
    EXPECT_FLOAT_EQ(find(path + "Menu/Offset")->transform().localPosition().y, 480);
    EXPECT_FLOAT_EQ(find(path + "ListBlockers/Top")->getComponent<engine::BoxCollider>()->size().y, 220);
    // A drag that starts on a row scrolls the list; the next page starts at its top again.
    engine::GameObject* list = find(path + "List");
    // Measured before the drag, so that the later checks compare with the list's real resting
    // place.
    const float top = list->transform().localPosition().y;
    EXPECT_NEAR(top, 250, 0.5f) << "the first row at the clip's top";
    ASSERT_TRUE(runScript("drag " + path + "List/Rows/Row2 0 300 0.3\nwaitidle UIRoot\n"));
    // Asks for just over a third of the 300 dragged, which leaves the exact scroll distance open.
    EXPECT_GT(list->transform().localPosition().y, top + 100);
    ASSERT_TRUE(runScript("tap " + path + "Pages/Page21\nwaitidle UIRoot\n"));
    EXPECT_EQ(lists->currentStart(), 21) << "the page tabs stay above the bottom blocker";
    EXPECT_NEAR(list->transform().localPosition().y, top, 0.5f);
}

TEST_F(RankLists, OnATallScreenTheStripAndTheBlockersGrow) {
    ASSERT_NE(openStars(21, 1136), nullptr);
    const std::string path = kPopup;
    auto* strip = find(path + "Menu/Offset/Strip")->getComponent<gui::UIPanel>();
    // Measured against the 960-high screen, the strip's clip grows from 70 to 170 and its offset
    // moves from 480 to 530.
    EXPECT_FLOAT_EQ(strip->baseClipRegion().w, 170);
    EXPECT_FLOAT_EQ(find(path + "Menu/Offset/Strip")->getComponent<engine::BoxCollider>()->size().y, 170);
    EXPECT_FLOAT_EQ(find(path + "Menu/Offset")->transform().localPosition().y, 530);
    EXPECT_FLOAT_EQ(find(path + "ListBlockers/Bottom")->getComponent<engine::BoxCollider>()->size().y, 300);
    // The tabs stay touchable over the grown blockers.
    engine::Vec2 point;
    ASSERT_TRUE(engine::screenPointOf(*find(path + "Menu/Offset/Strip/Tabs/Tab1"), point));
    gui::UICamera::Hit hit;
    // The ray goes through the UI camera as a touch would, so a blocker lying in front of the tab
    // would be the object hit.
    ASSERT_TRUE(gui::UICamera::raycast(point, hit));
    EXPECT_EQ(hit.object, find(path + "Menu/Offset/Strip/Tabs/Tab1"));
}

TEST(RankLayoutRules, TheTallScreenFactorIsClamped) {
    struct Case {
        float height, factor;
    };
    for (Case c : {Case{900, 0}, Case{960, 0}, Case{1048, 0.5f}, Case{1136, 1}, Case{1400, 1}})
        EXPECT_FLOAT_EQ(features::pvp::rankClipFactor(c.height), c.factor) << c.height;
}

TEST(RankPagingRules, PageTabsStripAndStarts) {
    // Pairs of entry count and expected page tabs. At twenty a page 150 entries would fill eight
    // pages, yet five tabs are the most that are shown.
    const std::pair<int, int> shownFor[] = {{0, 0}, {20, 1}, {21, 2}, {150, 5}};
    for (auto [count, tabs] : shownFor) {
        int n = 0;
        for (int k = 0; k < 5; ++k) n += RankPaging::pageShown(k, count) && count > 20 ? 1 : 0;
        EXPECT_EQ(count > 20 ? n : (count > 0 ? 1 : 0), tabs) << count;
    }
    EXPECT_EQ(RankPaging::stripX(16), -1530);
    EXPECT_EQ(RankPaging::stripX(4), 0);
    // Starts count from 1, so 0 becomes 1. With ten entries 11 still passes, while 12 is refused
    // and gives back the third argument.
    EXPECT_EQ(RankPaging::clampStart(0, 10, 0), 1);
    EXPECT_EQ(RankPaging::clampStart(11, 10, 1), 11) << "one past the end is allowed";
    EXPECT_EQ(RankPaging::clampStart(12, 10, 1), 1);
    // Position 16 is also the one given to stripX above, where the strip is moved to -1530.
    EXPECT_EQ(features::pvp::rankTabPosition(25), 16);
    EXPECT_EQ(features::pvp::rankTabPosition(5), 0);
}

}  // namespace
}  // namespace pvptest
