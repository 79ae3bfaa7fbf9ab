// The plunder road against the test server's plunder world: enter plunder, pick a missing
// fragment, challenge a target (a double tap sends one challenge), the replay of the server's
// report, the result popup, the three turn-over cards, and the fragment in the bag; then a
// five-at-once run whose results are listed, closing the target list once the fragment is taken.
#include <gtest/gtest.h>

#include "battle/logic/report_provider.h"
#include "core/const_define.h"
#include "features/battle/fight_data.h"
#include "features/heroes/hero_widgets_install.h"
#include "features/items/combined_card_maker.h"
#include "features/items/item_handlers.h"
#include "features/items/item_navigation.h"
#include "features/items/pack_data.h"
#include "features/items/register_items.h"
#include "features/pvp/plunder/plunder_net.h"
#include "features/pvp/plunder/plunder_results.h"
#include "features/pvp/plunder/plunder_screens.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_plunder.pb.h"
#include "pvp_fixture.h"
#include "pvp_test_kit.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/player_state.h"
#include "testing/server/world/plunder_world.h"

namespace pvptest {
namespace {

namespace mp = module_plunder;

class PlunderRoad : public PvpTest {
protected:
    void start(testserver::PlunderWorldSettings settings = {}) {
        buildUi();
        stubScreen("panels/MainMenuPanel");
        stubScreen("panels/GainPropPopup");
        app::PlayerData::Instance().roleId = kRoleId;
        app::PlayerData::Instance().roleName = "Road Walker";
        app::PlayerData::Instance().level = 30;
        gameWorld = testserver::GameWorld::create(server);
        testserver::PlayerState account = testserver::sampleAccount("road", "Road Walker", kRoleId);
        account.level = app::PlayerData::Instance().level;
        gameWorld->addAccount(account);
        // The bag as the login's role base fills it.
        const auto base = account.roleBase(0);
        features::items::PackData::Instance().InitPackData(
            &base.props_pack().player_pack_().grid_list());
        gameWorld->bindNextConnection("road");
        auto module = std::make_unique<testserver::PlunderWorld>(*gameWorld, settings);
        plunder = module.get();
        gameWorld->addModule(std::move(module));
        features::pvp::installPvp();
        features::items::installItemHandlers();
        features::items::registerItemsComponents();
        features::heroes::installHeroCardServices();
        features::items::installCombinedCardMaker();
        playReplays();
        server.awaitConnection();
        connect(server.port());
        ui::PanelManager::Instance().ChangePanel("panels/MainMenuPanel");
        frames(5);
    }

    int requestsOf(protocol::MessageId id) const {
        server.waitIdle();
        int n = 0;
        for (const auto& frame : server.frames())
            if (frame.id == id) ++n;
        return n;
    }
    static bool open(const std::string& path) {
        engine::GameObject* go = find(path);
        return go && go->activeInHierarchy();
    }
    void enter() {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("item", 0);
        features::items::ItemEntries::run(features::items::entry::Plunder, bundle);
        ASSERT_TRUE(
            runScript("waitfor " + kPlunderMain + "Offset/Fragments/Frag1 5\nwaitidle UIRoot\n"));
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> gameWorld;
    testserver::PlunderWorld* plunder = nullptr;
};

TEST_F(PlunderRoad, ChallengeReplayResultCardsAndTheFragmentInTheBag) {
    start();
    enter();
    EXPECT_EQ(labelText(kPlunderMain + "Offset/Title"), "Phoenix jade pendant");
    EXPECT_EQ(labelText(kPlunderMain + "Offset/Fragments/Frag0/Count"), "1");
    EXPECT_EQ(labelText(kPlunderMain + "Offset/Fragments/Frag1/Count"), "0");
    EXPECT_EQ(labelText(kPlunderMain + "Offset/Fragments/Frag1/Empty"), "None yet");
    EXPECT_EQ(labelText(kPlunderMain + "Offset/Token"), "Plunder token: 5");
    EXPECT_EQ(labelText(kPlunderMain + "Offset/Avoiding"), "Open to plunder");
    EXPECT_FALSE(open(kPlunderMain + "Offset/TimeParent"));
    auto* main = dynamic_cast<features::pvp::PlunderPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::pvp::kPlunderPopup));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->picturePath(), "textures/item/items/pendant_big");  // the big picture

    // The missing right wing: its targets.
    ASSERT_TRUE(runScript("tap " + kPlunderMain + "Offset/Fragments/Frag1\n"
                          "waitfor " + kPlunderTargets + "Offset/List/Row0/Bot/BtnOk 5\nwaitidle UIRoot\n"));
    EXPECT_EQ(labelText(kPlunderTargets + "Offset/List/Row0/TargetName"), core::ConstDefine::GetColoredString("Maids of the gate", 1));
    EXPECT_EQ(labelText(kPlunderTargets + "Offset/List/Row0/TargetLevel"), "Lv.20");
    EXPECT_EQ(labelText(kPlunderTargets + "Offset/Token"), "5/1");

    // A double tap while the server takes its time: one challenge; the list closes before the
    // replay starts.
    gameWorld->hold();
    ASSERT_TRUE(runScript("tap " + kPlunderTargets + "Offset/List/Row0/Bot/BtnOk\n"
                          "tap " + kPlunderTargets + "Offset/List/Row0/Bot/BtnOk\n"));
    gameWorld->release();
    ASSERT_TRUE(runScript("waitfor " + kPlunderResult + "Mask 10\nwaitidle UIRoot\n"));
    EXPECT_EQ(requestsOf(mp::ID_PLUNDER_CHALLENG_INFO_REQ), 1);
    ASSERT_EQ(replays.size(), 1u);
    EXPECT_EQ(replays[0]->getValue<int>("fightType"), features::battle::FightData::Plunder);
    EXPECT_FALSE(replays[0]->getValue<bool>("isReplay"));
    EXPECT_TRUE(replays[0]->contains("FightData"));
    EXPECT_FALSE(open(kPlunderTargets));
    auto* result = dynamic_cast<features::pvp::PlunderResultPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::pvp::kPlunderResultPopup));
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->drops().size(), 2u);  // the silver, then the fragment
    EXPECT_EQ(result->drops()[1].props_info_id(), 50102);
    // Both sides as the server reported them, the challenger as the winner; the drops as bag
    // items.
    // The challenger is drawn by her team's lead, whose colour names her.
    EXPECT_EQ(labelText(kPlunderResult + "Offset/RoleInfo1/Name"), "[00ff00]Road Walker[-]");
    EXPECT_EQ(labelText(kPlunderResult + "Offset/RoleInfo1/Level"), "Lv.30");
    EXPECT_EQ(labelText(kPlunderResult + "Offset/RoleInfo1/Power"), "3200");
    EXPECT_EQ(labelText(kPlunderResult + "Offset/RoleInfo2/Level"), "Lv.20");
    EXPECT_EQ(labelText(kPlunderResult + "Offset/RoleInfo2/Power"), "2400");
    EXPECT_EQ(labelText(kPlunderResult + "Offset/Drops/Drop1/Name"), "Phoenix pendant, right wing");
    EXPECT_FLOAT_EQ(find(kPlunderResult + "Offset/Drops/Drop1")->transform().localPosition().x,
                    60.0f);
    EXPECT_FALSE(open(kPlunderResult + "Offset/BtnAgain"));  // the fragment was taken

    // The fragment is in the bag and the main screen shows it.
    EXPECT_EQ(features::items::PackData::Instance().GetPropNumById(50102, true), 1);
    EXPECT_EQ(features::items::PackData::Instance().GetPropNumById(21706, true), 4);
    EXPECT_EQ(labelText(kPlunderMain + "Offset/Fragments/Frag1/Count"), "1");

    // The replay from the result popup hides it and brings it back at the end.
    ASSERT_TRUE(runScript("tap " + kPlunderResult + "Offset/BtnReplay\n"));
    // The stand-in replay plays for a second of game time: the popup is hidden while it runs.
    ASSERT_TRUE(frameUntil([&] { return replays.size() == 2u; }));
    EXPECT_FALSE(open(kPlunderResult + "Mask"));
    ASSERT_TRUE(runScript("waitfor " + kPlunderResult + "Mask 5\n"));
    ASSERT_EQ(replays.size(), 2u);
    EXPECT_TRUE(replays[1]->getValue<bool>("isReplay"));

    // Closing opens the cards; one card turned reveals all three, then the player may leave.
    const std::string card1 = kPlunderCards + "Offset/Cards/Slot1/Card";
    ASSERT_TRUE(runScript("tap " + kPlunderResult + "Mask\n"
                          "waitfor " + card1 + " 5\nwaitstill " + card1 + " 5\n"
                          "tap " + card1 + "\n"
                          "tap " + kPlunderCards + "Offset/Cards/Slot2/Card\n"));
    auto* cards = dynamic_cast<features::pvp::PlunderTurnCardPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::pvp::kPlunderTurnCardPopup));
    ASSERT_NE(cards, nullptr);
    ASSERT_TRUE(frameUntil([&] { return cards->buttonsEnabled(); }));
    EXPECT_EQ(requestsOf(mp::ID_PLUNDER_CARD_TURN_OVER_REQ), 1);
    EXPECT_FALSE(open(kPlunderResult));
    // The chosen card shows the first prize, the others the next ones once they have turned.
    const std::string face = "/Card/RotateRoot/Forward/";
    ASSERT_TRUE(frameUntil([&] { return open(kPlunderCards + "Offset/Cards/Slot2" + face + "ItemName"); }));
    EXPECT_EQ(labelText(kPlunderCards + "Offset/Cards/Slot1" + face + "ItemName"),
              "[646464]Silver[-]");
    EXPECT_EQ(labelText(kPlunderCards + "Offset/Cards/Slot1" + face + "NumBg/ItemNum"), "x120");
    EXPECT_EQ(labelText(kPlunderCards + "Offset/Cards/Slot0" + face + "NumBg/ItemNum"), "x80");
    EXPECT_EQ(labelText(kPlunderCards + "Offset/Cards/Slot2" + face + "NumBg/ItemNum"), "x40");
    EXPECT_EQ(labelText(kPlunderCards + "Offset/Drop"), "You got [646464]Silver[-]");
    ASSERT_TRUE(runScript("tap " + kPlunderCards + "Mask\nwaitidle UIRoot\n"));
    EXPECT_EQ(fightEnds, 1);
    // The cards close a moment after the tap, on the panel manager's own count.
    EXPECT_TRUE(frameUntil([&] { return !open(kPlunderCards); }));
    EXPECT_EQ(plunder->cardsTurned("road"), 1);
    ASSERT_EQ(plunder->challenges("road").size(), 1u);
    EXPECT_TRUE(plunder->challenges("road")[0].tookFragment);
}

TEST_F(PlunderRoad, FiveAtOnceListsItsResultsAndClosesTheListWhenTaken) {
    start();
    enter();
    ASSERT_TRUE(runScript("tap " + kPlunderMain + "Offset/Fragments/Frag2\n"
                          "waitfor " + kPlunderTargets + "Offset/List/Row0/Bot/BtnMulti 5\nwaitidle UIRoot\n"
                          "tap " + kPlunderTargets + "Offset/List/Row0/Bot/BtnMulti\n"
                          "waitfor " + kPlunderMulti + "Offset/List/Row0 5\n"));
    EXPECT_EQ(requestsOf(mp::ID_PLUNDER_CHALLENG_X_5_REQ), 1);
    auto* multi = dynamic_cast<features::pvp::PlunderMultiResultPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::pvp::kPlunderMultiResultPopup));
    ASSERT_NE(multi, nullptr);
    EXPECT_TRUE(multi->got());
    // The first background tap shows the rest at once, the second closes.
    ASSERT_TRUE(runScript("tap " + kPlunderMulti + "Background\n"));
    ASSERT_TRUE(frameUntil([&] { return multi->shownRows() == 3 && multi->row(2)->finished(); }));
    EXPECT_EQ(labelText(kPlunderMulti + "Offset/List/Row2/Title"), "Fight 3");
    EXPECT_EQ(labelText(kPlunderMulti + "Offset/List/Row2/Got"),
              "Took [c800ff]Phoenix pendant, crest[-]");
    // The battle's silver, the turned card's silver, and in the taking row the fragment.
    EXPECT_EQ(multi->row(0)->awardCount(), 2);
    EXPECT_EQ(multi->row(2)->awardCount(), 3);
    EXPECT_EQ(labelText(kPlunderMulti + "Offset/List/Row0/Awards/Award1/NumBg/Num"), "×120");
    EXPECT_EQ(labelText(kPlunderMulti + "Offset/List/Row2/Awards/Award2/Name"),
              "Phoenix pendant, crest");
    ASSERT_TRUE(runScript("tap " + kPlunderMulti + "Background\n"));
    EXPECT_TRUE(frameUntil([&] { return !open(kPlunderMulti) && !open(kPlunderTargets); }));  // the fragment was got
    EXPECT_EQ(features::items::PackData::Instance().GetPropNumById(50103, true), 1);
    EXPECT_EQ(features::items::PackData::Instance().GetPropNumById(21706, true), 2);
}

TEST_F(PlunderRoad, ALateEntryReplyOpensNothing) {
    start();
    // An entry reply nobody asked for (after a reconnect, say) only goes to the log.
    server.send(mp::ID_PLUNDER_ENTER_RES, mp::PBPlunderEnterRes{});
    frames(10);
    EXPECT_FALSE(open(kPlunderMain));
    EXPECT_TRUE(log.contains("plunder entry reply without a pending entry"));
}

}  // namespace
}  // namespace pvptest
