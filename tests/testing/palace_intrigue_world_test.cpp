// The palace world's interactions through bare clients: blessing a friend's palace and its
// refusals, the curse methods and curses on a palace or a player with what they spend, finishing
// a run and clearing the cooldown at their prices, revenge and shared entries, the forced plunder
// in and out of the cooldown, the plunder buff and the palace goods with their daily limits, and
// the shield a run may be started under.
#include <gtest/gtest.h>

#include <atomic>

#include <nlohmann/json.hpp>

#include "protocol/err_code.pb.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_hyperlink.pb.h"
#include "protocol/module_palace.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/chat_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/palace_world.h"
#include "testing/server/world/world_client.h"
#include "world_test_kit.h"

namespace {

namespace mp = module_palace;
namespace ms = module_shop;
namespace mc = module_core;
namespace ec = err_code;
using testserver::WorldClient;
using worldtest::await;
using worldtest::refusalCodes;
// Role id of bea; it has to stay equal to the id given to her sampleAccount below, since the
// requests name their target by role id while the world looks accounts up by name.
constexpr std::int32_t kBea = 20002;

// Every test gets a fresh server and a world with the palace module, three accounts and ann
// already logged in; a test that needs bea or cai online opens another WorldClient on the same
// port. Requests go through the clients, while the outcome is checked both in the answers and in
// the world's own state, reached through world and palace. Time stands still unless a test adds to
// now.
class PalaceIntrigueWorld : public ::testing::Test {
protected:
    PalaceIntrigueWorld() {
        world = testserver::GameWorld::create(server);
        testserver::PalaceWorldSettings settings;
        // The palace world asks this function for the time, so cooldowns and runs move only when a
        // test changes now. It captures this, so the fixture has to outlive the world that holds
        // it.
        settings.now = [this] { return now.load(); };
        settings.rival = "bea";  // the friend is the rival the search offers too
        auto module = std::make_unique<testserver::PalaceWorld>(*world, settings);
        // The raw pointer is taken before the move, because the world owns the module from the
        // next line on. It stays valid only as long as the world keeps the module.
        palace = module.get();
        world->addModule(std::move(module));
        auto ann = testserver::sampleAccount("ann", "Su Yun", 20001);
        ann.level = 30;
        // The friendship is entered on both sides. cai below gets no friend, which lets a test
        // tell an existing stranger from a friend.
        ann.friends = {"bea"};
        // The prices in the tests are counted down from these 100 gold, for example 100 - 20 = 80
        // after one curse paid in gold.
        ann.values[module_props::NUMERICAL_GOLD] = 100;
        ann.addItem(testserver::kPalaceBlessItem, 1);
        // One piece of the item that the first curse method consumes, so that curse can be paid
        // without gold.
        ann.addItem(40002, 1);
        world->addAccount(ann);
        auto bea = testserver::sampleAccount("bea", "Lady Qin", 20002);
        bea.level = 30;
        bea.friends = {"ann"};
        world->addAccount(bea);
        world->addAccount(testserver::sampleAccount("cai", "Miss Cai", 20003));
        // This has to come after ann was added, because the account lookup is dereferenced here.
        // The tests build on the resulting state: ann has a run going in palace 1 and a plunder
        // cooldown still running, and bea has a run in palace 1.
        palace->addIntrigueSample(*world->account("ann"), "bea");
    }
    // The login sits here and not in the constructor because gtest's fatal assertions return from
    // the function, which a constructor does not allow.
    void SetUp() override {
        ASSERT_TRUE(client.login("ann"));
        ASSERT_TRUE(client.waitFor(mc::ID_ROLE_BASE_RES));
    }
    // Sends and waits for the refusal notice; the code the world gave.
    std::int32_t refused(protocol::MessageId id, const google::protobuf::Message& m, WorldClient* by = nullptr) {
        // Without an explicit client the request is sent by ann.
        WorldClient& c = by ? *by : client;
        // The count is taken before sending, so a refusal from an earlier step cannot pass for the
        // answer to this one. The world's list is shared by all clients, so only one request may
        // be under way here.
        const std::size_t before = world->refusals().size();
        c.send(id, m);
        c.waitFor(mc::ID_ERR_CODE_NOTICE);
        const auto codes = refusalCodes(*world);
        // If the request is accepted or no notice arrives, the list has not grown and 0 comes
        // back, which then fails the comparison with the expected error code. The result of the
        // wait needs no check of its own for that reason.
        return codes.size() > before ? codes.back() : 0;
    }
    // Reads the balance from the world and not from what the client was told, so it shows what was
    // really charged.
    std::int64_t gold() { return world->account("ann")->value(module_props::NUMERICAL_GOLD); }
    // Actions on a target of the EXPLORE kind are refused until the search has offered that
    // target, so tests call this before cursing or robbing bea. A failed assertion in here ends
    // only this helper, not the calling test, though the test is still marked as failed.
    void searchRival() {
        client.send(mp::ID_C2S_CUR_TARGET_REQ, mp::PBMsgCurTargetReq());
        ASSERT_TRUE(client.waitFor(mp::ID_S2C_CUR_TARGET_RES));
    }

    // Declared first and so destroyed last: the world's clock function reads it. It is atomic
    // because a test may advance it while the world is reading it.
    std::atomic<std::int64_t> now{1'700'000'000};
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    testserver::PalaceWorld* palace = nullptr;
    // The initializer asks the server for its port, so server has to be declared above this
    // member.
    WorldClient client{server.port()};
};

// Follows one blessing from the visit to the friend's palace to the spent incense, with the
// refusals before and after it.
TEST_F(PalaceIntrigueWorld, BlessesAFriendsPalaceOnceWithTheIncense) {
    mp::PBMsgEnterFriendPalaceReq enter;
    enter.set_friend_role_id(20002);
    client.send(mp::ID_C2S_ENTER_FRIEND_PALACE_REQ, enter);
    auto visit = await<mp::PBMsgExploreRes>(client, mp::ID_S2C_ENTER_FRIEND_PALACE_RES);
    ASSERT_TRUE(visit);
    EXPECT_EQ(visit->role_display().role_name(), "Lady Qin");
    EXPECT_EQ(visit->palace_list().palace_list(0).hero_id(), 1002);

    mp::PBMsgBlessReq bless;
    bless.set_palace_id(1);
    bless.set_target_role_id(20002);
    bless.set_target_from(mp::E_PALACE_TARGET_TYPE_EXPLORE);
    // This refusal must not cost anything: ann holds a single incense, and the accepted blessing
    // right after needs it.
    EXPECT_EQ(refused(mp::ID_C2S_BLESS_REQ, bless), ec::ERR_PALACE_NOT_FRIEND) << "not reached as a friend";
    bless.set_target_from(mp::E_PALACE_TARGET_TYPE_FRIEND);
    client.send(mp::ID_C2S_BLESS_REQ, bless);
    auto blessed = await<mp::PBMsgBlessRes>(client, mp::ID_S2C_BLESS_RES);
    ASSERT_TRUE(blessed);
    EXPECT_TRUE(blessed->palace().blessed());
    // The one incense from the fixture is gone, 1 - 1 = 0.
    EXPECT_EQ(world->account("ann")->itemCount(testserver::kPalaceBlessItem), 0);
    EXPECT_EQ(palace->accountOf("bea").log.size(), 1u) << "the friend's log names the blessing";

    // Palace 2 was never blessed, yet the refusal says the target is: the blessing counts for the
    // whole target, not for one palace. ann has no incense left either, so this check comes before
    // the one for the item.
    bless.set_palace_id(2);
    EXPECT_EQ(refused(mp::ID_C2S_BLESS_REQ, bless), ec::ERR_PALACE_TARGET_BLESSED);
    mp::PBMsgEnterFriendPalaceReq stranger;
    // cai has an account, so the refusal below is about the missing friendship and not about an
    // unknown role.
    stranger.set_friend_role_id(20003);
    EXPECT_EQ(refused(mp::ID_C2S_ENTER_FRIEND_PALACE_REQ, stranger), ec::ERR_PALACE_NOT_FRIEND);
}

// Each curse method can be paid with its own item or with gold as the alternative. The test pays
// the first curse by item and the second by gold, then leaves ann with neither.
TEST_F(PalaceIntrigueWorld, CursesAPalaceWithItsItemThenGoldAndRefusesTheSameCurseTwice) {
    mp::PBMsgCurseMethodReq ask;
    // The two client parameters say what the client is asking about; the first is handed back
    // unchanged in the answer, which is checked at the end of this block.
    ask.set_client_param1(2);
    ask.set_client_param2(mp::E_PALACE_TARGET_TYPE_EXPLORE);
    client.send(mp::ID_C2S_CURSE_METHOD_REQ, ask);
    auto methods = await<mp::PBMsgCurseMethodRes>(client, mp::ID_S2C_CURSE_METHOD_RES);
    ASSERT_TRUE(methods);
    ASSERT_EQ(methods->curse_methods_size(), 3);
    EXPECT_EQ(methods->curse_methods(0).consume().props_list(0).props_info_id(), 40002);
    // The alternative to the item is 20 gold, the same amount the second curse takes further down.
    EXPECT_EQ(methods->curse_methods(0).alternative_consume().props_list(0).props_num(), 20);
    EXPECT_EQ(methods->random_curse_consume().props_list(0).props_info_id(), testserver::kPalaceRandomCurseItem);
    EXPECT_EQ(methods->client_param1(), 2);

    mp::PBMsgCurseReq curse;
    curse.set_palace_id(2);
    curse.set_target_role_id(kBea);
    curse.set_target_from(mp::E_PALACE_TARGET_TYPE_EXPLORE);
    curse.set_curse_debuff_id(1);
    // Naming the EXPLORE kind in the request is not enough: the world checks that the search has
    // really offered this target. The same message is accepted once searchRival has run.
    EXPECT_EQ(refused(mp::ID_C2S_CURSE_REQ, curse), ec::ERR_PALACE_OPERA_PRIVILEGE) << "not searched yet";
    searchRival();
    // The count is read here and compared by difference, so the test does not depend on what the
    // sample account already carries.
    const std::int32_t pearls = world->account("ann")->itemCount(40002);
    client.send(mp::ID_C2S_CURSE_REQ, curse);
    auto laid = await<mp::PBMsgCurseRes>(client, mp::ID_S2C_CURSE_RES);
    ASSERT_TRUE(laid);
    EXPECT_EQ(laid->palace().curse_debuff_id(), 1);
    EXPECT_EQ(world->account("ann")->itemCount(40002), pearls - 1) << "a pearl is spent";
    // With the item in the bag the gold stays untouched; only one of the two prices is charged.
    EXPECT_EQ(gold(), 100);
    // The palace still bears curse 1, so laying curse 1 again is refused. Only the same curse is
    // barred, as the next request with curse 2 shows.
    EXPECT_EQ(refused(mp::ID_C2S_CURSE_REQ, curse), ec::ERR_PALACE_TARGET_CURSED);

    curse.set_curse_debuff_id(2);  // its item is not held: the gold instead
    client.send(mp::ID_C2S_CURSE_REQ, curse);
    laid = await<mp::PBMsgCurseRes>(client, mp::ID_S2C_CURSE_RES);
    ASSERT_TRUE(laid);
    EXPECT_EQ(laid->palace().curse_debuff_id(), 2) << "a second curse replaces the first";
    // 100 - 20 = 80, which also shows that the refused repeat before it took no gold.
    EXPECT_EQ(gold(), 80);
    // With the gold at 0 and no item for curse 3, neither way of paying is left. The refusal then
    // speaks of missing props, not of missing gold.
    world->editAccount("ann", [](testserver::PlayerState& p) { p.values[module_props::NUMERICAL_GOLD] = 0; });
    curse.set_curse_debuff_id(3);
    EXPECT_EQ(refused(mp::ID_C2S_CURSE_REQ, curse), ec::ERR_PROPS_NOT_ENOUGH);
}

// Lays as many curses on the player as one day allows and checks that the next is refused for the
// count alone.
TEST_F(PalaceIntrigueWorld, CursesRunOutForTheDay) {
    searchRival();
    world->editAccount("ann", [](testserver::PlayerState& p) {
        // Enough gold that no curse in the loop can fail for its price, whichever way it is paid.
        p.values[module_props::NUMERICAL_GOLD] = 1000;
    });
    mp::PBMsgForceCurseReq curse;
    curse.set_target_role_id(kBea);
    curse.set_target_from(mp::E_PALACE_TARGET_TYPE_EXPLORE);
    // Five curses use up the day's allowance; the sixth, after the loop, is the one refused.
    for (int i = 0; i < 5; ++i) {
        // The ids run 1, 2, 1, 2, 1, so no curse equals the one before it and a refusal for
        // repeating the same curse cannot get in the way.
        curse.set_curse_debuff_id(1 + i % 2);
        client.send(mp::ID_C2S_FORCE_CURSE_REQ, curse);
        auto res = await<mp::PBMsgForceCurseRes>(client, mp::ID_S2C_FORCE_CURSE_RES);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->curse_debuff_id(), 1 + i % 2);
        EXPECT_EQ(res->drop().props_list_size(), 1);
    }
    // Curse 3 has not been laid before, so the refusal can only come from the used-up count.
    curse.set_curse_debuff_id(3);
    EXPECT_EQ(refused(mp::ID_C2S_FORCE_CURSE_REQ, curse), ec::ERR_PALACE_CURSE_TIMES_ZERO);
}

// The gold is traced through both payments: 100 - 40 = 60 for finishing the run, then 60 - 30 = 30
// for clearing the cooldown.
TEST_F(PalaceIntrigueWorld, FinishesARunAndClearsTheCooldownAtTheirPrices) {
    mp::PBMsgFinishNowInfoReq ask;
    ask.set_palace_id(1);
    client.send(mp::ID_C2S_FINISH_NOW_INFO_REQ, ask);
    auto price = await<mp::PBMsgFinishNowInfoRes>(client, mp::ID_S2C_FINISH_NOW_INFO_RES);
    ASSERT_TRUE(price);
    EXPECT_EQ(price->consume().props_list(0).props_num(), 40) << "a run finishes for 40 gold";
    EXPECT_EQ(price->drop().props_list(0).props_num(), 1500) << "the whole run of hero 1001";

    // One gold less than the price of 40, the closest balance that still has to be refused.
    world->editAccount("ann", [](testserver::PlayerState& p) { p.values[module_props::NUMERICAL_GOLD] = 39; });
    mp::PBMsgImmediatelyFinishReq finish;
    finish.set_palace_id(1);
    EXPECT_EQ(refused(mp::ID_C2S_IMMEDIATELY_FINISH_REQ, finish), ec::ERR_GOLD_NOT_ENOUGH);
    // A start other than 0 means that a run is going, and palaces[0] is the palace with id 1. If
    // the refusal had ended the run, the paid attempt below would have nothing to finish.
    EXPECT_NE(palace->accountOf("ann").palaces[0].start, 0) << "a refusal leaves the run going";
    world->editAccount("ann", [](testserver::PlayerState& p) { p.values[module_props::NUMERICAL_GOLD] = 100; });
    client.send(mp::ID_C2S_IMMEDIATELY_FINISH_REQ, finish);
    auto done = await<mp::PBMsgImmediatelyFinishRes>(client, mp::ID_S2C_IMMEDIATELY_FINISH_RES);
    ASSERT_TRUE(done);
    // A begin time of 0 is how the answer says that no run is going.
    EXPECT_EQ(done->palace().produce_begin_time(), 0);
    EXPECT_EQ(gold(), 60);

    client.send(mp::ID_C2S_PLAYER_PALACE_INFO_REQ, mp::PBMsgEnterPalaceReq());
    auto info = await<mp::PBMsgEnterPalaceRes>(client, mp::ID_S2C_PLAYER_PALACE_INFO_RES);
    ASSERT_TRUE(info);
    // Despite its name, the flag is true while the cooldown still keeps ann from plundering, and
    // it turns false once the cooldown is cleared below.
    EXPECT_TRUE(info->palace_info().plunder_cd_overflow());
    EXPECT_EQ(info->bless_consume().props_list(0).props_info_id(), testserver::kPalaceBlessItem);
    client.send(mp::ID_C2S_ClEAR_PLUNDER_CD_INFO_REQ, mp::PBMsgClearPlunderCDInfoReq());
    auto clearPrice = await<mp::PBMsgClearPlunderCDInfoRes>(client, mp::ID_S2C_CLEAR_PLUNDER_CD_INFO_RES);
    ASSERT_TRUE(clearPrice);
    // Asking for the price charges nothing: the balance after the clearing is 60 - 30, with no
    // second deduction.
    EXPECT_EQ(clearPrice->consume().props_list(0).props_num(), 30);
    client.send(mp::ID_C2S_ClEAR_PLUNDER_CD_REQ, mp::PBMsgClearPlunderCDReq());
    auto cleared = await<mp::PBMsgClearPlunderCDRes>(client, mp::ID_S2C_CLEAR_PLUNDER_CD_RES);
    ASSERT_TRUE(cleared);
    EXPECT_FALSE(cleared->plunder_cd_overflow());
    EXPECT_EQ(gold(), 30);
    // ann still holds exactly the 30 gold this would cost, so the refusal comes from the missing
    // cooldown and not from the price.
    EXPECT_EQ(refused(mp::ID_C2S_ClEAR_PLUNDER_CD_REQ, mp::PBMsgClearPlunderCDReq()),
              ec::ERR_PALACE_OPERA_PRIVILEGE)
        << "nothing left to clear";
}

// Runs into the cooldown twice, first the one ann starts with and then the one her own won plunder
// sets.
TEST_F(PalaceIntrigueWorld, ForcedPlunderWaitsForTheCooldownAndLogsOnTheVictim) {
    searchRival();
    mp::PBMsgForcePlunderReq plunder;
    plunder.set_target_role_id(kBea);
    plunder.set_target_from(mp::E_PALACE_TARGET_TYPE_EXPLORE);
    // The search is already done, so the cooldown is the only thing in the way; the same message
    // succeeds once the clock has moved.
    EXPECT_EQ(refused(mp::ID_C2S_FORCE_PLUNDER_REQ, plunder), ec::ERR_PALACE_PLUNDER_IN_CD);
    // Moves the clock past the cooldown ann starts with. Nothing has to be sent for it to end,
    // because the world compares times when a request arrives.
    now += 3601;
    client.send(mp::ID_C2S_FORCE_PLUNDER_REQ, plunder);
    auto won = await<mp::PBMsgForcePlunderRes>(client, mp::ID_S2C_FORCE_PLUNDER_RES);
    ASSERT_TRUE(won);
    // A result of 1 is a win for the first role in the report, here ann as the one who attacked.
    EXPECT_EQ(won->fight_report().fight_result(), 1);
    EXPECT_EQ(won->fight_report().role_display1().role_name(), "Su Yun") << "the winner first";
    EXPECT_EQ(won->fight_report().role_display2().role_id(), kBea);
    ASSERT_EQ(won->fight_drop().props_list_size(), 2);
    // The win starts a new cooldown at once, which is why the repeat at the end is refused without
    // any change to the clock.
    EXPECT_TRUE(won->plunder_cd_overflow());
    // One entry for one won fight: the attempt refused earlier left nothing in bea's log.
    EXPECT_EQ(palace->accountOf("bea").log.size(), 1u);
    EXPECT_EQ(refused(mp::ID_C2S_FORCE_PLUNDER_REQ, plunder), ec::ERR_PALACE_PLUNDER_IN_CD);
}

// One robbery feeds the whole test: it writes the entry in bea's log that she then uses for
// revenge, shares on the public channel and that others follow back to ann.
TEST_F(PalaceIntrigueWorld, RevengeAndSharedLinksLeadToTheRobber) {
    // ann robs bea once the cooldown is over: bea's log names ann as entry 1.
    now += 3601;
    searchRival();
    mp::PBMsgPlunderReq rob;
    rob.set_palace_id(1);
    rob.set_target_role_id(kBea);
    rob.set_target_from(mp::E_PALACE_TARGET_TYPE_EXPLORE);
    client.send(mp::ID_C2S_PLUNDER_REQ, rob);
    auto robbed = await<mp::PBMsgPlunderRes>(client, mp::ID_S2C_PLUNDER_RES);
    ASSERT_TRUE(robbed);
    ASSERT_EQ(palace->accountOf("bea").log.size(), 1u);
    // The won rob is broadcast on the system lane: robber, robbed, the xinji and the robbed role.
    auto banner = await<mc::PBMsgBroadCast>(client, mc::ID_S2C_BROADCAST_GLOBAL);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->key(), testserver::kRobBroadcastKey);
    EXPECT_EQ(banner->info1(), world->account("ann")->roleName);
    EXPECT_EQ(banner->info2(), world->account("bea")->roleName);
    // The amount in the banner is compared with the robber's own drop, so the broadcast cannot
    // drift from what was really taken.
    EXPECT_EQ(banner->value1(), robbed->fight_drop().props_list(0).props_num());
    EXPECT_EQ(banner->value3(), kBea);
    EXPECT_EQ(banner->broadcast_type(), 0);

    // bea logs in only after the robbery, so she finds the entry in her log without having been
    // online for it.
    WorldClient bea{server.port()};
    ASSERT_TRUE(bea.login("bea"));
    ASSERT_TRUE(bea.waitFor(mc::ID_ROLE_BASE_RES));
    mp::PBMsgRevengeReq revenge;
    // The log holds a single entry with link id 1, so 7 names none.
    revenge.set_link_id(7);
    EXPECT_EQ(refused(mp::ID_C2S_REVENGE_REQ, revenge, &bea), ec::ERR_PALACE_LINK_NOT_FOUND);
    revenge.set_link_id(1);
    bea.send(mp::ID_C2S_REVENGE_REQ, revenge);
    auto target = await<mp::PBMsgExploreRes>(bea, mp::ID_S2C_REVENGE_RES);
    ASSERT_TRUE(target);
    // Revenge answers with the same kind of message as a search, now showing the robber as the
    // target.
    EXPECT_EQ(target->role_display().role_name(), "Su Yun");
    EXPECT_TRUE(palace->accountOf("bea").log[0].has_revenged());
    // The entry was marked as revenged by the accepted request, and one entry gives only one
    // revenge.
    EXPECT_EQ(refused(mp::ID_C2S_REVENGE_REQ, revenge, &bea), ec::ERR_PALACE_OPERA_PRIVILEGE);

    mp::PBMsgPalaceShareLinkReq share;
    share.set_link_id(1);
    // Three shares are allowed for one entry, and having taken revenge on it does not stop them.
    // Waiting for each answer keeps the shares apart, so the fourth below is surely the one over
    // the limit.
    for (int i = 0; i < 3; ++i) {
        bea.send(mp::ID_C2S_PALACE_SHARE_LINK_REQ, share);
        ASSERT_TRUE(bea.waitFor(mp::ID_S2C_PALACE_SHARE_LINK_RES));
    }
    // Each share calls for help on the public channel with a link to bea's log entry, heard by
    // everyone online, bea included.
    for (WorldClient* listener : {&bea, &client}) {
        auto line = await<module_chat::PBMsgChatSpeakRes>(*listener, module_chat::ID_CHAT_SPEAK_RES);
        ASSERT_TRUE(line);
        const module_hyperlink::PBHyperLink& link = line->chat_content().content().hyperlink();
        EXPECT_EQ(line->chat_content().content().channel_type(), testserver::kChatPublicChannel);
        EXPECT_EQ(line->chat_content().speaker_id(), kBea);
        EXPECT_EQ(link.tpl_id(), testserver::kPalaceHelpLinkTemplate);
        EXPECT_EQ(link.link_guid(), 1);
        // The jump parameters are text: the entry's id and then its owner's role id, here "1" and
        // "20002". Whoever follows the link needs both to find the entry. The repeated field is
        // copied into a vector so that the two can be compared whole.
        EXPECT_EQ(std::vector<std::string>(link.jump_param().begin(), link.jump_param().end()),
                  (std::vector<std::string>{"1", std::to_string(kBea)}));
    }
    EXPECT_EQ(refused(mp::ID_C2S_PALACE_SHARE_LINK_REQ, share, &bea), ec::ERR_PALACE_MAX_SHARE_NUM);

    // A link is followed by naming its owner and the entry; the three fields repeat what the
    // shared line carried.
    mp::PBMsgPalaceUseLinkReq use;
    use.set_link_guid(1);
    use.set_link_owner_id(kBea);
    use.set_palace_link_id(1);
    EXPECT_EQ(refused(mp::ID_C2S_USE_PALACE_LINK_REQ, use), ec::ERR_PALACE_LINK_TARGET_IS_SELF)
        << "the link leads to ann herself";
    // cai is a friend of neither bea nor ann, so her success below shows that a shared link needs
    // no friendship.
    WorldClient cai{server.port()};
    ASSERT_TRUE(cai.login("cai"));
    ASSERT_TRUE(cai.waitFor(mc::ID_ROLE_BASE_RES));
    // Only the guid changes while the other two fields stay right, so the refusal shows that the
    // guid has to name an existing entry.
    use.set_link_guid(9);
    EXPECT_EQ(refused(mp::ID_C2S_USE_PALACE_LINK_REQ, use, &cai), ec::ERR_PALACE_LINK_NOT_FOUND);
    use.set_link_guid(1);
    cai.send(mp::ID_C2S_USE_PALACE_LINK_REQ, use);
    auto helped = await<mp::PBMsgExploreRes>(cai, mp::ID_S2C_USE_PALACE_LINK_RES);
    ASSERT_TRUE(helped);
    // The helper is led to ann, the robber, and not to bea who shared the link.
    EXPECT_EQ(helped->role_display().role_id(), 20001);
}

// The 100 gold are spent to the last piece: 50 for the buff, 40 for four incense and 10 for a
// fifth, so a wrong price or a charged refusal would show in the balance.
TEST_F(PalaceIntrigueWorld, BuffAndGoodsArePaidInGoldUpToTheirDailyLimits) {
    client.send(mp::ID_C2S_BUY_PLUNDERBUFF_INFO_REQ, mp::PBMsgBuyPlunderBuffInfoReq());
    auto buffPrice = await<mp::PBMsgBuyPlunderBuffInfoRes>(client, mp::ID_S2C_BUY_PLUNDERBUFF_INFO_RES);
    ASSERT_TRUE(buffPrice);
    EXPECT_EQ(buffPrice->buy_plunderbuff_consume().props_list(0).props_num(), 50);
    client.send(mp::ID_C2S_BUY_PLUNDERBUFF_REQ, mp::PBMsgBuyPlunderBuffReq());
    auto buff = await<mp::PBMsgBuyPlunderBuffRes>(client, mp::ID_S2C_BUY_PLUNDERBUFF_RES);
    ASSERT_TRUE(buff);
    EXPECT_EQ(buff->plunder_buff_info().can_use_times(), 1);
    EXPECT_EQ(gold(), 50);

    ms::PBMsgPalaceGoodsConsumeGet ask;
    ask.set_info_id(testserver::kPalaceBlessItem);
    client.send(ms::ID_GET_PALACE_GOODS_CONSUME, ask);
    auto offer = await<ms::PBMsgPalaceGoodsInfoNotify>(client, ms::ID_PALACE_GOODS_NOTIFY);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->consume().props_list(0).props_num(), 10);
    EXPECT_EQ(offer->max_buy_num(), 5);
    // An item the palace shop does not sell; it is already refused when the price is asked.
    ask.set_info_id(40001);
    EXPECT_EQ(refused(ms::ID_GET_PALACE_GOODS_CONSUME, ask), ec::ERR_SHOP_PALACE_GOODS_TYPE_INVAILD);

    ms::PBMsgBuyPalaceGoodsReq buy;
    buy.set_info_id(testserver::kPalaceBlessItem);
    // Four of the five allowed per day, so that one more still fits and two do not.
    buy.set_buy_num(4);
    client.send(ms::ID_PALACE_GOODS_BUY, buy);
    auto bought = await<ms::PBMsgPalaceGoodsInfoNotify>(client, ms::ID_PALACE_GOODS_BUY_RES);
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->drop_list().props_list(0).props_num(), 4);
    // One incense from the fixture and four bought make five.
    EXPECT_EQ(world->account("ann")->itemCount(testserver::kPalaceBlessItem), 5);
    EXPECT_EQ(gold(), 10);
    // 4 + 2 = 6 is over the limit of 5. The two would also cost 20 with only 10 gold left, so the
    // daily limit is checked before the gold.
    buy.set_buy_num(2);
    EXPECT_EQ(refused(ms::ID_PALACE_GOODS_BUY, buy), ec::ERR_SHOP_PALACE_GOODS_BUY_DAILY_FULL);
    // The refused purchase was not counted: 4 + 1 = 5 still fits, and the last 10 gold pay for it.
    buy.set_buy_num(1);
    client.send(ms::ID_PALACE_GOODS_BUY, buy);
    ASSERT_TRUE(client.waitFor(ms::ID_PALACE_GOODS_BUY_RES));
    EXPECT_EQ(gold(), 0);

    client.send(mp::ID_C2S_SPECIAL_NPC_INFO_REQ, mp::PBMsgSpecialNpcInfoReq());
    auto ladder = await<mp::PBMsgSpecialNpcInfoRes>(client, mp::ID_S2C_SPECIAL_NPC_INFO_RES);
    ASSERT_TRUE(ladder);
    EXPECT_EQ(ladder->used_npc_num(), 2);
}

}  // namespace

namespace {

// A run started under a shield takes a shield item and shields the palace until its harvest:
// the rival's search shows it shielded and its rob is refused; without a shield in the bag the
// start is refused and nothing changes.
TEST_F(PalaceIntrigueWorld, AShieldedRunTakesAShieldAndNoOneRobsItUntilItsHarvest) {
    // Being constexpr, the value can be used inside the captureless lambda below.
    constexpr std::int32_t kShield = testserver::PalaceWorld::kShieldItem;
    WorldClient bea{server.port()};
    ASSERT_TRUE(bea.login("bea"));
    mp::PBMsgImmediatelyObtainReq harvest;
    harvest.set_palace_id(1);
    // bea's palace 1 has a run from the sample state; it has to be harvested before another can
    // start there.
    bea.send(mp::ID_C2S_IMMEDIATELY_OBTAIN_REQ, harvest);
    ASSERT_TRUE(bea.waitFor(mp::ID_S2C_IMMEDIATELY_OBTAIN_RES));

    mp::PBMsgBeginProduceReq shielded;
    shielded.set_palace_id(1);
    shielded.set_avoid_war(true);
    // Read just before the refused start, so the check below shows that the refusal did not change
    // it.
    const std::int32_t left = palace->accountOf("bea").palaces[0].left;
    EXPECT_EQ(refused(mp::ID_C2S_BEGIN_PRODUCE_REQ, shielded, &bea), ec::ERR_PROPS_NOT_ENOUGH);
    EXPECT_EQ(palace->accountOf("bea").palaces[0].start, 0) << "no run without the shield";
    EXPECT_EQ(palace->accountOf("bea").palaces[0].left, left);

    // Two shields, so that the count of 1 afterwards shows exactly one was taken and not the whole
    // stack.
    world->editAccount("bea", [](testserver::PlayerState& p) { p.addItem(kShield, 2); });
    bea.send(mp::ID_C2S_BEGIN_PRODUCE_REQ, shielded);
    // The spent shield is reported by a bag notice, which is awaited ahead of the answer to the
    // start.
    ASSERT_TRUE(bea.waitFor(module_props::ID_PROPS_NOTIFY));
    auto begun = await<mp::PBMsgBeginProduceRes>(bea, mp::ID_S2C_BEGIN_PRODUCE_RES);
    ASSERT_TRUE(begun);
    EXPECT_TRUE(begun->palace().avoid_war());
    EXPECT_EQ(world->account("bea")->itemCount(kShield), 1);

    // Past ann's cooldown and a period into the run: the search shows the shield on palace 1
    // only, and the rob of it is refused.
    now += 3700;
    // Sent directly and not through searchRival, because the content of the answer is checked
    // here. It also makes bea a searched target, so the rob below cannot be refused for that.
    client.send(mp::ID_C2S_CUR_TARGET_REQ, mp::PBMsgCurTargetReq());
    auto target = await<mp::PBMsgExploreRes>(client, mp::ID_S2C_CUR_TARGET_RES);
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->palace_list().palace_list(0).avoid_war());
    EXPECT_FALSE(target->palace_list().palace_list(1).avoid_war());
    mp::PBMsgPlunderReq rob;
    rob.set_palace_id(1);
    rob.set_target_role_id(kBea);
    // The whole account is compared as JSON, so a change to anything it writes out would show, not
    // just to gold or items.
    const nlohmann::json before = testserver::toJson(*world->account("ann"));
    EXPECT_EQ(refused(mp::ID_C2S_PLUNDER_REQ, rob), ec::ERR_PALACE_AVOID_WAR);
    EXPECT_EQ(testserver::toJson(*world->account("ann")), before);
    EXPECT_EQ(palace->accountOf("bea").palaces[0].robbed, 0);

    // Enough time has gone by for this harvest, as the clock moved 3700 seconds after the run
    // began. Ending the run is what ends the shield; no request switches it off.
    bea.send(mp::ID_C2S_IMMEDIATELY_OBTAIN_REQ, harvest);
    auto harvested = await<mp::PBMsgImmediatelyObtainRes>(bea, mp::ID_S2C_IMMEDIATELY_OBTAIN_RES);
    ASSERT_TRUE(harvested);
    EXPECT_FALSE(harvested->palace().avoid_war()) << "the shield ends with its run";
}

}  // namespace
