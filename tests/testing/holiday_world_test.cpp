// The holiday camp world: an account finds its event open at login (the snowman event, or the
// dumpling event for the dumpling account), joins the suggested camp with its award, uses a prop
// from the bag on a camp (the grid taken, the progress and totals moved, the cooldown started,
// the refresh notice to every account of the event), and reads both rank types; the twin events
// answer alike under their own ids. What the state does not allow is refused with each event's
// codes and changes nothing.
#include <gtest/gtest.h>

#include <memory>

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_dumpling.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_snowman.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/holiday_world.h"
#include "testing/server/world/world_client.h"
#include "world_test_kit.h"

namespace {

namespace msn = module_snowman;
namespace md = module_dumpling;
namespace ec = err_code;
using testserver::HolidayWorld;

// Runs one world holding just the holiday module, with three accounts ready to log in. Tests act
// through a client and then compare the replies with the state kept in the module and in the
// world's accounts.
class HolidayWorldTest : public ::testing::Test {
protected:
    HolidayWorldTest() {
        world = testserver::GameWorld::create(server);
        testserver::HolidayWorldSettings settings;
        // The clock reads the member anew at each call, so a test moves the world's time by adding
        // to nowSeconds instead of sleeping.
        settings.now = [this] { return nowSeconds; };
        // Camp 1 starts at 350 and a snowball adds 10, so seven taken snowballs bring it to
        // exactly 420. The refusal test below counts on that distance.
        settings.maxProgress = 420;
        // Listing it under event 60 lets its use get past ERR_SNOWMAN_UNKNOWN_PROPS and end in
        // ERR_SNOWMAN_UNKNOWN_PROPS_TYPE. An item that is not listed gets the first code.
        settings.props[60].push_back({96009, 3, 10});  // a prop of no known kind
        auto module = std::make_unique<HolidayWorld>(*world, settings);
        // The raw pointer has to be taken before the move, which leaves the unique_ptr empty. From
        // then on the world owns the module and this pointer just looks into it.
        holiday = module.get();
        world->addModule(std::move(module));
        for (const char* name : {"me", "she", testserver::kDumplingAccount}) {
            // nextRole gives the accounts the distinct role ids 7001, 7002 and 7003. The account
            // name goes into the role name, which is how the rank check finds "Lady me".
            testserver::PlayerState p = testserver::sampleAccount(name, std::string("Lady ") + name, 7000 + nextRole++);
            testserver::addHolidaySample(p);
            p.addItem(96009, 1);
            world->addAccount(std::move(p));
        }
    }
    // Gives the position of the first grid holding the item, or -1 when the bag has none. The
    // optional is read without a check, so the account must be one the constructor added.
    std::int32_t posOf(const std::string& account, std::int32_t itemId) const {
        const std::optional<testserver::PlayerState> player = world->account(account);
        for (const auto& grid : player->bag)
            if (grid.itemId == itemId) return grid.pos;
        return -1;
    }
    // Sends and returns at once, like the two helpers below. The caller has to wait for the reply,
    // or for the refusal count to grow, before it reads any state.
    void use(testserver::WorldClient& client, std::int32_t pos) {
        msn::PBMsgSnowmanUsePropsReq req;
        req.set_props_pos(pos);
        client.send(msn::ID_C2S_SNOWMAN_USE_PROPS_REQ, req);
    }
    void select(testserver::WorldClient& client, std::int32_t camp) {
        msn::PBMsgSelectSnowmanReq req;
        req.set_snowman_id(camp);
        client.send(msn::ID_C2S_SNOWMAN_SELECT_SNOWMAN_REQ, req);
    }
    // Type 1 ranks the contributions to a camp and type 2 the destruction done by its members;
    // type 3 is what the refusal test sends as an unknown one.
    void rank(testserver::WorldClient& client, std::int32_t camp, std::int32_t type) {
        msn::PBMsgSnowmanRankInfoReq req;
        req.set_snowman_id(camp);
        req.set_rank_type(type);
        client.send(msn::ID_C2S_SNOWMAN_RANK_INFO_REQ, req);
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    // Not owned: it stays valid as long as the world keeps the module.
    HolidayWorld* holiday = nullptr;
    std::int64_t nowSeconds = 1'700'000'000;
    int nextRole = 1;
};

TEST_F(HolidayWorldTest, TheLoginListsTheAccountsEventOpen) {
    // The two accounts share one world, so the pairs show that the account decides between event
    // 60 and event 71.
    for (auto [account, event] : {std::pair{"me", 60}, std::pair{testserver::kDumplingAccount, 71}}) {
        auto client = worldtest::loggedIn(server.port(), account);
        // The only world here: its list is the login's one list.
        auto list = worldtest::await<module_core::PBMsgActiveListNotify>(*client, module_core::ID_S2C_ACTIVE_LIST_NOTIFY);
        ASSERT_TRUE(list) << account;
        ASSERT_EQ(list->active_list_size(), 1);
        EXPECT_EQ(list->active_list(0).active_id(), event);
        EXPECT_EQ(list->active_list(0).open(), 1);
        // The two bounds are compared with the value nowSeconds starts from, so the event has
        // begun and has not ended at login.
        EXPECT_LT(list->active_list(0).start_time(), 1'700'000'000);
        EXPECT_GT(list->active_list(0).end_time(), 1'700'000'000);
    }
}

TEST_F(HolidayWorldTest, ACampIsChosenOnceAndAPropFromTheBagMovesItsProgress) {
    auto me = worldtest::loggedIn(server.port(), "me");
    me->send(msn::ID_C2S_SNOWMAN_INFO_REQ, msn::PBMsgSnowInfoReq{});
    auto info = worldtest::await<msn::PBMsgSnowInfoRes>(*me, msn::ID_S2C_SNOWMAN_INFO_RES);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->active_info().snowman_list_size(), 2);
    EXPECT_EQ(info->active_info().snowman_list(0).progress(), 350);
    EXPECT_EQ(info->active_info().snowman_list(0).max_progress(), 420);
    EXPECT_EQ(info->active_info().loop(), 1);
    // Here end_time is a span of 7200 seconds, while the login's list gives it as a point in time
    // beyond 1'700'000'000.
    EXPECT_EQ(info->active_info().end_time(), 2 * 3600);
    EXPECT_EQ(info->self_info().snowman_id(), 0);
    // Camp 1 stands at 350 and camp 2 at 400, so the lower one is suggested.
    EXPECT_EQ(info->suggest_snowman(), 1) << "the camp behind";

    // The count is taken before the choice, so the checks below hold whatever number of snowballs
    // the sample bag starts with.
    const int snowballs = world->account("me")->itemCount(96001);
    select(*me, 1);
    auto chosen = worldtest::await<msn::PBMsgSelectSnowmanRes>(*me, msn::ID_S2C_SNOWMAN_SELECT_SNOWMAN_RES);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->self_info().snowman_id(), 1);
    ASSERT_EQ(chosen->award().props_list_size(), 1);
    EXPECT_EQ(chosen->award().props_list(0).props_id(), 96001);
    EXPECT_EQ(world->account("me")->itemCount(96001), snowballs + 2) << "the suggested camp's award";

    // Another player in the event, online, hears of the change of the ranks.
    auto she = worldtest::loggedIn(server.port(), "she");
    // She logs in and joins before the prop is used, so she is online when the refresh notice goes
    // out. Choosing camp 2 also shows that the award belongs to the suggested camp alone.
    select(*she, 2);
    auto other = worldtest::await<msn::PBMsgSelectSnowmanRes>(*she, msn::ID_S2C_SNOWMAN_SELECT_SNOWMAN_RES);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->award().props_list_size(), 0) << "not the suggested camp";

    // The position is read before the use, because the bag notice has to name the same grid.
    const std::int32_t pos = posOf("me", 96001);
    use(*me, pos);
    auto bag = worldtest::await<module_props::PBMsgPropsNotify>(*me, module_props::ID_PROPS_NOTIFY);
    auto used = worldtest::await<msn::PBMsgSnowmanUsepropsRes>(*me, msn::ID_S2C_SNOWMAN_USE_PROPS_RES);
    auto refresh = worldtest::await<msn::PBMsgSnowmanRefreshNotify>(*me, msn::ID_C2S_SNOWMAN_REFRESH_NOTIFY);
    ASSERT_TRUE(bag && used && refresh);
    // Two came with the award and one was used, which leaves one more than at the start.
    EXPECT_EQ(world->account("me")->itemCount(96001), snowballs + 1);
    EXPECT_EQ(bag->props_list(0).props().pos(), pos);
    EXPECT_EQ(used->progress(), 10);
    EXPECT_EQ(used->target_snowman_id(), 1);
    EXPECT_EQ(used->cd_time(), 10);
    EXPECT_EQ(used->self_info().contribution(), 10);
    EXPECT_FALSE(used->has_drop_list());
    // The reply carries the change, 10, and the camp the total: 350 + 10 = 360.
    EXPECT_EQ(holiday->camp(60, 1).progress, 360);
    ASSERT_EQ(refresh->ranks_size(), 1);
    EXPECT_EQ(refresh->ranks(0).snowman_id(), 1);
    EXPECT_EQ(refresh->ranks(0).rank_type(), 1);
    EXPECT_EQ(refresh->ranks(0).rank_size(), 3) << "two fixture players and the account";
    // With 10 points the account comes after the two fixture players, so its place is the last of
    // three.
    EXPECT_EQ(refresh->contrib_rank(), 3);
    auto heard = worldtest::await<msn::PBMsgSnowmanRefreshNotify>(*she, msn::ID_C2S_SNOWMAN_REFRESH_NOTIFY);
    ASSERT_TRUE(heard);
    // She belongs to camp 2 and still receives camp 1's new total: the notice goes to the event's
    // accounts, not just to the camp that moved.
    EXPECT_EQ(heard->active_info().snowman_list(0).progress(), 360);

    // An ice pick takes from the other camp, the destruction rank counts it.
    nowSeconds += 10;
    // The clock has moved by exactly the 10 seconds of cd_time, which is enough. The refusal test
    // shows that 9 seconds are not.
    use(*me, posOf("me", 96002));
    auto picked = worldtest::await<msn::PBMsgSnowmanUsepropsRes>(*me, msn::ID_S2C_SNOWMAN_USE_PROPS_RES);
    ASSERT_TRUE(picked);
    // The change is negative because the pick works against its target: camp 2 goes from 400 to
    // 390.
    EXPECT_EQ(picked->progress(), -10);
    EXPECT_EQ(picked->target_snowman_id(), 2);
    EXPECT_EQ(holiday->camp(60, 2).progress, 390);
    // Camp 2 was hit, yet its own destruction rank does not gain a row. The rank belongs to the
    // camp of the player who used the pick, so the account shows up in camp 1's rank, asked for
    // next.
    rank(*me, 2, 2);
    auto ranks = worldtest::await<msn::PBMsgSnowmanRankInfoRes>(*me, msn::ID_S2C_SNOWMAN_RANK_INFO_RES);
    ASSERT_TRUE(ranks);
    EXPECT_EQ(ranks->snowman_id(), 2);
    EXPECT_EQ(ranks->rank_type(), 2);
    ASSERT_EQ(ranks->rank().rank_size(), 2);
    EXPECT_EQ(ranks->rank().rank(0).name(), "Lady Wan");
    EXPECT_EQ(ranks->rank().rank(0).value(), 50);
    rank(*me, 1, 2);
    auto own =
        worldtest::await<msn::PBMsgSnowmanRankInfoRes>(*me, msn::ID_S2C_SNOWMAN_RANK_INFO_RES);
    ASSERT_TRUE(own);
    ASSERT_EQ(own->rank().rank_size(), 2);
    EXPECT_EQ(own->rank().rank(1).name(), "Lady me");
    EXPECT_EQ(own->rank().rank(1).value(), 10);

    me->send(msn::ID_C2S_SNOWMAN_QUIT_REQ, msn::PBMsgSnowmanQuitReq{});
    // No reply is awaited for the quit, so the test polls the member's counter until the world has
    // handled it.
    ASSERT_TRUE(server.waitUntil([&] { return holiday->member(60, "me").quits == 1; }));
    EXPECT_EQ(holiday->member(60, "me").uses, 2);
    // The streamed text is evaluated just when the check fails, so back() is not called on an
    // empty list.
    EXPECT_TRUE(world->refusals().empty()) << world->refusals().back().why;
}

TEST_F(HolidayWorldTest, TheDumplingTwinAnswersUnderItsOwnIds) {
    auto cook = worldtest::loggedIn(server.port(), testserver::kDumplingAccount);
    cook->send(md::ID_C2S_DUMPLING_INFO_REQ, md::PBMsgDumplingInfoReq{});
    auto info = worldtest::await<md::PBMsgDumplingInfoRes>(*cook, md::ID_S2C_DUMPLING_INFO_RES);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->active_info().dumpling_list_size(), 2);
    EXPECT_EQ(info->suggest_dumpling(), 1);
    md::PBMsgSelectDumplingReq select;
    // Camp 2 is not the suggested one, so the prop below has to follow the member's choice and not
    // the suggestion.
    select.set_dumpling_id(2);
    cook->send(md::ID_C2S_SELECT_DUMPLING_REQ, select);
    ASSERT_TRUE(worldtest::await<md::PBMsgSelectDumplingRes>(*cook, md::ID_S2C_SELECT_DUMPLING_RES));
    md::PBMsgDumplingUsePropsReq use;
    use.set_props_pos(posOf(testserver::kDumplingAccount, 97101));
    cook->send(md::ID_C2S_DUMPLING_USE_PROPS_REQ, use);
    auto used = worldtest::await<md::PBMsgDumplingUsepropsRes>(*cook, md::ID_S2C_DUMPLING_USE_PROPS_RES);
    ASSERT_TRUE(used);
    EXPECT_EQ(used->target_dumpling_id(), 2);
    EXPECT_EQ(used->progress(), 10);
    auto refresh = worldtest::await<md::PBMsgDumplingRefreshNotify>(*cook, md::ID_C2S_DUMPLING_REFRESH_NOTIFY);
    ASSERT_TRUE(refresh);
    EXPECT_EQ(refresh->ranks(0).dumpling_id(), 2);
    md::PBMsgDumplingRankInfoReq rank;
    rank.set_dumpling_id(1);
    rank.set_rank_type(1);
    cook->send(md::ID_C2S_DUMPLING_RANK_INFO_REQ, rank);
    auto ranks = worldtest::await<md::PBMsgDumplingRankInfoRes>(*cook, md::ID_S2C_DUMPLING_RANK_INFO_RES);
    ASSERT_TRUE(ranks);
    // The cook gave to camp 2, so camp 1's rank still has its two fixture rows.
    EXPECT_EQ(ranks->rank().rank_size(), 2);
    cook->send(md::ID_C2S_DUMPLING_QUIT_REQ, md::PBMsgDumplingQuitReq{});
    ASSERT_TRUE(server.waitUntil([&] { return holiday->member(71, testserver::kDumplingAccount).quits == 1; }));
    // Both events have a camp with the id 2. The dumpling moved the one of event 71, and the one
    // of event 60 keeps its 400, so progress is kept by event and camp together.
    EXPECT_EQ(holiday->camp(60, 2).progress, 400) << "the snowman event is untouched";
    EXPECT_TRUE(world->refusals().empty()) << world->refusals().back().why;
}

TEST_F(HolidayWorldTest, WhatTheStateDoesNotAllowIsRefusedWithTheEventsCodes) {
    auto me = worldtest::loggedIn(server.port(), "me");
    const std::int32_t snowball = posOf("me", 96001);
    use(*me, snowball);                // no camp yet
    select(*me, 3);                    // no such camp
    rank(*me, 1, 3);                   // no such rank type
    rank(*me, 5, 1);                   // no such camp
    me->send(md::ID_C2S_DUMPLING_INFO_REQ, md::PBMsgDumplingInfoReq{});  // not this account's event
    // Five requests must give five refusals before a camp is chosen; the use without a camp would
    // otherwise no longer test what it is meant to.
    ASSERT_TRUE(server.waitUntil([&] { return world->refusals().size() == 5; }));
    select(*me, 1);
    ASSERT_TRUE(me->waitFor(msn::ID_S2C_SNOWMAN_SELECT_SNOWMAN_RES));
    select(*me, 2);                    // chosen already
    // An empty position and an item outside the event share one code, hence
    // ERR_SNOWMAN_UNKNOWN_PROPS twice in the list below.
    use(*me, 99);                      // no grid there
    use(*me, posOf("me", 40001));      // not a prop of the event
    use(*me, posOf("me", 96009));      // a prop of no known kind
    use(*me, snowball);
    // This use is taken in the same second as the refused ones before it, so a refusal does not
    // start the cooldown.
    ASSERT_TRUE(me->waitFor(msn::ID_S2C_SNOWMAN_USE_PROPS_RES));
    nowSeconds += 9;
    use(*me, snowball);                // still cooling down
    ASSERT_TRUE(server.waitUntil([&] { return world->refusals().size() == 10; }));
    // The codes stand in the order the requests were sent, the first five from before the choice
    // and the other five from after it.
    EXPECT_EQ(worldtest::refusalCodes(*world),
              (std::vector<std::int32_t>{ec::ERR_SNOWMAN_NOT_SELECT_SNOWMAN, ec::ERR_SNOWMAN_UNKNOWN_SNOWMAN_ID,
                                         ec::ERR_SNOWMAN_UNKNOWN_RANK_TYPE, ec::ERR_SNOWMAN_UNKNOWN_SNOWMAN_ID,
                                         ec::ERR_DUMPLING_ACTIVITY_CLOSED, ec::ERR_SNOWMAN_ALREADY_SELECT_SNOWMAN,
                                         ec::ERR_SNOWMAN_UNKNOWN_PROPS, ec::ERR_SNOWMAN_UNKNOWN_PROPS,
                                         ec::ERR_SNOWMAN_UNKNOWN_PROPS_TYPE, ec::ERR_SNOWMAN_CD_LIMIT}));
    EXPECT_EQ(holiday->member(60, "me").camp, 1);
    EXPECT_EQ(holiday->member(60, "me").uses, 1);
    EXPECT_EQ(world->account("me")->itemCount(96009), 1) << "a refused prop stays in the bag";

    // The camp ends the loop at its maximum: the props rest.
    nowSeconds += 1;
    // The 9 seconds and this 1 complete the cooldown of 10. The camp stands at 360 after the first
    // snowball, and six more take it through 370, 380 and so on to 420. The clock moves on after
    // each use so that the next one is not refused for the cooldown.
    for (int i = 0; i < 6; ++i) {
        use(*me, snowball);
        ASSERT_TRUE(me->waitFor(msn::ID_S2C_SNOWMAN_USE_PROPS_RES)) << i;
        nowSeconds += 10;
    }
    EXPECT_EQ(holiday->camp(60, 1).progress, 420);
    // The pick aims at camp 2, which is not full, and the cooldown is over. The refusal therefore
    // comes from the member's own camp being finished.
    use(*me, posOf("me", 96002));
    ASSERT_TRUE(server.waitUntil([&] { return world->refusals().size() == 11; }));
    EXPECT_EQ(world->refusals().back().code, ec::ERR_SNOWMAN_FINISHED);
    EXPECT_EQ(world->account("me")->itemCount(96002), 3);
}

TEST_F(HolidayWorldTest, APropWhoseCampTheWorldDoesNotKeepIsRefused) {
    // A world of one camp: the other camp's props have no target.
    testserver::TestServer oneServer;
    auto oneWorld = testserver::GameWorld::create(oneServer);
    testserver::HolidayWorldSettings settings;
    // Leaving out camp 2 makes it unknown both as a choice and as the target of a prop, and the
    // two cases have different codes.
    settings.camps = {1};
    oneWorld->addModule(std::make_unique<HolidayWorld>(*oneWorld, settings));
    testserver::PlayerState p = testserver::sampleAccount("me", "Lan Xi", 7001);
    testserver::addHolidaySample(p);
    oneWorld->addAccount(p);
    auto me = worldtest::loggedIn(oneServer.port(), "me");
    // Refused, so the account is still free to join camp 1 with the next request.
    select(*me, 2);
    select(*me, 1);
    ASSERT_TRUE(me->waitFor(msn::ID_S2C_SNOWMAN_SELECT_SNOWMAN_RES));
    std::int32_t pick = -1;
    const std::optional<testserver::PlayerState> player = oneWorld->account("me");
    // posOf reads the fixture's world, so the bag of this second world has to be searched here.
    for (const auto& grid : player->bag)
        if (grid.itemId == 96002) pick = grid.pos;
    // For a member of camp 1 the pick's target would be camp 2, which this world does not keep.
    use(*me, pick);
    ASSERT_TRUE(oneServer.waitUntil([&] { return oneWorld->refusals().size() == 2; }));
    EXPECT_EQ(worldtest::refusalCodes(*oneWorld),
              (std::vector<std::int32_t>{ec::ERR_SNOWMAN_UNKNOWN_SNOWMAN_ID, ec::ERR_SNOWMAN_UNKNOWN_TARGET}));
}

}  // namespace
