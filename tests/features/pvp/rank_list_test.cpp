// The rank lists against the test server's rank world, from the arena's rank button: the stars
// tab with pages of twenty and the own rank, a page tab, another tab asked for and switched to
// in the same popup, the first tab's page kept; and apart from the server the paging rules,
// the strip position and a type without a tab.
#include <gtest/gtest.h>

#include "core/const_define.h"
#include "gui/sprite.h"
#include "features/pvp/ranks/rank_list.h"
#include "net/net_game_receive.h"
#include "app/session_handlers.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_rank.pb.h"
#include "pvp_fixture.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/player_state.h"
#include "testing/server/world/rank_world.h"

namespace pvptest {
namespace {

using features::RankPaging;

constexpr const char* kPopup = "UIRoot/PopupCanvas/RankListPopup(Clone)/";

class RankLists : public PvpTest {
protected:
    void start() {
        buildUi();
        app::PlayerData::Instance().roleId = 777001;
        gameWorld = testserver::GameWorld::create(server);
        gameWorld->addAccount(testserver::sampleAccount("road", "Road Walker", 777001));
        gameWorld->bindNextConnection("road");
        gameWorld->addModule(std::make_unique<testserver::RankWorld>(*gameWorld));
        features::installRankHandlers();
        server.awaitConnection();
        connect(server.port());
    }
    features::RankListPopup* popup() const {
        return dynamic_cast<features::RankListPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::kRankListPopup));
    }
    int popupsOpen() const {
        int n = 0;
        for (const std::string& path : ui::PanelManager::Instance().GetAllPanelPaths())
            if (path == features::kRankListPopup) ++n;
        return n;
    }
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> gameWorld;
};

std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

TEST_F(RankLists, TabsPagesAndTheOwnRankFromTheServer) {
    start();
    features::RankRequest::onEnterRank(3);  // the arena's rank button
    const std::string path = kPopup;
    ASSERT_TRUE(runScript("waitfor " + path + "List/Rows/Row0 5\nwait 0.2s\n"));
    features::RankListPopup* lists = popup();
    ASSERT_NE(lists, nullptr);
    EXPECT_EQ(lists->currentTab(), 3);
    EXPECT_EQ(lists->shownRanks(), range(1, 20));
    EXPECT_EQ(labelText(path + "RankNum"), "My rank: 2");
    EXPECT_EQ(labelText(path + "List/Rows/Row1/Name"), "Road Walker");
    auto* own = find(path + "List/Rows/Row1/Bg")->getComponent<gui::UISprite>();
    EXPECT_EQ(own->color(), core::ConstDefine::_COLOR_SELF) << "self before the top three";
    EXPECT_NE(find(path + "Pages/Page41"), nullptr);
    EXPECT_EQ(find(path + "Pages/Page61"), nullptr) << "45 entries: three page tabs";
    EXPECT_EQ(find(path + "Pages/ButtonPrev"), nullptr);

    ASSERT_TRUE(runScript("tap " + path + "Pages/Page41\nwait 2\n"));
    EXPECT_EQ(lists->shownRanks(), range(41, 45));
    EXPECT_EQ(find(path + "Pages/ButtonNext"), nullptr);

    // Another tab: asked for, answered, switched in the same popup.
    ASSERT_TRUE(runScript("tap " + path + "Tabs/Tab1\nwait 0.5s\n"));
    EXPECT_EQ(popupsOpen(), 1);
    EXPECT_EQ(lists->currentTab(), 1);
    EXPECT_EQ(lists->shownRanks(), range(1, 20));
    EXPECT_EQ(labelText(path + "Parm"), "My level");
    // Back on the first tab its page is kept; the shown tab asks nothing.
    ASSERT_TRUE(runScript("tap " + path + "Tabs/Tab3\nwait 0.5s\ntap " + path + "Tabs/Tab3\nwait 0.5s\n"));
    EXPECT_EQ(lists->currentTab(), 3);
    EXPECT_EQ(lists->shownRanks(), range(41, 45));
    int asked = 0;
    for (const auto& frame : server.frames())
        if (frame.id == module_rank::ID_C2S_RANK_INFO_REQ) ++asked;
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(gameWorld->refusals().empty());
}

TEST_F(RankLists, ATypeWithoutATabChangesNothing) {
    buildUi();
    auto list = std::make_shared<module_rank::PBMsgGetRankInfoRes>();
    auto* stars = list->add_rank();
    stars->set_rank_type(3);
    for (int i = 0; i < 21; ++i) stars->add_rank_list()->mutable_role_display()->set_role_name("x");
    features::RankReceive::onRankInfos(0, list);
    frames(3);
    features::RankListPopup* lists = popup();
    ASSERT_NE(lists, nullptr);
    auto odd = std::make_shared<module_rank::PBMsgGetRankInfoRes>();
    odd->add_rank()->set_rank_type(99);  // the debug console's rank command
    features::RankReceive::onRankInfos(0, odd);
    frames(2);
    EXPECT_EQ(lists->currentTab(), 3);
    EXPECT_EQ(lists->rowCount(), 20);
    EXPECT_NE(log.text().find("no tab for rank type 99"), std::string::npos);
    // An empty reply does nothing at all.
    features::RankReceive::onRankInfos(0, std::make_shared<module_rank::PBMsgGetRankInfoRes>());
    lists->showPage(21);
    EXPECT_EQ(lists->shownRanks(), std::vector<int>{21}) << "the last page of one";
    lists->showPage(60);
    EXPECT_EQ(lists->currentStart(), 21) << "a start past the end changes nothing";
}

TEST(RankPagingRules, PageTabsStripAndStarts) {
    const std::pair<int, int> shownFor[] = {{0, 0}, {20, 1}, {21, 2}, {150, 5}};
    for (auto [count, tabs] : shownFor) {
        int n = 0;
        for (int k = 0; k < 5; ++k) n += RankPaging::pageShown(k, count) && count > 20 ? 1 : 0;
        EXPECT_EQ(count > 20 ? n : (count > 0 ? 1 : 0), tabs) << count;
    }
    EXPECT_EQ(RankPaging::stripX(16), -1530);
    EXPECT_EQ(RankPaging::stripX(4), 0);
    EXPECT_EQ(RankPaging::clampStart(0, 10, 0), 1);
    EXPECT_EQ(RankPaging::clampStart(11, 10, 1), 11) << "one past the end is allowed";
    EXPECT_EQ(RankPaging::clampStart(12, 10, 1), 1);
    EXPECT_EQ(features::rankTabPosition(25), 16);
    EXPECT_EQ(features::rankTabPosition(5), 0);
}

}  // namespace
}  // namespace pvptest
