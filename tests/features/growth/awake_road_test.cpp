// The awakening road against the test server's growth world, driven by an input script on the
// shipped screens: Lady Hua wears her first piece from its popup and the second with the
// wear-all request, awakens to the next level (the slots fly and come back, no result), composes
// the gilded hairpin her next level needs, wears it and awakens into her second star with the
// before-and-after popup. The world checks every request's fields and takes the pieces,
// materials and silver; what it refuses changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/hero_data/hero_awake_config.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_res_config.h"
#include "app/hero_data/hero_team.h"
#include "config/properity_config.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/input_script.h"
#include "features/growth/awake_combine.h"
#include "features/growth/awake_propety_des_config.h"
#include "features/growth/awake_recipe_config.h"
#include "features/growth/awake_screens.h"
#include "features/growth/growth_net.h"
#include "features/growth/growth_screens.h"
#include "features/heroes/hero_handlers.h"
#include "features/heroes/hero_requests.h"
#include "features/items/item_config.h"
#include "features/items/item_handlers.h"
#include "features/items/pack_data.h"
#include "features/team/register_team.h"
#include "features/team/team_tab_views.h"
#include "gui/label.h"
#include "net/pending_request.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/growth_world.h"
#include "testing/server/world/world_modules.h"
#include "ui/widgets/ui_effect_config.h"

#include "road_fixture.h"

namespace {

using namespace features::growth;
using namespace app::hero_data;
using namespace features::heroes;
using namespace features::items;
using namespace features::team;
namespace mp = module_props;

class AwakeRoad : public growthroad::RoadTest {
protected:
    void SetUp() override {
        registerGrowthScreens();
        registerTeamComponents();
        installGrowthHandlers();
        installHeroHandlers();
        installItemHandlers();
        core::LanguageUtil::Init("Common_Num = {0}\nCommon_Num1OfNum2 = {0}/{1}\nHeroAwakePopup_curStarLevel = S{0}L{1}\n");
        config::DBProtoManager::clearInstance();
        config::ProtoManager::clearInstance();
        ASSERT_NO_FATAL_FAILURE(copyShippedPackage());
        load();
        ASSERT_TRUE(store().isLoaded()) << store().failureReason();
        config::ProtoManager& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<HeroConfig>(), true);
        protos.setProto(std::make_shared<HeroResConfig>(), true);
        protos.setProto(std::make_shared<HeroAwakeConfig>(), true);
        protos.setProto(std::make_shared<AwakeRecipeConfig>(), true);
        protos.setProto(std::make_shared<AwakePropetyDesConfig>(), true);
        protos.setProto(std::make_shared<ItemConfig>(), true);
        protos.setProto(std::make_shared<config::ProperityConfig>(), true);
        protos.setProto(std::make_shared<ui::UIEffectConfig>(), true);

        // Lady Hua (1002) at pack position 2, team slot 1, offered her first awakening; two
        // jade hairpins, two silk robes and the sample's twelve silk threads in the bag.
        world = testserver::GameWorld::create(server);
        testserver::PlayerState account = testserver::sampleAccount("awake", "Waker", 5151);
        account.heroes[1].awakening = testserver::OwnedHero::Awakening{};
        account.bag.push_back({10, mp::DROP_TYPE_WAKEN_EQUIP, 60001, 2});
        account.bag.push_back({11, mp::DROP_TYPE_WAKEN_EQUIP, 60002, 2});
        world->addAccount(account);
        world->bindNextConnection("awake");
        ASSERT_EQ(testserver::installWorlds(*world, "growth"), "");
        holdRoleBase(account);
        ASSERT_NO_FATAL_FAILURE(connectTo(server));
    }

    testserver::OwnedHero::Awakening serverAwakening() { return *world->account("awake")->heroes[1].awakening; }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
};

TEST_F(AwakeRoad, WearComposeAndAwakenIntoTheSecondStar) {
    core::BundlePtr slot = core::Bundle::create();
    slot->setValue("teamPos", 1);
    manager().ShowPopup(HeroAwakePopup::kPath, slot);
    frames(2);
    auto* screen = dynamic_cast<HeroAwakePopup*>(manager().CheckPanelBase(HeroAwakePopup::kPath));
    ASSERT_NE(screen, nullptr);
    const std::string s = pathOf(screen);
    const std::string equip = s + "/Center/CanAwake/EquipRoot/Equip";
    // Slot 1's popup: wear the jade hairpin.
    ASSERT_TRUE(run("expecttext " + s + "/Center/CanAwake/CurStarLevel S1L1\n"
                    "tap " + equip + "1\n"
                    "waitidle UIRoot\n"));
    auto* piece = manager().CheckPanelBase(AwakeEquipPopup::kPath);
    ASSERT_NE(piece, nullptr);
    ASSERT_TRUE(run("tap " + pathOf(piece) + "/Center/BtnEquip\nwaitidle UIRoot\n"));
    EXPECT_TRUE(serverAwakening().worn[0]);
    EXPECT_EQ(world->account("awake")->itemCount(60001), 1) << "the worn piece left the bag";
    EXPECT_EQ(screen->equipItems()[0]->Equiped(), 1) << "the hero notice and the wear reply redraw the slot";
    // The silk robe through the wear-all request the training view sends.
    net::PendingRequest wearAll({core::MsgID::HEROAWAKEN_NOTIFY}, 10, "road");
    ASSERT_TRUE(HeroRequests::AwakenWearAllEquip(2, {{2, 60002}}, wearAll));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_TRUE(serverAwakening().worn[1]);
    EXPECT_FALSE(wearAll.pending());
    EXPECT_EQ(screen->equipItems()[1]->Equiped(), 1);

    // Awaken: level 2 of star 1, so no result popup; the slots come back to their places.
    ASSERT_TRUE(run("tap " + s + "/Center/CanAwake/BtnAdvance\nwaitidle UIRoot\n"
                    "expecttext " + s + "/Center/CanAwake/CurStarLevel S1L2\n"));
    EXPECT_EQ(serverAwakening().level, 2);
    EXPECT_EQ(world->account("awake")->itemCount(40001), 7) << "five threads paid";
    EXPECT_EQ(manager().CheckPanelBase(HeroAwakeFinishPopup::kPath), nullptr);
    EXPECT_EQ(screen->equipItems()[0]->itemId(), 60003) << "the next level's piece";

    // The gilded hairpin: composed from a jade hairpin and two threads.
    core::BundlePtr master = core::Bundle::create();
    master->setValue("masteId", 60003);
    manager().ShowPopup(AwakeCombinePopup::kPath, master);
    frames(2);
    auto* compose = dynamic_cast<AwakeCombinePopup*>(manager().CheckPanelBase(AwakeCombinePopup::kPath));
    ASSERT_NE(compose, nullptr);
    EXPECT_EQ(compose->stuffIds(), (std::vector<int>{60001, 40001}));
    ASSERT_TRUE(run("tap " + pathOf(compose) + "/Center/BtnCompose\nwaitidle UIRoot\n"));
    EXPECT_EQ(manager().CheckPanelBase(AwakeCombinePopup::kPath), nullptr) << "the first piece composed closes";
    EXPECT_EQ(world->account("awake")->itemCount(60003), 1);
    EXPECT_EQ(world->account("awake")->itemCount(60001), 0);

    // Wear both and awaken into star 2: the result popup compares before and after.
    ASSERT_TRUE(HeroRequests::AwakenWearAllEquip(2, {{1, 60003}, {2, 60002}}, wearAll));
    ASSERT_TRUE(run("waitidle UIRoot\ntap " + s + "/Center/CanAwake/BtnAdvance\nwaitidle UIRoot\n"));
    EXPECT_EQ(serverAwakening().star, 2);
    auto* finish = dynamic_cast<HeroAwakeFinishPopup*>(manager().CheckPanelBase(HeroAwakeFinishPopup::kPath));
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->gameObject()->findPath("Center/Infos/Talent")->getComponent<gui::UILabel>()->text(),
              "Awakening raises every attribute.") << "the step taken: star 1, level 2";
    EXPECT_TRUE(world->refusals().empty());
}

TEST_F(AwakeRoad, TheWorldRefusesWhatAServerWould) {
    net::PendingRequest guard({core::MsgID::HEROAWAKEN_NOTIFY, core::MsgID::HEROAWAKEN_WAKEN_NOTIFY,
                               core::MsgID::AWKENEQUIP_COMPOSE_NOTIFY},
                              10, "road");
    auto refused = [&](const std::function<bool()>& send) {
        const size_t before = world->refusals().size();
        EXPECT_TRUE(send());
        EXPECT_TRUE(run("waitidle UIRoot\n"));
        EXPECT_FALSE(guard.pending()) << "the refusal frees the guard";
        guard.release();
        return world->refusals().size() == before + 1 ? world->refusals().back().code : 0;
    };
    EXPECT_EQ(refused([&] { return GrowthRequests::HeroAwaken(2, guard); }), err_code::ERR_HERO_WAKEN_EQUIP_NOT_WEAR);
    EXPECT_EQ(refused([&] { return GrowthRequests::AwakenWearEquip(2, 1, 60002, guard); }),
              err_code::ERR_HERO_WAKEN_EQUIP_SLOT_INVALID);
    EXPECT_EQ(refused([&] { return GrowthRequests::AwakenWearEquip(2, 5, 60001, guard); }),
              err_code::ERR_HERO_WAKEN_EQUIP_INDEX);
    EXPECT_EQ(refused([&] { return GrowthRequests::AwakenWearEquip(1, 1, 60001, guard); }),
              err_code::ERR_HERO_WAKEN_APTITUDE_LIMIT) << "the main heroine was never offered it";
    EXPECT_EQ(refused([&] { return GrowthRequests::AwakenEquipCompose(60003, {40001, 60001}, guard); }),
              err_code::ERR_INVALID_PARAME) << "materials out of slot order";
    EXPECT_EQ(world->account("awake")->itemCount(60001), 2) << "refusals change nothing";
    EXPECT_FALSE(serverAwakening().worn[0]);
}

}  // namespace
