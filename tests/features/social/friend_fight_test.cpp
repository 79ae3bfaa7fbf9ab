// The friend battle: the server's finished report starts a friend battle and closes the role
// card; a win ends on the result screen with the winner's side chosen by the player's name and a
// title by the stars, whose close ends the battle as won; a loss shows the common lose screen a
// second after the end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/hero_data/hero_config.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "features/battle/fight_data.h"
#include "features/social/friend_fight.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_friend.pb.h"
#include "social_fixture.h"
#include "testing/server/world/game_world.h"

namespace socialtest {
namespace {

namespace mf = module_friend;
using features::battle::FightData;

TEST(FriendFightTitle, StarsPickTheTitlePicture) {
    struct Case {
        int star;
        const char* sprite;
    };
    // One, two and three stars have a picture each. A value outside that range, such as 0 or -1,
    // falls back to the picture for two stars.
    for (const Case& c : {Case{1, "txt_xiansheng"}, Case{2, "txt_shengli"}, Case{3, "txt_wansheng"},
                          Case{0, "txt_shengli"}, Case{-1, "txt_shengli"}})
        EXPECT_EQ(features::social::friendFightTitleSprite(c.star), c.sprite) << c.star;
}

// Ends battles directly through FightData with a report made here, so no server or real fight is
// needed.
class FriendFightTest : public SocialTest {
protected:
    FriendFightTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path() /
                   ("vermilion-friendfight-" + std::to_string(::getpid()) + "-" + info->name());
        EXPECT_TRUE(testclient::loadShippedConfig(world, m_folder));
        config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::HeroConfig>(),
                                                  true);
        // A bare panel under the lose screen's path is enough, because the loss test asks only
        // whether a panel with that path is open.
        engine::Templates::registerTemplate(
            "panels/BattleLosePopup",
            {{"name", "BattleLosePopup"}, {"layer", 5}, {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});
        // The end routes live in the shared FightData, so any left by another test are cleared
        // before the friend battle's own are installed.
        FightData::Instance().clearEndRoutes();
        features::social::installFriendFight();
        // This is the name the reports are matched against when the winner's side is chosen.
        app::PlayerData::Instance().roleName = "Lan Xi";
    }
    ~FriendFightTest() override {
        FightData::Instance().clearEndRoutes();
        FightData::clearInstance();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // A report of the player ("Lan Xi" with a known face, when `mine`) against Su Yun.
    static std::shared_ptr<const mf::PBMsgS2CFriendFightRes> report(int result, bool mine) {
        auto res = std::make_shared<mf::PBMsgS2CFriendFightRes>();
        auto* r = res->mutable_end_report();
        r->set_fight_result(result);
        // Only this name depends on `mine`. The two display roles stay the same, so a change of
        // sides between the tests can come only from here.
        r->mutable_src_client()->set_name(mine ? "Lan Xi" : "Someone");
        auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
        const auto& all = heroes->getAllRecords();
        // Takes the face from the first record of the shipped hero table, so the id is one that
        // exists. An empty table gives 0.
        r->mutable_src_client()->set_face_id(all.empty() ? 0 : all.front()->heroid());
        r->mutable_role_display1()->set_role_name("Lan Xi");
        r->mutable_role_display2()->set_role_name("Su Yun");
        return res;
    }
    // Runs a battle's end as the game would. The report travels in the bundle under "res", and
    // SetFightData must come before FightEnd, because the type Friend set there decides which end
    // route is taken.
    void end(std::shared_ptr<const mf::PBMsgS2CFriendFightRes> res, bool win, int deaths) {
        auto bundle = core::Bundle::create();
        bundle->setValue("res", res);
        FightData::Instance().SetFightData(bundle, -1, FightData::Friend, false);
        FightData::Instance().FightEnd(win, nullptr, deaths, 0);
    }
    // Looks the panel up anew on each call and gives null when it is not open, so no test holds a
    // pointer to a closed panel.
    static features::social::FriendFrightResultPopup* result() {
        return dynamic_cast<features::social::FriendFrightResultPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(
                features::social::FriendFrightResultPopup::kPath));
    }
    std::filesystem::path m_folder;
};

TEST_F(FriendFightTest, AWinShowsBothSidesAndTheTitleAndItsCloseEndsTheBattleAsWon) {
    // Two deaths in a won battle lead to the two-star picture, while the next test loses no hero
    // and gets the three-star one.
    end(report(1, true), true, 2);
    frames(2);
    ASSERT_NE(result(), nullptr) << log.text();
    EXPECT_EQ(result()->RoleInfo1->shownName, "Lan Xi");
    EXPECT_EQ(result()->RoleInfo2->shownName, "Su Yun");
    auto* title = result()->WinTitle->transform().find("Center/WinLabel/Sprite");
    EXPECT_EQ(title->gameObject()->getComponent<gui::UISprite>()->spriteName(), "txt_shengli") << "two heroes lost";
    bool won = false;
    m_subs += core::MsgManager::Instance().subscribe(core::MsgID::FIGHT_END, [&](int32_t, const core::BundlePtr& b) {
        // The bundle may be null for this message, so it is tested before it is read.
        won = b && b->getValue<bool>("win");
    });
    // Closing the screen is what sends FIGHT_END, so `won` is still false up to this call.
    result()->onClose();
    frames(2);
    EXPECT_TRUE(won);
    EXPECT_EQ(result(), nullptr);
}

TEST_F(FriendFightTest, AReportWithoutThePlayersNamePutsTheSecondRoleOnTheWinnersSide) {
    // The source client is now "Someone", although the first display role is still Lan Xi. The
    // second role therefore moves to the winner's side.
    end(report(1, false), true, 0);
    frames(2);
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(result()->RoleInfo1->shownName, "Su Yun");
    auto* title = result()->WinTitle->transform().find("Center/WinLabel/Sprite");
    EXPECT_EQ(title->gameObject()->getComponent<gui::UISprite>()->spriteName(), "txt_wansheng");
}

TEST_F(FriendFightTest, ALossShowsTheCommonLoseScreenASecondAfterTheEnd) {
    end(report(2, true), false, 5);
    // The counts depend on the fixture's frame step: ten frames must stay under a second and forty
    // in all must go past it. A change of the step means a change here.
    frames(10);
    EXPECT_EQ(ui::PanelManager::Instance().CheckPanelBase("panels/BattleLosePopup"), nullptr) << "not yet";
    frames(30);
    EXPECT_NE(ui::PanelManager::Instance().CheckPanelBase("panels/BattleLosePopup"), nullptr);
    EXPECT_EQ(result(), nullptr);
}

// Takes the way through the network: the report arrives as a message from the test server and the
// client has to start the battle from it.
class FriendFightServerTest : public SocialTest {
protected:
    FriendFightServerTest() {
        features::social::installFriendFight();
        game = testserver::GameWorld::create(server);
        game->addAccount(testserver::sampleAccount("me", "Lan Xi", 7001));
        // The account must exist and be tied to the next connection before connectClient opens
        // that connection, or the client would not come in as this player.
        game->bindNextConnection("me");
        server.awaitConnection();
        EXPECT_TRUE(testclient::connectClient(world, m_subs, server.port()));
    }
    ~FriendFightServerTest() override { FightData::Instance().clearEndRoutes(); }
    // Declared before the game world, so it is destroyed after it.
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> game;
};

TEST_F(FriendFightServerTest, TheFinishedReportStartsAFriendBattle) {
    // Both start at values the test does not expect: -1 means that no start was seen, and true for
    // the replay flag makes the later check prove that the message was read.
    int fightType = -1;
    bool replay = true;
    m_subs += core::MsgManager::Instance().subscribe(core::MsgID::FIGHT_START, [&](int32_t, const core::BundlePtr& b) {
        fightType = b->getValue<int>("fightType");
        replay = b->getValue<bool>("isReplay");
    });
    mf::PBMsgS2CFriendFightRes res;
    res.mutable_end_report()->set_fight_result(1);
    server.send(mf::ID_S2C_FRIENDS_FIGHT_RES, res);
    ASSERT_TRUE(server.waitIdle());
    // The client handles what it received while frames run. The loop stops at the first start
    // message, or after 100 frames so that a missing one fails and does not hang.
    for (int i = 0; i < 100 && fightType < 0; ++i) frames(1);
    EXPECT_EQ(fightType, FightData::Friend);
    EXPECT_FALSE(replay);
}

}  // namespace
}  // namespace socialtest
