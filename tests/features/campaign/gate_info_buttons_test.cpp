// The battle information popup's buttons that leave the campaign: the tower sweep, the
// activity fight (the opener's callback or the activity entry request) and the elite reset's
// VIP purchase information, tapped through hit testing and checked on what the test server
// reads.
#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "engine/input_script.h"
#include "features/campaign/campaign_net.h"
#include "features/campaign/campaign_types.h"
#include "protocol/module_active_battle.pb.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_tower.pb.h"
#include "testing/server/test_server.h"

namespace campaigntest {
namespace {

namespace mb = module_battle;

// The popup's buttons are judged by the messages that reach a real in-process server. The server
// waits for a connection before the client connects, and the campaign's handlers are installed
// before either.
class InfoButtons : public CampaignTest {
protected:
    InfoButtons() {
        buildUi();
        features::campaign::installCampaignHandlers();
        server.awaitConnection();
        connect(server.port());
        app::PlayerData::Instance().level = 20;
    }
    void open(const core::BundlePtr& bundle) {
        ui::PanelManager::Instance().ShowPopup("panels/GateInfoPopup", bundle);
        frames(3);
    }
    // Takes the button's name under Center, waits for it to appear and for the UI to settle, then
    // taps it and waits again. Its own runner has no network probe, unlike runScript, so it does
    // not wait for server answers; received() gives the message time to arrive.
    void tap(const std::string& button) {
        std::string error;
        auto script = engine::InputScript::parse(
            std::string("waitfor ") + kGateInfoPopup + "/Center/" + button +
                " 5\nwaitidle UIRoot\ntap " + kGateInfoPopup + "/Center/" + button +
                "\nwaitidle UIRoot\n",
            error);
        ASSERT_TRUE(script) << error;
        engine::InputScriptRunner runner(world, *script);
        for (int i = 0; i < 600 && !runner.finished(); ++i) world.step(1.0 / 30);
        EXPECT_FALSE(runner.failed()) << runner.error();
    }
    template <typename M>
    std::vector<M> received() {
        // The condition never holds, so this simply steps 10 frames, a third of a second of game
        // time, for sent messages to reach the server.
        frameUntil([] { return false; }, 10);
        std::vector<M> out;
        // Goes through everything the server has read since the test began, keeping the messages
        // that decode as M. Counts are therefore cumulative: a second call returns the earlier
        // messages again.
        for (const auto& f : server.frames())
            if (auto m = f.as<M>()) out.push_back(*m);
        return out;
    }
    static core::BundlePtr battle(int32_t id, features::campaign::BattleType type,
                                  int32_t param = 0) {
        auto b = core::Bundle::create();
        b->setValue("BattleId", id);
        b->setValue("BattleType", type);
        b->setValue("BattleNum", -1);
        // A parameter of 0 leaves the key out of the bundle altogether, which is how the tower
        // test opens a battle with no stage to sweep.
        if (param) b->setValue("BattleParam", param);
        return b;
    }
    testserver::TestServer server;
};

TEST_F(InfoButtons, ATowerStageSweepsItsStageAndCloses) {
    open(battle(10101, features::campaign::BattleType::Tower));
    EXPECT_FALSE(find(std::string(kGateInfoPopup) + "/Center/BtnSweep")) << "no stage to sweep";
    ui::PanelManager::Instance().ClosePopup("panels/GateInfoPopup");
    frames(3);
    // The sweep request must carry 7, the stage passed as BattleParam, and not the battle id
    // 10101. The tap itself must close the popup, and no ordinary battle sweep may be sent.
    open(battle(10101, features::campaign::BattleType::Tower, 7));
    tap("BtnSweep");
    const auto sweeps = received<module_tower::PBMsgTowerSDStageReq>();
    ASSERT_EQ(sweeps.size(), 1u);
    EXPECT_EQ(sweeps[0].stage_id(), 7);
    EXPECT_EQ(find(kGateInfoPopup), nullptr);
    EXPECT_TRUE(received<mb::PBMsgBattleSDReq>().empty());
}

TEST_F(InfoButtons, TheActiveButtonCallsTheOpenersFightOrEntersTheActivityBattle) {
    std::vector<int> sounds;
    features::campaign::campaignServices().playAudio = [&sounds](int id) { sounds.push_back(id); };
    // Without a callback in the bundle, the button sends the activity entry request with the
    // battle's id.
    open(battle(30391, features::campaign::BattleType::Activity));
    EXPECT_FALSE(find(std::string(kGateInfoPopup) + "/Center/BtnStart"));
    tap("BtnActive");
    auto entries = received<module_active_battle::PBMsgActiveBattleEnterReq>();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].active_battle_id(), 30391);
    ui::PanelManager::Instance().ClosePopup("panels/GateInfoPopup");
    frames(3);

    std::vector<int32_t> called;
    auto bundle = battle(30701, features::campaign::BattleType::Activity);
    // With a callback in the bundle, the button calls it with the battle id, 30701, instead of
    // asking the server.
    bundle->setValue("fightCall", std::make_shared<std::function<void(int32_t)>>(
                                      [&called](int32_t id) { called.push_back(id); }));
    open(bundle);
    tap("BtnActive");
    EXPECT_EQ(called, std::vector<int32_t>{30701});
    // The count stays at 1 because the list still holds the request for 30391. A second entry
    // would mean that the callback had not replaced the request.
    EXPECT_EQ(received<module_active_battle::PBMsgActiveBattleEnterReq>().size(), 1u);
    EXPECT_EQ(sounds, (std::vector<int>{3007, 1016})) << "each of the two battles' own sound";
}

TEST_F(InfoButtons, TheEliteResetAsksTheVipPurchaseOfItsPrivilege) {
    // The popup gets a whole battle record here instead of a BattleId. It has 0 attempts left out
    // of a basic 3, and the tap on BtnReset must then ask for purchase information with buy type
    // 25 and the battle id as its parameter.
    auto record = std::make_shared<mb::PBBattleInfo>();
    record->set_id(10102);
    record->set_star(3);
    record->set_status(9);
    record->set_left_num(0);
    record->set_basic_num(3);
    auto bundle = core::Bundle::create();
    bundle->setValue("battle", record);
    bundle->setValue("BattleType", features::campaign::BattleType::Elite);
    open(bundle);
    tap("BtnReset");
    const auto asks = received<module_core::PBMsgVipBuyInfoReq>();
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].buy_type(), 25);
    EXPECT_EQ(asks[0].param(), 10102);
}

}  // namespace
}  // namespace campaigntest
