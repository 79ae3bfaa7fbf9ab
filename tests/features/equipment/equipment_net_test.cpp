// The equipment requests as the test server reads them, the guard a paid request holds until
// its reply's local message, and the replies from the server: the wear reply moves the equipment
// team for every slot it names before one EQUIP_CHANGE_REFRESH, then the dots; the other replies
// post their bundles.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/world.h"
#include "features/equipment/equip_team.h"
#include "features/equipment/equipment_net.h"
#include "app/player_data.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "net/pending_request.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_hero.pb.h"
#include "testing/server/net_connect.h"
#include "testing/server/test_server.h"
#include "equip_entries.h"

namespace {

using features::equipment::EquipRequests;

using equiptest::entry;

// Gives each test a connected client, a server to talk to and a current team whose slot 0 wears
// position 15 as part 1. The log, world and server are members, so they exist before the
// constructor body runs and are destroyed after the destructor body has reset the services.
class EquipmentNetTest : public ::testing::Test {
protected:
    EquipmentNetTest() {
        engine::Log::setConsoleOutput(false);
        // The reset comes before the handlers and the two probes below are installed, since it
        // puts the services back to their defaults.
        engine::resetAllServices();
        features::equipment::installEquipmentHandlers();
        net::netServices().isProtoInited = [] { return true; };
        net::netServices().isIconInited = [] { return true; };
        server.awaitConnection();
        // A fatal assertion cannot be used in a constructor, so a failed connection is recorded
        // here and setup carries on.
        EXPECT_TRUE(testserver::connectNetManager(server));
        net().Update(0.25);
        // The current team goes when the player state is cleared, so that state is made before the
        // team is set.
        app::PlayerData::Instance();
        module_hero::PBHeroTeamList list;
        module_hero::PBHeroTeam* a = list.add_hero_team();
        a->set_team_pos(0);
        a->mutable_equip_list()->add_props_list()->CopyFrom(entry(1, 15));
        features::equipment::setCurrentEquipTeam(
            std::make_unique<features::equipment::EquipTeam>(list));
        // The hook holds this fixture's address and must not be called once the fixture is gone.
        features::equipment::equipmentDotHooks().afterWearEquip = [this] { ++dotRefreshes; };
    }
    ~EquipmentNetTest() override { engine::resetAllServices(); }
    static net::NetManager& net() { return net::NetManager::Instance(); }
    // Waits for count frames but returns whatever the server has read, even after a failed wait,
    // so a caller checks the size before indexing.
    std::vector<testserver::ClientFrame> received(size_t count) {
        EXPECT_TRUE(server.waitForFrames(count)) << "the server read " << server.frameCount();
        return server.frames();
    }
    // Runs the client for at most 80 rounds and stops as soon as pred holds; if it holds at the
    // start, nothing is pumped. The last call to pred lets a message handled in the final round
    // still count.
    bool pumpUntil(const std::function<bool()>& pred) {
        for (int i = 0; i < 80 && !pred(); ++i) {
            net().socket().waitReadable(25);
            net().Update(0.05);
        }
        return pred();
    }
    // Dereferences without a check: it relies on the team set in the constructor, so it must not
    // be called after the player state is cleared.
    features::equipment::EquipTeam& team() { return *features::equipment::currentEquipTeam(); }

    engine::LogCapture log;
    engine::World world;
    testserver::TestServer server;
    int dotRefreshes = 0;
};

TEST_F(EquipmentNetTest, TheSixRequestsCarryTheirFields) {
    net::PendingRequest guard({core::MsgID::EQUIP_UPGRATE_FINISH}, 10, "upgrade");
    ASSERT_TRUE(EquipRequests::onWearEquip(2, {entry(1, 15), entry(3, 0)}));
    ASSERT_TRUE(EquipRequests::EquipUpgrate(2, 2, 3, guard));
    EXPECT_FALSE(EquipRequests::EquipUpgrate(2, 2, 3, guard)) << "a second tap before the reply";
    // Posting the local message is enough to free the guard; no server reply takes part here.
    core::MsgManager::Instance().SendMsg(core::MsgID::EQUIP_UPGRATE_FINISH);
    ASSERT_TRUE(EquipRequests::EquipUpgrate(2, 1, 4, guard));
    // This guard is given no message to wait for, so the test releases it by hand before each
    // reuse.
    net::PendingRequest other;
    ASSERT_TRUE(EquipRequests::EquipAdvanced(1, 2, other));
    other.release();
    module_drop::PBDropList materials;
    materials.add_props_list()->set_props_info_id(40001);
    materials.mutable_props_list(0)->set_props_num(3);
    ASSERT_TRUE(EquipRequests::EquipAddExp(1, 4, materials, other));
    other.release();
    ASSERT_TRUE(EquipRequests::EquipCompoundReq(33, other));
    EquipRequests::onTakeOffEquip(1, 1);  // the client has no take-off request
    // Eight calls leave six frames: the refused second upgrade and the take-off send nothing.
    auto frames = received(6);
    ASSERT_EQ(frames.size(), 6u);
    auto wear = frames[0].as<module_hero::PBMsgWearEquipReq>();
    ASSERT_NE(wear, nullptr);
    EXPECT_EQ(wear->team_pos(), 2);
    ASSERT_EQ(wear->equip_list_size(), 2);
    // The clearing entry (part 3, position 0) has to travel like any other, as position 0 is what
    // empties a part.
    EXPECT_EQ(wear->equip_list(1).props_index(), 3);
    EXPECT_EQ(wear->equip_list(1).props_pos(), 0);
    auto up = frames[1].as<module_hero::PBMsgUpgradeEquipReq>();
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->type(), module_hero::E_UPGRADE_EQUIP_AUTO);
    EXPECT_EQ(up->equip_index(), 3);
    // Type 1 goes out as the common upgrade and type 2 as the automatic one. The refused tap left
    // no frame, so index 2 is already the third accepted request.
    EXPECT_EQ(frames[2].as<module_hero::PBMsgUpgradeEquipReq>()->type(), module_hero::E_UPGRADE_EQUIP_COMMON);
    auto adv = frames[3].as<module_hero::PBMsgEquipAdvancedReq>();
    ASSERT_NE(adv, nullptr);
    EXPECT_EQ(adv->team_pos(), 1);
    EXPECT_EQ(adv->equip_index(), 2);
    auto refine = frames[4].as<module_hero::PBMsgEquipRefineReq>();
    ASSERT_NE(refine, nullptr);
    EXPECT_EQ(refine->drop_list().props_list(0).props_num(), 3);
    EXPECT_EQ(frames[5].as<module_hero::PBMsgEquipFragmentComposeReq>()->pos(), 33);
}

TEST_F(EquipmentNetTest, AWearReplyMovesEverySlotBeforeOneRefresh) {
    // The pair is read inside the callback, so it shows the team as a listener finds it. A refresh
    // posted after the first entry alone would record (3, -1).
    std::vector<std::pair<int, int>> seen;  // (slot of 15, slot of 16) at each refresh
    engine::Subscription refresh = core::MsgManager::Instance().subscribe(
        core::MsgID::EQUIP_CHANGE_REFRESH, [&](int32_t, const core::BundlePtr&) {
            seen.emplace_back(team().getEquipTeamPosAtPackPos(15), team().getEquipTeamPosAtPackPos(16));
        });
    // The piece at 15 moves from slot 0 to slot 3, the new slot's entry first; slot 4 gets 16;
    // a keepsake entry is not the equipment's.
    module_hero::PBMsgWearEquipRes reply;
    auto add = [&](int slot, int type, int index, int pos) {
        module_hero::PBTeamProps* p = reply.add_team_props_list();
        p->set_team_pos(slot);
        p->set_props_type(type);
        *p->mutable_hero_props() = entry(index, pos);
    };
    add(3, 1, 1, 15);
    // Slot 0's list loses part 1, but position 15 stays mapped to slot 3, because the entry before
    // this one has already moved it there.
    add(0, 1, 1, 0);
    add(4, 1, 2, 16);
    add(4, 2, 1, 40);
    server.send(module_hero::ID_WEAR_EQUIP_RES, reply);
    ASSERT_TRUE(pumpUntil([&] { return !seen.empty(); }));
    // Comparing the whole list checks the count too: a refresh for each entry would leave more
    // than one pair.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{3, 4}}));
    EXPECT_EQ(dotRefreshes, 1);
    // -1 means that the entry is gone; an entry kept with position 0 would answer 0.
    EXPECT_EQ(team().getEquipPackPosAtTeamPos(0, 1), -1);
    EXPECT_EQ(team().getTokenTeamPosAtPackPos(40), -1);
    // A reply of keepsakes only changes nothing here but still posts and refreshes.
    module_hero::PBMsgWearEquipRes keepsakes;
    module_hero::PBTeamProps* p = keepsakes.add_team_props_list();
    p->set_team_pos(1);
    p->set_props_type(2);
    *p->mutable_hero_props() = entry(1, 41);
    server.send(module_hero::ID_WEAR_EQUIP_RES, keepsakes);
    // The list still holds the first reply's pair, so the second refresh brings it to two.
    ASSERT_TRUE(pumpUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(dotRefreshes, 2);
    EXPECT_EQ(team().getEquipTeamPosAtPackPos(41), -1);
}

TEST_F(EquipmentNetTest, TheOtherRepliesPostTheirBundles) {
    // These start out null, so a null after pumping means that the message never came. They are
    // declared before the subscriptions, which hold references to them and are destroyed first.
    core::BundlePtr upgrade, all, advanced, refined, composed;
    std::vector<engine::Subscription> subs;
    auto keep = [&](int32_t id, core::BundlePtr& into) {
        subs.push_back(core::MsgManager::Instance().subscribe(
            id, [&into](int32_t, const core::BundlePtr& b) { into = b; }));
    };
    keep(core::MsgID::EQUIP_UPGRATE_FINISH, upgrade);
    keep(core::MsgID::EQUIP_UPGRATE_All, all);
    keep(core::MsgID::EQUIP_ADVANCED_FINISH, advanced);
    keep(core::MsgID::EQUIP_JINGLIAN_ADDEXP, refined);
    keep(core::MsgID::COMPOSE_EQUIP, composed);
    module_hero::PBMsgUpgradeEquipRes up;
    up.set_type(module_hero::E_UPGRADE_EQUIP_AUTO);
    // The repeated 1 matters: the steps must arrive as 1, 2, 1, with order and duplicates kept.
    for (int step : {1, 2, 1}) up.mutable_crit()->add_crit_num(step);
    up.mutable_change_value()->set_power(120);
    server.send(module_hero::ID_UPGRADE_EQUIP_RES, up);
    module_hero::PBMsgUpgradeEquipAllRes upAll;
    upAll.set_team_pos(2);
    for (int level : {5, 7}) upAll.add_equip_old_level(level);
    server.send(module_hero::ID_UPGRADE_EQUIP_ALL_RES, upAll);
    module_hero::PBMsgEquipAdvancedRes adv;
    adv.set_equip_index(3);
    server.send(module_hero::ID_EQUIP_ADVANCED_RES, adv);
    module_hero::PBMsgEquipRefineRes refine;
    refine.mutable_change_value()->set_atk(9);
    server.send(module_hero::ID_EQUIP_REFINE_RES, refine);
    module_hero::PBMsgEquipFragmentComposeRes compose;
    compose.mutable_drop_list()->add_props_list()->set_props_info_id(60001);
    server.send(module_hero::ID_EQUIP_FRAGMENT_COMPOSE_RES, compose);
    // Waiting for the last reply covers all five, since one connection delivers them in the order
    // sent. A reply added after this one would need its own condition.
    ASSERT_TRUE(pumpUntil([&] { return composed != nullptr; }));
    ASSERT_NE(upgrade, nullptr);
    // The automatic type reaches listeners as the plain number 2, the same value a caller passes
    // to EquipUpgrate.
    EXPECT_EQ(upgrade->getValue<int>("type"), 2);
    EXPECT_EQ(upgrade->getValue<std::vector<int>>("Crit"), (std::vector<int>{1, 2, 1}));
    // The bundle shares ownership of the message, so it can still be read here, after the handler
    // has returned.
    EXPECT_EQ(upgrade->getValue<std::shared_ptr<const module_hero::PBHeroAttrChange>>("change")->power(), 120);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->getValue<int>("teamPos"), 2);
    EXPECT_EQ(all->getValue<std::vector<int>>("levels"), (std::vector<int>{5, 7}));
    EXPECT_EQ(advanced->getValue<std::shared_ptr<const module_hero::PBMsgEquipAdvancedRes>>("res")->equip_index(), 3);
    EXPECT_EQ(refined->getValue<std::shared_ptr<const module_hero::PBHeroAttrChange>>("change")->atk(), 9);
    EXPECT_EQ(composed->getValue<std::shared_ptr<const module_hero::PBMsgEquipFragmentComposeRes>>("res")
                  ->drop_list().props_list(0).props_info_id(), 60001);
}

}  // namespace
