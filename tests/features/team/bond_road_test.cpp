// The player's own bonds against the test server's card-luck world through the real client:
// a creation from a double tap sends one request, the hero notice brings the new bond before
// the reply's local message (which frees the guard); four slots full, a fifth bond waits to
// replace slot 1, and its confirmation costs one more cost item; a replacement nobody asked
// for is refused with the error schema's code and frees the guard too. Asking for another
// player's details brings that player's team, with its bonds, to the read-only team popup.
#include <gtest/gtest.h>

#include <functional>

#include "app/player_data.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/world.h"
#include "features/heroes/hero_handlers.h"
#include "features/team/team_handlers.h"
#include "app/session_handlers.h"
#include "features/team/team_requests.h"
#include "features/team/team_services.h"
#include "features/team/user_team_popup.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "net/pending_request.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_card_luck.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_hero.pb.h"
#include "testing/server/net_connect.h"
#include "testing/server/test_server.h"
#include "testing/server/world/card_luck_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/world_modules.h"

namespace {

using features::team::TeamRequests;

// Client and test server live in one fixture: master() reads what the client stored, serverCount()
// what the server booked, so a test can check both ends of a request.
class BondRoad : public ::testing::Test {
protected:
    BondRoad() {
        engine::Log::setConsoleOutput(false);
        // The reset comes before the handlers are installed and the stubs are set, so each test
        // starts without the services an earlier one replaced.
        engine::resetAllServices();
        features::heroes::installHeroHandlers();
        features::team::installTeamHandlers();
        world = testserver::GameWorld::create(server);
        testserver::PlayerState account = testserver::sampleAccount("bonds", "Bond Maker", 4242);
        // Six of each is an exact budget for the first test: five creations take 6 down to 1, the
        // replacement takes the last cost item, and the next request finds none.
        account.bag.push_back({90, module_props::DROP_TYPE_PROPS, 3002, 6});
        account.bag.push_back({91, module_props::DROP_TYPE_PROPS, testserver::kCardLuckCostItem, 6});
        world->addAccount(account);
        // The account is tied to whichever connection comes next, so this must stand before
        // connectNetManager.
        world->bindNextConnection("bonds");
        EXPECT_EQ(testserver::installWorlds(*world, "cardluck"), "");
        // Nothing in this fixture loads tables or icons, so both readiness questions are answered
        // with yes from the start.
        net::netServices().isProtoInited = [] { return true; };
        net::netServices().isIconInited = [] { return true; };
        EXPECT_TRUE(testserver::connectNetManager(server));
        net().Update(0.25);
        // The client keeps the master as the role base gave it.
        module_hero::PBHero& stored = app::PlayerData::Instance().heroPackage[2];
        // The map key and pack_pos agree on 2, the position the accepted requests name, so the
        // notice updates the entry that master() reads.
        stored.set_pack_pos(2);
        stored.mutable_base_info()->set_hero_id(1002);
        defined = core::MsgManager::Instance().subscribe(
            core::MsgID::HERODEFINEJOINNOTIFY, [this](int32_t, const core::BundlePtr& b) {
                // One pair is stored for each result message, so results.size() counts accepted
                // requests; a refusal adds nothing.
                results.emplace_back(b->getValue<int>("pos"), b->getValue<int>("seriesId"));
                // The notice came first: the hero already holds what the reply announces.
                lucksAtResult = BondRoad::master().luck_info().card_luck_size();
            });
    }
    ~BondRoad() override { engine::resetAllServices(); }
    static net::NetManager& net() { return net::NetManager::Instance(); }
    static const module_hero::PBHero& master() { return app::PlayerData::Instance().heroPackage[2]; }
    // Waits for the socket and then steps the net manager, at most 80 times, which makes 80 x 0.05
    // = 4 s of stepped time before a missing reply fails the test instead of hanging it.
    bool pumpUntil(const std::function<bool()>& pred) {
        for (int i = 0; i < 80 && !pred(); ++i) {
            net().socket().waitReadable(25);
            net().Update(0.05);
        }
        // Asked once more after the loop so that the last round still counts. The predicate runs
        // many times and must therefore change nothing.
        return pred();
    }
    int serverCount(int itemId) { return world->account("bonds")->itemCount(itemId); }

    engine::LogCapture log;
    engine::World engineWorld;
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    // One guard is shared by all requests of a test. It closes when a request goes out, and the
    // next request is accepted only after the result message or a refusal has opened it.
    net::PendingRequest guard{{core::MsgID::HERODEFINEJOINNOTIFY}, 0, "bond road"};
    std::vector<std::pair<int, int>> results;
    // Starts at -1 so that "no result came" differs from "a result came with no bond stored".
    int lucksAtResult = -1;
    // Declared last and so destroyed first, before results and lucksAtResult, which its callback
    // writes.
    engine::Subscription defined;
};

TEST_F(BondRoad, CreateFillReplaceWithItsCost) {
    // A double tap: the second finds the guard closed.
    EXPECT_TRUE(TeamRequests::CreateJoin(2, 3002, "Twin Moons", guard));
    // Nothing is pumped between the two calls, so no reply can have opened the guard yet. The
    // server counts further down, 5 and 5 out of 6, show that the second call sent nothing.
    EXPECT_FALSE(TeamRequests::CreateJoin(2, 3002, "Twin Moons", guard));
    ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }));
    // The pair is the master's position 2 and the partner's series 2, which the world derives from
    // soul 3002.
    EXPECT_EQ(results[0], (std::pair<int, int>{2, 2}));
    EXPECT_EQ(lucksAtResult, 1);
    EXPECT_FALSE(guard.pending());
    ASSERT_EQ(master().luck_info().card_luck_size(), 1);
    EXPECT_EQ(master().luck_info().card_luck(0).luck_name(), "Twin Moons");
    EXPECT_EQ(master().luck_info().card_luck(0).hero_series_id(), 2);
    EXPECT_EQ(serverCount(3002), 5) << "one creation took one soul";
    EXPECT_EQ(serverCount(testserver::kCardLuckCostItem), 5);

    // The first creation left one result, so after creation i there are i results. Bonds 2 to 4
    // fill the remaining slots and bond 5 has to wait.
    for (int i = 2; i <= 5; ++i) {
        ASSERT_TRUE(TeamRequests::CreateJoin(2, 3002, "Bond " + std::to_string(i), guard));
        ASSERT_TRUE(pumpUntil([&] { return static_cast<int>(results.size()) == i; }));
    }
    EXPECT_EQ(master().luck_info().card_luck_size(), 4) << "four slots";
    ASSERT_TRUE(master().luck_info().has_luck_replace_info());
    EXPECT_EQ(master().luck_info().luck_replace_info().index(), 1);
    // The waiting bond is paid for as well: five creations leave 6 - 5 = 1.
    EXPECT_EQ(serverCount(testserver::kCardLuckCostItem), 1);

    // The arguments are the hero's position 2 and slot 1. Slots count from 1 while card_luck
    // counts from 0, so the new bond is looked up at card_luck(0).
    ASSERT_TRUE(TeamRequests::ReplaceJoin(2, 1, guard));
    ASSERT_TRUE(pumpUntil([&] { return results.size() == 6u; }));
    EXPECT_EQ(master().luck_info().card_luck(0).luck_name(), "Bond 5");
    EXPECT_FALSE(master().luck_info().has_luck_replace_info());
    EXPECT_EQ(serverCount(testserver::kCardLuckCostItem), 0) << "the replacement's cost";

    // Nothing waits now, and no cost item is left: refused, and the refusal frees the guard.
    ASSERT_TRUE(TeamRequests::ReplaceJoin(2, 1, guard));
    // A refusal sends no result message, so the wait watches the guard; waiting for a seventh
    // result would run out.
    ASSERT_TRUE(pumpUntil([&] { return !guard.pending(); }));
    EXPECT_EQ(results.size(), 6u);
    ASSERT_FALSE(world->refusals().empty());
    EXPECT_EQ(world->refusals().back().code, err_code::ERR_INVALID_PARAME);
}

// Each case breaks one condition: no hero at position 9, an empty name, an unknown soul, and a
// soul the account has too few of. The request itself still returns true, since the answer comes
// from the server.
TEST_F(BondRoad, TheWorldRefusesWhatAServerWould) {
    struct Case {
        int pos;
        int soul;
        const char* name;
        int code;
    };
    for (const Case& c : {Case{9, 3002, "x", err_code::ERR_NOT_FOUND},
                          Case{2, 3002, "", err_code::ERR_INVALID_PARAME},
                          Case{2, 3999, "x", err_code::ERR_NOT_FOUND},
                          Case{2, 3003, "x", err_code::ERR_PROPS_NOT_ENOUGH}}) {
        // Taken anew for each case, so that exactly one refusal must belong to this request.
        const size_t before = world->refusals().size();
        ASSERT_TRUE(TeamRequests::CreateJoin(c.pos, c.soul, c.name, guard));
        // The next case also needs this wait: CreateJoin returns false while the guard is closed.
        ASSERT_TRUE(pumpUntil([&] { return !guard.pending(); })) << c.pos << " " << c.soul;
        ASSERT_EQ(world->refusals().size(), before + 1);
        EXPECT_EQ(world->refusals().back().code, c.code) << c.pos << " " << c.soul << " " << c.name;
    }
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(serverCount(3002), 6) << "refusals change nothing";
}

TEST_F(BondRoad, AnotherPlayersDetailsOpenTheirTeamWithItsBonds) {
    testserver::PlayerState rival = testserver::sampleAccount("rival", "[ff0000]Rival", 5151);
    // front() below needs at least one hero.
    ASSERT_FALSE(rival.heroes.empty());
    module_card_luck::PBCardLuck luck;
    luck.set_index(1);
    luck.set_hero_series_id(2);
    luck.set_luck_name("Old [b]Friends");
    rival.heroes.front().lucks.push_back(luck);
    world->addAccount(rival);
    std::vector<core::BundlePtr> shown;
    // Popups are collected instead of opened, and other paths are ignored, so shown counts team
    // popups alone.
    features::team::teamServices().showPopup = [&](const std::string& path,
                                                   core::BundlePtr bundle) {
        if (path == features::team::UserTeamPopup::kPath) shown.push_back(std::move(bundle));
    };
    EXPECT_TRUE(app::onRoleInfo(0, 5151));
    ASSERT_TRUE(pumpUntil([&] { return !shown.empty(); }));
    auto res = shown[0]->getValue<std::shared_ptr<const module_core::PBMsgHeroDetailInfoRes>>("res");
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->role_display().role_id(), 5151);
    // The markup in the name arrives unchanged; it is not escaped on the way to the popup's
    // bundle.
    EXPECT_EQ(res->role_display().role_name(), "[ff0000]Rival");
    ASSERT_EQ(res->hero_detail().detail_info_size(), static_cast<int>(rival.team.size()));
    // The bond may sit on any member of the team, so one match among all details is enough.
    bool bondShown = false;
    for (const auto& detail : res->hero_detail().detail_info())
        for (const auto& l : detail.luck_info().card_luck()) bondShown |= l.luck_name() == "Old [b]Friends";
    EXPECT_TRUE(bondShown);

    const size_t before = world->refusals().size();
    // Asking for an unknown role still returns true. The wait is for the refusal, since no popup
    // will come, and shown stays at the one from before.
    EXPECT_TRUE(app::onRoleInfo(0, 999));
    ASSERT_TRUE(pumpUntil([&] { return world->refusals().size() == before + 1; }));
    EXPECT_EQ(world->refusals().back().code, err_code::ERR_NOT_FOUND);
    EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
