// The friend road against the test server's friend world: the friend screen lists a friend who
// sent stamina and an application; the application is agreed (the row moves to the friends and
// the applicant hears of it), the stamina collected once under the guard (the server's stamina
// grows by the gift), and the second friend given to.
#include <chrono>

#include <gtest/gtest.h>

#include "core/time_util.h"
#include "engine/input_script.h"
#include "features/social/friend_handlers.h"
#include "features/battle/fight_data.h"
#include "features/social/friend_fight.h"
#include "features/social/friend_requests.h"
#include "net/pending_request.h"
#include "features/social/friends_popup.h"
#include "features/social/recommend_friend_popup.h"
#include "ui/widgets/button_base.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_friend.pb.h"
#include "protocol/module_props.pb.h"
#include "social_fixture.h"
#include "testing/server/test_server.h"
#include "testing/server/world/friend_world.h"
#include "testing/server/world/game_world.h"

namespace socialtest {
namespace {

namespace mf = module_friend;
constexpr const char* kScreen = "UIRoot/PopupCanvas/FriendsPopup(Clone)/offset/";

class FriendRoad : public SocialTest {
protected:
    FriendRoad() {
        engine::Templates::registerTemplate(
            "panels/GainPropPopup", {{"name", "GainPropPopup"}, {"layer", 5},
                                     {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});
        features::social::installFriendHandlers();
        features::social::installFriendFight();
        game = testserver::GameWorld::create(server);
        core::TimeUtil::init(game->settings().serverTimeMs);
        testserver::PlayerState me = testserver::sampleAccount("me", "Lan Xi", 7001);
        me.friends = {"giver"};
        testserver::PlayerState giver = testserver::sampleAccount("giver", "Su Yun", 7002);
        giver.friends = {"me"};
        game->addAccount(me);
        game->addAccount(giver);
        game->addAccount(testserver::sampleAccount("asker", "Mu Qin", 7003));
        auto module = std::make_unique<testserver::FriendWorld>(*game);
        friends = module.get();
        game->addModule(std::move(module));
        friends->giveEnergy("giver", "me");
        friends->apply("asker", "me");
        game->bindNextConnection("me");
        server.awaitConnection();
        EXPECT_TRUE(testclient::connectClient(world, m_subs, server.port()));
    }
    ~FriendRoad() override { features::battle::FightData::Instance().clearEndRoutes(); }
    features::social::FriendsPopup* screen() {
        return dynamic_cast<features::social::FriendsPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::social::FriendsPopup::kPath));
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> game;
    testserver::FriendWorld* friends = nullptr;
};

TEST_F(FriendRoad, ListAgreeCollectAndGive) {
    const std::int64_t staminaBefore = game->account("me")->value(module_props::NUMERICAL_ENERGY);
    ui::PanelManager::Instance().ShowPopup(
        features::social::FriendsPopup::kPath);  // the home's friend button
    const std::string p = kScreen;
    ASSERT_TRUE(run("waitfor " + p + "FriendList/Root/Item(Clone)/FriendBtns/BtnGet 5\n"));
    ASSERT_NE(screen(), nullptr);
    ASSERT_EQ(screen()->mFriendItems.size(), 1u);
    ASSERT_EQ(screen()->mApplicationItems.size(), 1u);
    EXPECT_EQ(screen()->mFriendItems[0]->m_name->text(), "Su Yun");

    // The application: the requests tab, agree.
    ASSERT_TRUE(run("tap " + p + "TabApply\nwaitidle UIRoot\n"
                    "tap " + p + "ApplyList/Root/Item(Clone)/ApplyBtns/BtnAgree\nwaitidle UIRoot\n"));
    EXPECT_EQ(screen()->mFriendItems.size(), 2u);
    EXPECT_TRUE(screen()->mApplicationItems.empty());
    EXPECT_TRUE(friends->applications("me").empty());
    const auto asker = game->account("asker");
    ASSERT_TRUE(asker);
    EXPECT_EQ(asker->friends, std::vector<std::string>{"me"});

    // Collect the stamina twice in a row: one request, one gift.
    ASSERT_TRUE(run("tap " + p + "TabFriend\nwaitidle UIRoot\n"));
    features::social::FriendsItem* giver = nullptr;
    for (auto& row : screen()->mFriendItems)
        if (row->roleId() == 7002) giver = row.get();
    ASSERT_NE(giver, nullptr);
    screen()->onGet(*giver);
    screen()->onGet(*giver);
    ASSERT_TRUE(run("waitfor UIRoot/PopupCanvas/GainPropPopup(Clone) 5\nwaitidle UIRoot\n"));
    EXPECT_EQ(sent(server, mf::ID_C2S_FRIENDS_ACCEPT_PROPS_REQ), 1);
    EXPECT_EQ(game->account("me")->value(module_props::NUMERICAL_ENERGY),
              staminaBefore + testserver::kFriendEnergyGift);
    EXPECT_TRUE(giver->m_btnGive->activeSelf()) << "now the gift back";

    screen()->onGive(*giver);
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_EQ(sent(server, mf::ID_C2S_FRIENDS_SEND_PROPS_REQ), 1);
    EXPECT_FALSE(giver->m_btnGive->activeSelf());
    EXPECT_TRUE(game->refusals().empty());
    EXPECT_TRUE(server.failures().empty()) << (server.failures().empty() ? "" : server.failures().front());
}

// The replies that move a friend dot ask the server again for the dot's activity (1069): the
// collected energy for activity 35, an agreement, a refusal and a new application for 34; the
// other friend replies ask for nothing.
TEST_F(FriendRoad, RepliesThatMoveAFriendDotAskForItsActivityAgain) {
    // The client's connect can return before the server's side has registered it.
    ASSERT_TRUE(server.waitUntil([this] { return server.connectionCount() >= 1; }));
    // The client's own connection: the newest.
    const int connection = server.connectionCount() - 1;
    const std::size_t start = server.frameCount();
    mf::PBFriend someone;
    someone.mutable_role_display()->set_role_id(7003);
    mf::PBMsgS2CAcceptPropsRes got;
    got.set_role_id(7002);
    got.set_remain_times(3);
    mf::PBMsgS2CSendPropsRes given;
    given.set_role_id(7002);
    given.set_remain_times(3);
    mf::PBMsgS2CAgreeFriendRes agreed;
    *agreed.mutable_friend_info() = someone;
    mf::PBMsgS2CRefuseFriendRes refused;
    refused.set_role_id(7003);
    mf::PBMsgS2CAddPeopleNotify applied;
    *applied.mutable_friend_info() = someone;
    mf::PBMsgS2CAgreeFriendNotify agreedByThem;
    *agreedByThem.mutable_friend_info() = someone;
    mf::PBMsgS2CDelPeopleNotify removed;
    removed.set_role_id(7003);
    mf::PBMsgS2CAddPeopleRes asked;
    asked.set_role_id(7003);
    mf::PBMsgS2CQinganRefreshNotify visited;
    visited.set_role_id(7002);
    // In this order; a reply that asks again comes last, so everything before it was handled
    // once its request arrives.
    const std::vector<std::pair<protocol::MessageId, const google::protobuf::Message*>> replies = {
        {mf::ID_S2C_FRIENDS_SEND_PROPS_RES, &given},       {mf::ID_S2C_FRIENDS_ACCEPT_PROPS_RES, &got},
        {mf::ID_S2C_FRIENDS_AGREE_ADD_NOTIFY, &agreedByThem}, {mf::ID_S2C_FRIENDS_AGREE_ADD_RES, &agreed},
        {mf::ID_S2C_FRIENDS_DEL_PEOPLE_NOTIFY, &removed},  {mf::ID_S2C_FRIENDS_REFUSE_ADD_RES, &refused},
        {mf::ID_S2C_FRIENDS_ADD_RES, &asked},              {mf::ID_S2C_QINGAN_REFRESH_NOTIFY, &visited},
        {mf::ID_S2C_FRIENDS_ADD_PEOPLE_NOTIFY, &applied},
    };
    for (const auto& [id, message] : replies) server.sendTo(connection, testserver::TestServer::frame(id, *message));
    auto asked1069 = [&] {
        std::vector<int> ids;
        const auto all = server.frames();
        for (std::size_t i = start; i < all.size(); ++i) {
            if (all[i].id != module_core::ID_C2S_ACTIVE_OPEN_REQ) continue;
            auto req = all[i].as<module_core::PBMsgActiveOpenReq>();
            ids.push_back(req ? req->active_id() : -1);
        }
        return ids;
    };
    // The replies travel through the loopback server: bounded by the wall clock, not by a count
    // of frames, which a loaded machine runs through before they arrive.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (asked1069().size() < 4 && std::chrono::steady_clock::now() < deadline) frames(1);
    EXPECT_EQ(asked1069(), (std::vector<int>{35, 34, 34, 34})) << log.text();
}

// Suggestions: the other players who are neither friends nor applied to; adding one hides its
// row once the server confirms, and the keys follow the rows' new places.
TEST_F(FriendRoad, SuggestionsAreAddedAndTheirRowsHidden) {
    game->addAccount(testserver::sampleAccount("stranger", "Qin Yu", 7004));
    ui::PanelManager::Instance().ShowPopup(features::social::RecommendFriendPopup::kPath);
    auto popup = [] {
        return dynamic_cast<features::social::RecommendFriendPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(
                features::social::RecommendFriendPopup::kPath));
    };
    ASSERT_TRUE(run("waitfor UIRoot/PopupCanvas/RecommendFriendPopup(Clone)/Center/List/Root/Item(Clone) 5\n"
                    "waitidle UIRoot\n"));
    ASSERT_NE(popup(), nullptr);
    // "giver" is a friend and "asker" already applied to me; the stranger is suggested.
    ASSERT_EQ(popup()->mRecommeFriends.size(), 1u) << log.text();
    features::social::FriendRecommeItem* row = popup()->mRecommeFriends[0].get();
    EXPECT_EQ(row->roleId(), 7004);
    EXPECT_EQ(ui::ButtonBase::GetBtn("recommendfriend_btnadd_1"), row->m_btnAdd.get());
    ASSERT_TRUE(run("tap UIRoot/PopupCanvas/RecommendFriendPopup(Clone)/Center/List/Root/Item(Clone)/Buttons/Add\n"
                    "waitidle UIRoot\n"));
    EXPECT_EQ(friends->applications("stranger"), std::vector<std::string>{"me"});
    EXPECT_FALSE(row->gameObject()->activeSelf()) << "hidden on the answer";
    EXPECT_EQ(row->del, 0);
    // A new list without the stranger (now applied to) hides every row.
    features::social::FriendRequests::RefreshListReq();
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_FALSE(row->gameObject()->activeSelf());
    EXPECT_TRUE(game->refusals().empty());
}

// A duel: the friend world answers a friend's fight with a battle report, which starts a friend
// battle; a player who is not a friend is refused.
TEST_F(FriendRoad, AFriendDuelStartsAFriendBattleAndAStrangerIsRefused) {
    int fightType = -1;
    m_subs += core::MsgManager::Instance().subscribe(core::MsgID::FIGHT_START, [&](int32_t, const core::BundlePtr& b) {
        fightType = b->getValue<int>("fightType");
    });
    net::PendingRequest guard;
    ASSERT_TRUE(features::social::FriendRequests::FriendFightReq(7003, guard));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_EQ(fightType, -1);
    EXPECT_EQ(game->refusals().size(), 1u) << "not a friend";
    net::PendingRequest second;
    ASSERT_TRUE(features::social::FriendRequests::FriendFightReq(7002, second));
    ASSERT_TRUE(server.waitForFrames(server.frameCount() + 0));
    for (int i = 0; i < 150 && fightType < 0; ++i) frames(1);
    EXPECT_EQ(fightType, features::battle::FightData::Friend) << log.text();
    EXPECT_EQ(game->refusals().size(), 1u);
}

}  // namespace
}  // namespace socialtest
