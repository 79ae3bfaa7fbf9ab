// The growth road against the test server's growth world, driven by an input script on the
// shipped screens from the team panel: a team heroine levelled up with an experience book (the
// world levels her and sends the hero notice; the screen asks for the next preview), her
// evolution into her next form (souls and silver paid on the server) with the before-and-after popup, and a
// campaign battle fought from the stage picker and won under the server's pass check, whose
// victory screen opens the role's level-up popup with the feature its new level unlocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_exp_config.h"
#include "app/hero_data/hero_talent_config.h"
#include "app/hero_data/hero_team.h"
#include "app/battle_hand_over.h"
#include "app/session_handlers.h"
#include "battle/logic/fight_manager.h"
#include "battle/logic/skill_mgr.h"
#include "config/module_unlock_config.h"
#include "config/npc_config.h"
#include "app/hero_data/hero_res_config.h"
#include "core/msg_manager.h"
#include "engine/templates.h"
#include "features/battle/fight_data.h"
#include "features/campaign/battle_bezier_config.h"
#include "features/campaign/battle_config.h"
#include "features/campaign/campaign_net.h"
#include "features/campaign/campaign_screens.h"
#include "features/campaign/stage_box_config.h"
#include "features/campaign/stage_config.h"
#include "testing/client/live_battle_seam.h"
#include "testing/server/campaign_world.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "net/pending_request.h"
#include "testing/server/test_server.h"
#include "engine/input_script.h"
#include "features/battle/result_screens.h"
#include "features/equipment/equip_evolution.h"
#include "features/equipment/equip_jing_lian.h"
#include "features/growth/growth_effects.h"
#include "features/growth/growth_net.h"
#include "ui/widgets/ui_effect_config.h"
#include "ui/widgets/render_queue_fixer.h"
#include "assets/effects/scene_effects.h"
#include "assets/effect_config.h"
#include "features/growth/growth_screens.h"
#include "features/growth/level_up_result.h"
#include "features/growth/level_up_unlock_config.h"
#include "features/heroes/hero_handlers.h"
#include "features/equipment/tp_equip.h"
#include "features/growth/tp_xinji.h"
#include "features/jewels/tp_jewel.h"
#include "features/team/hero_team_popup.h"
#include "features/team/register_team.h"
#include "features/team/team_tab_views.h"
#include "features/items/item_handlers.h"
#include "features/items/pack_data.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/growth_world.h"
#include "testing/server/world/world_modules.h"

#include "road_fixture.h"

namespace {

using namespace features::campaign;
using namespace features::equipment;
using namespace features::growth;
using namespace app::hero_data;
using namespace features::heroes;
using namespace features::items;
using namespace features::jewels;
using namespace features::team;

class GrowthRoad : public growthroad::RoadTest {
protected:
    void SetUp() override {
        registerGrowthScreens();
        installGrowthHandlers();
        installHeroHandlers();
        installItemHandlers();
        app::installSessionHandlers();
        installCampaignHandlers();  // the road's battle
        installLevelUpCheck();
        core::LanguageUtil::Init("Common_Num1OfNum2 = {0}/{1}\nCommon_Multiply = x{0}\n"
                                 "HeroTeamPopup_HeroLevel = (Lv.{0}/{1})\n");
        // The shipped tables the road reads: the heroines, the experience curve, the unlocks.
        config::DBProtoManager::clearInstance();
        config::ProtoManager::clearInstance();
        ASSERT_NO_FATAL_FAILURE(copyShippedPackage());
        load();
        ASSERT_TRUE(store().isLoaded()) << store().failureReason();
        config::ProtoManager& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<HeroConfig>(), true);
        protos.setProto(std::make_shared<HeroExpConfig>(), true);
        protos.setProto(std::make_shared<HeroTalentConfig>(), true);
        protos.setProto(std::make_shared<LevelUpUnlockConfig>(), true);

        auto lines = protos.getFightConfigs();
        ASSERT_NE(lines, nullptr);
        testserver::WorldSettings settings;
        settings.skillLines = *lines;
        settings.verifyPrefix = kVerifyPrefix;

        // The account: Lady Hua (1002) at pack position 2, team slot 1, at level 9 of 12, two
        // big books and her thirty souls in the bag.
        world = testserver::GameWorld::create(server, settings);
        testserver::PlayerState account = testserver::sampleAccount("growth", "Grower", 5150);
        account.level = 4;
        account.heroes[1].level = 3;
        account.heroes[1].exp = 900;
        account.bag.push_back({10, module_props::DROP_TYPE_PROPS, 21404, 2});
        account.bag.push_back({11, module_props::DROP_TYPE_PROPS, 3002, 30});
        world->addAccount(account);
        world->bindNextConnection("growth");
        // The growth world raises the role after the campaign world's won battles.
        world->addModule(std::make_unique<testserver::GrowthWorld>(*world, true));
        world->addModule(std::make_unique<testserver::CampaignWorld>(*world));
        // The client holds what the role base of that account gave it.
        holdRoleBase(account);
        app::PlayerData& p = app::PlayerData::Instance();
        module_props::PBPropsGrid2 souls;
        souls.set_pos(1);
        souls.mutable_props()->mutable_props_info()->set_props_info_id(3002);
        souls.mutable_props()->mutable_props_info()->set_props_num(30);
        p.soulPackage[1] = souls;
        ASSERT_NO_FATAL_FAILURE(connectTo(server));
    }

    ~GrowthRoad() override { features::battle::FightData::clearInstance(); }

    testserver::OwnedHero serverHero() { return world->account("growth")->heroes[1]; }

    // What the executable sets up for a campaign battle without its battle scene: the campaign's
    // screens, tables and replies, the battle logic over the package's skill lines, the live
    // battle run where the scene would play it, and the victory screen shipped.
    void prepareCampaign() {
        registerCampaignComponents();
        features::battle::registerResultComponents();
        config::ProtoManager& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<StageConfig>(), true);
        protos.setProto(std::make_shared<BattleConfig>(), true);
        protos.setProto(std::make_shared<StageBoxConfig>(), true);
        protos.setProto(std::make_shared<BattleBezierConfig>(), true);
        protos.setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
        protos.setProto(std::make_shared<HeroResConfig>(), true);
        protos.setProto(std::make_shared<config::NPCConfig>(), true);
        auto lines = protos.getFightConfigs();
        battle::CSkillMgr::setFightConfigSource([lines] { return *lines; });
        // The digest is keyed by the role that fought.
        const std::int32_t roleId = world->account("growth")->roleId;
        app::PlayerData::Instance().roleId = roleId;
        battle::setBattleEnvironment({[roleId] { return roleId; }, kVerifyPrefix});
        testclient::installLiveBattleSeam();
        // The screens the battle's hand-over shows around the fight.
        for (const char* path : {"panels/MainMenuPanel", "panels/FightUIPopup"})
            engine::Templates::registerTemplate(
                path, {{"name", std::string(path).substr(std::string(path).rfind('/') + 1)},
                       {"layer", 5},
                       {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});
        m_battleSubs += core::MsgManager::Instance().subscribe(
            core::MsgID::FIGHT_START, [](int32_t, const core::BundlePtr& b) { app::StartFight(b); }, nullptr,
            "GrowthRoad");
        m_battleSubs += core::MsgManager::Instance().subscribe(
            core::MsgID::FIGHT_END, [](int32_t, const core::BundlePtr& b) { app::EndFight(b); }, nullptr,
            "GrowthRoad");
    }

    static constexpr const char* kVerifyPrefix = "grw";

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    engine::Subscriptions m_battleSubs;
};

TEST_F(GrowthRoad, LevelUpEvolveAndTheRolesLevelUp) {
    // Level-up: from the team panel on team slot 1, its level-up button; one big book takes her
    // from 900 to 3900 experience, level 3 to 4, the role's level: the next preview says she is
    // at the cap.
    registerTeamComponents();
    registerGrowthTeamViews();
    registerEquipmentTeamViews();
    registerJewelTeamViews();
    core::BundlePtr slot = core::Bundle::create();
    slot->setValue("teamPos", 1);
    manager().ShowPopup(HeroTeamPopup::kPath, slot);
    frames(3);
    auto* team = dynamic_cast<HeroTeamPopup*>(manager().CheckPanelBase(HeroTeamPopup::kPath));
    ASSERT_NE(team, nullptr);
    TpInfos* infos = team->gameObject()->getComponentInChildren<TpInfos>();
    ASSERT_NE(infos, nullptr);
    ASSERT_TRUE(infos->mBtnUp);
    ASSERT_TRUE(run("tap " + infos->mBtnUp->path() + "\nwaitidle UIRoot\n"));
    auto* up = dynamic_cast<HeroUpPopup*>(manager().CheckPanelBase(HeroUpPopup::kPath));
    ASSERT_NE(up, nullptr);
    const std::string screen = pathOf(up);
    ASSERT_TRUE(run("waitfor " + screen + "/Center/Books/Book3 2\n"
                    "waitidle UIRoot\n"
                    "expecttext " + screen + "/Center/Books/Book3/Count x2\n"
                    "tap " + screen + "/Center/Books/Book3\n"
                    "tap " + screen + "/Center/Books/Book3\n"
                    "waitidle UIRoot\n"
                    "expecttext " + screen + "/Center/Level1 4/4\n"
                    "expecttext " + screen + "/Center/Books/Book3/Count x1\n"));
    EXPECT_EQ(serverHero().level, 4);
    EXPECT_EQ(serverHero().exp, 3900);
    EXPECT_EQ(world->account("growth")->itemCount(21404), 1) << "the double tap used one book";
    EXPECT_TRUE(up->isMax()) << "the preview after the rise";
    manager().ClosePopup(up->gameObject());
    frames(2);

    // Evolution, from the team panel's evolve button: level 4 is below the form's level 10, so
    // the world is asked only when the tests pass; with the level raised on both sides she
    // evolves into Lady Hua +1.
    world->editAccount("growth", [](testserver::PlayerState& s) { s.heroes[1].level = 10; });
    app::PlayerData::Instance().heroPackage[2].mutable_base_info()->set_hero_level(10);
    ASSERT_TRUE(infos->mBtnEvo);
    ASSERT_TRUE(run("tap " + infos->mBtnEvo->path() + "\nwaitidle UIRoot\n"));
    auto* evo = dynamic_cast<HeroEvolutionPopup*>(manager().CheckPanelBase(HeroEvolutionPopup::kPath));
    ASSERT_NE(evo, nullptr);
    const std::string evoScreen = pathOf(evo);
    ASSERT_TRUE(run("waitidle UIRoot\n"
                    "expecttext " + evoScreen + "/Center/Silver 2000\n"
                    "tap " + evoScreen + "/Center/BtnEvo\n"
                    "waitidle UIRoot\n"));
    auto* finish = manager().CheckPanelBase(HeroEvoFinishPopup::kPath);
    ASSERT_NE(finish, nullptr) << "the comparison after the reply";
    EXPECT_EQ(serverHero().heroId, 1012);
    EXPECT_EQ(app::PlayerData::Instance().heroPackage[2].base_info().hero_id(), 1012) << "the hero notice";
    EXPECT_EQ(world->account("growth")->itemCount(3002), 0) << "thirty souls paid";
    ASSERT_TRUE(run("waitidle UIRoot\ntapat 20 20\nwait 3\n"));
    EXPECT_EQ(manager().CheckPanelBase(HeroEvoFinishPopup::kPath), nullptr);
    manager().ClosePopup(evo->gameObject());
    frames(2);

    // A campaign battle: from the stage picker through the chapter map and the battle's
    // information popup into the fight, which the client plays and the server computes again
    // before it accepts the pass; the won pass brings the role's experience and level-up notice,
    // and the victory screen opens the level-up popup with the next feature.
    manager().ClosePopup(team->gameObject());
    frames(2);
    prepareCampaign();
    manager().ChangePanel("panels/HeDengPanel");
    frames(3);
    ASSERT_TRUE(run("waitfor UIRoot/ContentCanvas/HeDengPanel(Clone)/Pond/1 5\n"
                    "tap UIRoot/ContentCanvas/HeDengPanel(Clone)/Pond/1\n"
                    "waitfor UIRoot/PopupCanvas/GateMapPopup(Clone)/Page/AreaItem10101 5\n"
                    "tap UIRoot/PopupCanvas/GateMapPopup(Clone)/Page/AreaItem10101\n"
                    "waitfor UIRoot/PopupCanvas/GateInfoPopup(Clone)/Center/BtnStart 5\n"
                    "tap UIRoot/PopupCanvas/GateInfoPopup(Clone)/Center/BtnStart\n"
                    "waitfor UIRoot/PopupCanvas/BattleWinPopup(Clone) 10\n"
                    "waitidle UIRoot\n",
                    900));
    auto* campaign = dynamic_cast<testserver::CampaignWorld*>(world->module("campaign"));
    ASSERT_NE(campaign, nullptr);
    const auto checks = campaign->passChecks();
    ASSERT_EQ(checks.size(), 1u) << "one pass";
    EXPECT_TRUE(checks[0].digestMatched) << "the server computed the battle the client played";
    EXPECT_EQ(checks[0].battleId, 10101);
    EXPECT_EQ(world->account("growth")->passedBattles.count(10101), 1u);
    EXPECT_EQ(app::PlayerData::Instance().level, 5) << "the role's level from the notices";
    auto* result = LevelUpResultPopup::Instance();
    ASSERT_NE(result, nullptr) << "the victory screen's check opened the level-up popup";
    const std::string resultScreen = pathOf(result);
    ASSERT_TRUE(run("expecttext " + resultScreen + "/Center/Level/OldValueLabel 4\n"
                    "expecttext " + resultScreen + "/Center/Level/NewValueLabel 5\n"
                    "expecttext " + resultScreen + "/Center/Unlock/Name Equipment\n"
                    "expecttext " + resultScreen + "/Center/Unlock/Desc \"Heroines can wear equipment.\"\n"
                    "waitidle UIRoot\n"
                    "tap " + resultScreen + "/Center/Unlock\n"
                    "wait 3\n"));
    EXPECT_FALSE(app::PlayerData::Instance().isLevelUp) << "the check took the notice";
    EXPECT_EQ(world->account("growth")->level, 5);
    EXPECT_EQ(LevelUpResultPopup::Instance(), nullptr) << "an unlock without a module to jump to closes";
}

// The effects the growth and equipment screens play ship with their templates: the evolution
// button's glow, the training's changed value, the equipment's evolution and refining, and the
// level-up flash; each lives for its time under its screen object.
TEST_F(GrowthRoad, TheShippedEffectsOfTheGrowthAndEquipmentScreensPlay) {
    config::ProtoManager::Instance().setProto(std::make_shared<ui::UIEffectConfig>(), true);
    engine::GameObject* holder = engine::GameObject::create("EffectHolder");
    for (int id : {HeroEvolutionPopup::kGlowEffect, HeroTrainItem::kChangeEffect, EquipEvolution::kEffectId,
                   EquipJingLian::kEffectId, 9000000}) {
        engine::GameObject* effect = playTimedUiEffect(id, holder, 1.0);
        ASSERT_NE(effect, nullptr) << id;
        EXPECT_EQ(effect->transform().parent(), &holder->transform()) << id;
    }
    EXPECT_EQ(holder->transform().childCount(), 5);
    frames(40);
    EXPECT_EQ(holder->transform().childCount(), 0) << "each gone after its second";

    // The result popups' back light: the scene effect at (0, 100, 0), its light drawn at depth 1,
    // kept while the popup shows.
    config::ProtoManager::Instance().setProto(std::make_shared<assets::EffectConfig>(), true);
    engine::GameObject::create("Effects")->addComponent<assets::EffectManager>();
    assets::registerSceneEffectComponents();
    engine::GameObject* light = showResultBackLight(holder);
    ASSERT_NE(light, nullptr);
    frames(3);
    EXPECT_EQ(light->transform().localPosition().y, 100.f);
    engine::GameObject* shown = light->findPath("BackLight(Clone)");
    ASSERT_NE(shown, nullptr) << "the shipped back light";
    auto* fixer = shown->getComponent<ui::RenderQueueParticleFixer>();
    ASSERT_NE(fixer, nullptr);
    EXPECT_EQ(fixer->rendererQueue, 1);
    frames(90);
    EXPECT_NE(light->findPath("BackLight(Clone)"), nullptr) << "it stays";
    engine::destroyNow(holder);
}

TEST_F(GrowthRoad, TheWorldRefusesWhatAServerWould) {
    net::PendingRequest guard({core::MsgID::HERO_UPGRADE_POPUP_UP}, 10, "road");
    struct Case {
        int pos;
        int book;
        int code;
    };
    for (const Case& c : {Case{9, 21404, err_code::ERR_NOT_FOUND}, Case{1, 21404, err_code::ERR_MAIN_HERO_CANNOT_USE_EXP_PILL},
                          Case{2, 21401, err_code::ERR_PROPS_NOT_ENOUGH}, Case{2, 40001, err_code::ERR_INVALID_PARAME}}) {
        const size_t before = world->refusals().size();
        ASSERT_TRUE(GrowthRequests::HeroUsePill(c.pos, c.book, true, guard));
        ASSERT_TRUE(run("waitidle UIRoot\n"));
        EXPECT_FALSE(guard.pending()) << "the refusal frees the guard";
        guard.release();
        ASSERT_EQ(world->refusals().size(), before + 1) << c.pos << " " << c.book;
        EXPECT_EQ(world->refusals().back().code, c.code) << c.pos << " " << c.book;
    }
    net::PendingRequest evoGuard({core::MsgID::HERO_EVOLUTION}, 10, "road");
    ASSERT_TRUE(GrowthRequests::HeroEvolution(2, evoGuard));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_EQ(world->refusals().back().code, err_code::ERR_HERO_LEVEL_NOT_ENOUGH);
    EXPECT_EQ(world->account("growth")->itemCount(3002), 30) << "refusals change nothing";
}

}  // namespace
