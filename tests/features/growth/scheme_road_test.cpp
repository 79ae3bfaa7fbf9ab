// The scheme road against the test server's scheme world, on the shipped tables and templates:
// a heroine's slot 1 upgraded with scheme experience (the world levels the slot and sends the
// hero notice and the role values), then, opened at slot 1, the candidate an earlier reroll
// left for slot 3 replaces slot 3's scheme (the world refuses a replace for any other slot),
// and a reroll pays a stone and names its candidate.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "app/session_handlers.h"
#include "config/properity_config.h"
#include "core/language_util.h"
#include "features/growth/growth_net.h"
#include "features/growth/growth_screens.h"
#include "features/growth/xinji_level_config.h"
#include "features/growth/xinji_popup.h"
#include "features/growth/xinji_skill_config.h"
#include "features/growth/xinji_unlock_config.h"
#include "features/heroes/hero_handlers.h"
#include "features/items/item_config.h"
#include "features/items/item_handlers.h"
#include "features/items/pack_data.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_xinji.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/scheme_world.h"
#include "testing/server/world/world_modules.h"

#include "shipped_road_fixture.h"

namespace {

using namespace features::growth;
using namespace app::hero_data;
using namespace features::heroes;
using namespace features::items;

// Runs the client's scheme popup against an in-process test server, so each step is checked on
// both sides: the server's account and the client's cached hero. SetUp builds the account, plants
// a reroll candidate, fills the client's caches from that same account and connects last. The
// single test then upgrades, replaces and rerolls on one popup, and each step starts from the
// state the step before it left. Slots are numbered from 1 in the popup and in the candidate's
// position, but the scheme list is indexed from 0, so slot 3 is read as xinji(2).
class SchemeRoad : public growthroad::ShippedRoad {
protected:
    // Order matters here. The handlers are installed before the connection exists,
    // loadShippedTables clears the configuration registries so the setProto calls have to follow
    // it, and the account must be complete before its state is copied into the client.
    void SetUp() override {
        registerGrowthScreens();
        installGrowthHandlers();
        installHeroHandlers();
        installItemHandlers();
        app::installSessionHandlers();
        ASSERT_NO_FATAL_FAILURE(loadShippedTables());
        config::ProtoManager& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<XinjiLevelConfig>(), true);
        protos.setProto(std::make_shared<XinjiSkillConfig>(), true);
        protos.setProto(std::make_shared<XinjiUnlockConfig>(), true);
        protos.setProto(std::make_shared<config::ProperityConfig>(), true);
        protos.setProto(std::make_shared<ItemConfig>(), true);
        ASSERT_TRUE(core::LanguageUtil::Init(
            "Common_Num1OfNum2 = {0}/{1}\nCommon_Color = [{0}]{1}[-]\nXinji_Level_Current = Lv.{0}\n"
            "Xinji_Level_Next = Lv.{0}\nXinji_Property_Current = {0} +{1}\nXinji_Property_Next = {0} +{1}\n"
            "XinjiPopup_UpgradeConsume = [{0}]{1}[-]/{2}\nXinji_Type_Skill = {0}: {1}\nXinji_Type_Property = {0} +{1}\n"));

        world = testserver::GameWorld::create(server);
        testserver::PlayerState account = testserver::sampleAccount("schemes", "Schemer", 5151);
        account.heroes[1].level = 45;
        // Enough for the one upgrade of the test: level 1 to 2 costs 100, which leaves 50.
        account.values[module_props::NUMERICAL_XINJI_EXP] = 150;
        // A single stone, so the reroll at the end must bring the count from 1 to 0.
        account.bag.push_back({10, module_props::DROP_TYPE_PROPS, 21707, 1});
        world->addAccount(account);
        ASSERT_EQ(testserver::installWorlds(*world, "schemes"), "");
        // An earlier visit's reroll left a candidate for slot 3.
        world->editAccount("schemes", [](testserver::PlayerState& p) {
            // The position counts slots from 1, while the hero keeps the scheme it already has in
            // slot 3 until a replace is confirmed.
            p.heroes[1].xinji.set_xilian_xinji_pos(3);
            p.heroes[1].xinji.set_xilian_xinji_id(25005);
        });
        world->bindNextConnection("schemes");
        // Copied after the edit above, so the role base built from it already carries the
        // candidate. It is a snapshot: later changes on the server do not show in it.
        testserver::PlayerState state = *world->account("schemes");
        app::PlayerData& p = app::PlayerData::Instance();
        module_core::PBMsgRoleBaseInfoRes base = state.roleBase(0);
        p.level = state.level;
        // Set by hand to the amount given to the account; the later wait for 50 shows that the
        // server's reply changed it.
        p.xinjiExp = 150;
        // The cache is keyed by pack position, the key that hero() and the popup's HeroPos use. It
        // is filled before the team below, which receives a pointer to this map.
        for (const module_hero::PBHero& h : base.all_hero_info().hero_list().hero()) p.heroPackage[h.pack_pos()] = h;
        p.heroTeam = std::make_unique<HeroTeam>(base.all_hero_info().hero_team_list(), &p.heroPackage);
        PackData::Instance().InitPackData(&base.props_pack().player_pack_().grid_list());
        packPos = state.heroes[1].packPos;
        ASSERT_NO_FATAL_FAILURE(connectTo(server));
    }
    // Opens the popup for the fixture's hero and lets two frames pass before the component is
    // fetched. Returns null when no popup was created or it lacks the component, so callers assert
    // on the result.
    XinjiPopup* open(int slot, int tab) {
        core::BundlePtr b = core::Bundle::create();
        b->setValue("HeroPos", packPos);
        b->setValue("XinjiIndex", slot);
        b->setValue("TabIndex", tab);
        engine::GameObject* go = manager().ShowPopup(XinjiPopup::kPath, b);
        frames(2);
        return go ? go->getComponent<XinjiPopup>() : nullptr;
    }
    // The client's side: a reference into the cache, so it shows what the handlers have written by
    // the time of each call. A missing position throws.
    const module_hero::PBHero& hero() { return app::PlayerData::Instance().heroPackage.at(packPos); }
    // The server's side, returned as a copy; call it again after each step rather than keeping the
    // result.
    testserver::OwnedHero serverHero() { return world->account("schemes")->heroes[1]; }
    // Accepts the open alert. The button is looked for at two paths, and the second is tried only
    // if the first tap fails, so the alert is not confirmed twice.
    void confirm() {
        ASSERT_TRUE(manager().AlertExist());
        engine::GameObject& alert = *manager().currentAlert();
        ASSERT_TRUE(tapAt(alert, "offset/ButtonOK") || tapAt(alert, "ButtonOK"));
    }

    // Declared before the world that is created on it, so the server is destroyed after this
    // fixture's reference to the world.
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    int packPos = 0;
};

TEST_F(SchemeRoad, UpgradeThenReplaceSlotThreeFromSlotOneThenReroll) {
    ASSERT_EQ(hero().xinji().xinji_size(), 4) << "the role base carries the starting schemes";
    XinjiPopup* popup = open(1, 1);
    ASSERT_NE(popup, nullptr);
    engine::GameObject& root = *popup->gameObject();
    ASSERT_TRUE(tapAt(root, "Center/UpgradePanel/BtnUpgrade"));
    // Waits for the new level and for the buttons to be usable again, since the next steps tap on
    // the same popup.
    ASSERT_TRUE(pumpUntil([&] { return hero().xinji().xinji(0).xinji_lvl() == 2 && popup->btnStatus(); }));
    EXPECT_EQ(serverHero().xinji.xinji(0).xinji_lvl(), 2);
    EXPECT_EQ(world->account("schemes")->value(module_props::NUMERICAL_XINJI_EXP), 50);
    // Waited for separately, because the role values need not have arrived when the hero's new
    // level has.
    EXPECT_TRUE(pumpUntil([] { return app::PlayerData::Instance().xinjiExp == 50; })) << "the role values came back";

    // The Change tab shows the candidate of slot 3; the replace names slot 3.
    ASSERT_TRUE(tapAt(root, "Center/TabChange"));
    ASSERT_EQ(popup->tab(), XinjiTab::Change);
    auto* panel = root.findPath("Center/ChangePanel")->getComponent<XinjiChangePanel>();
    // The popup was opened at slot 1, yet the panel shows slot 3's present scheme, 25003, beside
    // its candidate, 25005: the pending candidate decides the slot.
    EXPECT_EQ(panel->XinJiId(), 25003);
    EXPECT_EQ(panel->TargetXinjiId(), 25005);
    frames(10);
    ASSERT_TRUE(tapAt(root, "Center/ChangePanel/BtnReplace"));
    ASSERT_NO_FATAL_FAILURE(confirm());
    // Zero means no candidate is pending, so this marks the end of the replace on the screen.
    ASSERT_TRUE(pumpUntil([&] { return panel->TargetXinjiId() == 0; }));
    EXPECT_TRUE(world->refusals().empty());
    EXPECT_EQ(serverHero().xinji.xinji(2).xinji_id(), 25005);
    EXPECT_EQ(hero().xinji().xinji(2).xinji_id(), 25005);
    EXPECT_EQ(panel->XinJiId(), 25005) << "slot 3 is shown after the replace";
    // The popup itself has moved from slot 1 to 3, so the reroll below acts on slot 3.
    EXPECT_EQ(popup->xinjiIndex(), 3);

    // A reroll pays the stone; the orange candidate of slot 3 is on the server and the screen.
    ASSERT_TRUE(pumpUntil([&] { return popup->btnStatus(); }));
    frames(10);
    ASSERT_TRUE(tapAt(root, "Center/ChangePanel/BtnChange"));
    // The rerolled id is not known beforehand. The test waits for any candidate and then compares
    // the client's id with the server's instead of naming a number.
    ASSERT_TRUE(pumpUntil([&] { return panel->TargetXinjiId() > 0; }));
    EXPECT_EQ(serverHero().xinji.xilian_xinji_pos(), 3);
    EXPECT_EQ(hero().xinji().xilian_xinji_id(), serverHero().xinji.xilian_xinji_id());
    EXPECT_EQ(world->account("schemes")->itemCount(21707), 0);
    EXPECT_TRUE(world->refusals().empty());
}

}  // namespace
