// The card builds of a wave (queue order, reuse by key, a build that never answers), the
// adviser bars, the first-battle reply, and the hooks a battle scene plugs into the scripts.
#include <gtest/gtest.h>

#include "app/game_status.h"
#include "app/hero_data/hero_res_config.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "assets/atlas/render_texture_atlas.h"
#include "features/battle/pet_item.h"
#include "core/msg_id.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "platform/plat_form_interface.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

using features::battle::BattleResManager;
using features::battle::ResType;

// A picture record whose battle picture is read through the texture loader, a frame or more on.
constexpr int32_t kPictureResId = 5120;

ResType res(int32_t index, int32_t point, int32_t heroId, int32_t type = 1) {
    ResType r;
    r.index = index;
    r.square_point = point;
    r.heroId = heroId;
    r.colorLevel = 5;
    r.square_hero_type = type;
    r.resId = kPictureResId;
    return r;
}

class ResourcesTest : public ViewTest {
protected:
    ResourcesTest() {
        loadTables([](config::ConfigPackageBuilder& builder) {
            db_configs::hero_res_config picture;
            picture.set_resid(kPictureResId);
            picture.set_battleimg("card_lady");
            ASSERT_TRUE(builder.add(config::ConfigFile::hero_res_config, picture));
        });
        config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::HeroResConfig>(),
                                                  true);
    }
    // The card objects the manager holds, by name, in order.
    std::vector<std::string> madeCards() {
        std::vector<std::string> names;
        for (engine::GameObject* child : BattleResManager::Instance().gameObject()->children())
            names.push_back(child->name());
        return names;
    }
};

TEST_F(ResourcesTest, ListsFinishInQueueOrderAndStoredCardsAreReused) {
    BattleResManager& manager = BattleResManager::Instance();
    std::vector<std::string> done;
    manager.Preload({res(1, 0, 11), res(2, 1, 12)}, [&] { done.push_back("first"); });
    manager.Preload({res(3, 2, 13, 2)}, [&] { done.push_back("second"); });
    // One list at a time: the second waits until the atlas has answered the first's pictures.
    EXPECT_EQ(madeCards(), (std::vector<std::string>{"card/BattleCardGold", "card/BattleCardGold"}));
    EXPECT_TRUE(done.empty());
    ASSERT_TRUE(runUntil([&] { return !done.empty(); }, 30));
    // The adviser of the second list is an empty card, which is ready as soon as it is made.
    EXPECT_EQ(madeCards().back(), "EmptyCard");
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(manager.queued(), 0u);
    frames(200);  // no time-out is left behind
    EXPECT_FALSE(log.contains("card build timed out"));

    manager.Preload({res(1, 0, 11)}, [&] { done.push_back("stored"); });
    EXPECT_EQ(done.back(), "stored");  // nothing to build: at once
    EXPECT_EQ(BattleResManager::GetCardKey(res(7, 3, 900)), "7_3_900");
    EXPECT_TRUE(manager.DestroyCard(res(1, 0, 11)));
    EXPECT_FALSE(manager.DestroyCard(res(1, 0, 11)));
}

TEST_F(ResourcesTest, ACardWhosePictureNeverArrivesTimesOutAndTheWaveGoesOn) {
    features::battle::BattleView::Instance().cardBuildTimeout = 2.0f;
    int done = 0;
    BattleResManager::Instance().Preload({res(1, 0, 11), res(2, 1, 12)}, [&] { ++done; });
    BattleResManager::Instance().Preload({res(3, 2, 13)}, [&] { ++done; });
    // The atlas goes before it answers: nobody is left to answer the picture requests.
    ASSERT_NE(assets::RenderTextureAtlas::existing(), nullptr);
    engine::destroyNow(assets::RenderTextureAtlas::existing()->gameObject());
    frames(50);  // 1.7 s
    EXPECT_EQ(done, 0);
    ASSERT_TRUE(runUntil([&] { return done >= 1; }, 10));
    EXPECT_TRUE(log.contains("card build timed out, 2 card(s) left as they are"));
    // The next list's picture is asked of the atlas afresh and answers.
    ASSERT_TRUE(runUntil([&] { return done == 2; }, 30));
}

TEST_F(ResourcesTest, AdviserBars) {
    stage({fighter(1, 1, 6, 0, 1203), fighter(2, -1, 6, 0, 1104), fighter(3, 1, 0)});
    auto provider = std::make_shared<FakeProvider>();
    features::battle::BattleView::Instance().reportProvider = provider;
    for (int i : {1, 2}) features::battle::FCardTable::getCardHeroByIndex(i)->moral_max = 3;
    features::battle::PetBars bars;
    bars.CreatePet({1, 2, 9});
    features::battle::PetItem& own = *bars.GetPetByIndex(1);
    EXPECT_EQ(own.mIconIndex, 2);
    EXPECT_TRUE(bars.GetPetByIndex(9)->hidden);
    own.SetMoral(2);
    EXPECT_EQ(own.lit, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(own.glow, 1);
    EXPECT_FALSE(own.skillReady);
    bars.UpdatePetMoral(1, 3);
    EXPECT_EQ(own.lit, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(own.glow, -1);
    EXPECT_TRUE(own.skillReady);
    EXPECT_EQ(own.framePrefix, "active_");
    EXPECT_TRUE(provider->pushes.empty());  // an own pet waits for the tap
    own.onTap();
    bars.UpdatePetMoral(2, 3);  // an enemy pet releases by itself
    bars.GetPetByIndex(2)->onTap();
    EXPECT_EQ(provider->pushes, (std::vector<std::string>{"1 tap own", "2 auto enemy"}));
    EXPECT_EQ(own.position, features::battle::FCardTable::getHeroPosition(false, 6, 2, false));

    // Below the unlock level a wave without pets shows one grey preview.
    std::vector<std::string> toasts;
    hooks().petUnlocked = [] { return false; };
    hooks().toast = [&](const std::string& key) { toasts.push_back(key); };
    bars.CreatePet({});
    ASSERT_NE(bars.preview(), nullptr);
    EXPECT_TRUE(bars.preview()->grey);
    bars.preview()->onTap();
    EXPECT_EQ(toasts, std::vector<std::string>{"PetViewNotice"});
}

TEST_F(ResourcesTest, TheFirstBattleReplyStartsTheBattleOrRoleCreation) {
    kit::Engine engine;
    features::battle::setLiveEngine(engine.manager.get());
    BusLog bus({core::MsgID::FIGHT_START});
    platform::PlatFormInterface::Instance().loginHasRespond = false;
    module_fight::PBMsgFirstFightRes res;
    res.set_is_show(0);
    features::battle::onFirstBattle(&res);
    EXPECT_TRUE(bus.ids.empty());
    // The role screen is asked of the panel manager (no UI root here: the change goes no further).
    EXPECT_TRUE(
        log.contains("change scene start!!!!   sceneid : panels/ChooseDefaultHeroPanel   "
                     "bundle = null"));
    EXPECT_TRUE(platform::PlatFormInterface::Instance().loginHasRespond);

    res.set_is_show(1);
    *res.mutable_fight_report() = kit::ReportBuilder()
                                      .src(kit::Square{kit::Hero(0, 1)})
                                      .dec(kit::Square{kit::Hero(0, 2)})
                                      .wave(0, 0)
                                      .build();
    features::battle::onFirstBattle(&res);
    ASSERT_EQ(bus.ids.size(), 1u);
    const core::BundlePtr& start = bus.bundles[0];
    EXPECT_EQ(start->getValue<int>("battle_id"), 9999);
    EXPECT_EQ(start->getValue<int>("fightType"), features::battle::FightData::FirstBattle);
    auto provider = start->getValue<std::shared_ptr<battle::IFightReportProvider>>("report");
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->dropBoxes(), nullptr);
    platform::PlatFormInterface::Instance().loginHasRespond = false;
}

TEST_F(ResourcesTest, ABattleScenePlugsItsHooksIntoTheScriptsOnce) {
    bool custom = false;
    script::ActionPlayer::play_sound = [&custom](const std::string&) { custom = true; };
    engine::GameObject& scene = features::battle::createBattleScene();
    frames(1);
    EXPECT_TRUE(script::ActionPlayer::play_shake);
    EXPECT_TRUE(script::ActionPlayer::play_earth_quake);
    script::ActionPlayer::play_sound("x");  // a hook already set is kept
    EXPECT_TRUE(custom);
    // The quake shakes the battle camera and puts it back.
    features::battle::Battle3DRoot& root = *features::battle::Battle3DRoot::Instance();
    const engine::Vec3 home = root.battleCamera->transform().localPosition();
    script::ActionPlayer::play_earth_quake(engine::Vec3(1, 1, 0), 0.2f);
    frames(3);
    EXPECT_NE(root.battleCamera->transform().localPosition(), home);
    frames(10);
    EXPECT_EQ(root.battleCamera->transform().localPosition(), home);
    engine::destroy(&scene);
    frames(1);
    EXPECT_TRUE(script::ActionPlayer::play_shake);  // never unset
}

}  // namespace
}  // namespace viewtest
