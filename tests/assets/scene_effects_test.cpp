// Scene effects: holders returned at once, copies from templates or the pool, lifetimes that
// park the copy and destroy the holder, and the small timed and sizing helpers.
#include "config/db_configs.pb.h"
#include "assets/effect_config.h"
#include "assets/effect_fix_config.h"
#include "assets/effects/image_effects.h"
#include "assets/effects/scene_effects.h"
#include "assets/loading/pools.h"
#include "assets/loading/res.h"
#include "engine/game_object.h"
#include "engine/services.h"
#include "engine/web_request.h"
#include "folder_paths.h"

#include "../config/config_fixture.h"
#include "core/ui_layout_root.h"
#include "engine/component_types.h"
#include "engine/render/particles.h"
#include "engine/component_types.h"
#include "engine/templates.h"
#include "engine/transform.h"

#include <gtest/gtest.h>

using assets::BaseEffect;
using assets::EffectManager;
using assets::PoolManager;
using engine::Vec3;

namespace {

// Runs the effect manager against a small config package and templates registered in memory. The
// world, the log and the package helpers come from the config fixture; each test starts with a
// fresh manager and a card to hang effects on.
class SceneEffectsTest : public configtest::ConfigTest {
protected:
    SceneEffectsTest() {
        engine::Log::setConsoleOutput(false);
        engine::registerEngineComponents();
        assets::registerSceneEffectComponents();
        // The templates differ in what ends them: hit has a lifetime and its own placement, bare
        // has particles but no BaseEffect, flash has a lifetime of 0, and aura switches
        // auto-removal off.
        engine::Templates::registerTemplate("effects/hit", nlohmann::json::parse(R"({
            "name": "hit",
            "components": [{"type": "BaseEffect", "_position": [0, 1, 0], "_scale": [2, 2, 2],
                            "_effectTime": 0.5}],
            "children": [{"name": "sparks", "components": [{"type": "ParticleSystem"}]}]})"));
        engine::Templates::registerTemplate("effects/bare", nlohmann::json::parse(R"({
            "name": "bare", "components": [{"type": "ParticleSystem", "duration": 0.3}]})"));
        engine::Templates::registerTemplate("effects/flash", nlohmann::json::parse(R"({
            "name": "flash", "components": [{"type": "BaseEffect", "_effectTime": 0}]})"));
        engine::Templates::registerTemplate("effects/aura", nlohmann::json::parse(R"({
            "name": "aura", "components": [{"type": "BaseEffect", "_autoRemove": false}]})"));

        config::ConfigPackageBuilder b;
        auto row = [&](int id, const char* url) {
            db_configs::effect_config r;
            r.set_effectid(id);
            r.set_effecturl(url);
            b.add(config::ConfigFile::effect_config, r);
        };
        row(1, "effects/hit");
        row(2, "effects/bare");
        row(3, "effects/flash");
        row(4, "effects/aura");
        // Rows 5 and 6 name paths with no registered template. Row 5 stays unresolved, while one
        // test supplies row 6 through a bundle.
        row(5, "effects/missing");
        row(6, "effects/slow");
        db_configs::effect_fix_config fix;
        fix.set_effectid(1);
        fix.set_scale(1.5f);
        b.add(config::ConfigFile::effect_fix_config, fix);
        // The loaders and their order have to be set before load() reads the package written
        // below.
        config::ConfigLoaders::Instance().setOrder({"EffectConfig", "EffectFixConfig"});
        config::ConfigLoaders::Instance().provide<assets::EffectConfig>();
        config::ConfigLoaders::Instance().provide<assets::EffectFixConfig>();
        writePackage(b.build());
        load();
        managerObject = engine::GameObject::create("Managers");
        manager = managerObject->addComponent<EffectManager>();
        card = engine::GameObject::create("card");
        // Off the origin, so local and world positions differ: a holder put at world (0, 0, 1)
        // would read -5 for its local x.
        card->transform().setLocalPosition({5, 0, 0});
    }
    ~SceneEffectsTest() override {
        // This body runs before the base fixture's members are destroyed, so the services are
        // reset while the world still exists.
        engine::resetAllServices();
    }
    // Steps the world n times by dt seconds; with the default step, frames(3) is about 0.3 s of
    // effect time.
    void frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    // Plain pointers to objects living in the world; the fixture does not delete them.
    engine::GameObject* managerObject;
    EffectManager* manager;
    engine::GameObject* card;
};

TEST_F(SceneEffectsTest, AnEffectPlaysInItsHolderThenIsParkedAndHandedOutAgain) {
    engine::GameObject* holder = manager->ShowSceneEffect(1, &card->transform(), {0, 0, 1}, {0, 90, 0});
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->name(), "effect_1");
    EXPECT_EQ(holder->transform().parent(), &card->transform());
    EXPECT_EQ(holder->transform().localPosition(), Vec3(0, 0, 1));
    ASSERT_EQ(holder->transform().childCount(), 1);
    engine::Transform* copyT = holder->transform().child(0);
    auto* effect = copyT->gameObject()->getComponent<BaseEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Id(), 1);
    EXPECT_EQ(copyT->localPosition(), Vec3(0, 1, 0));  // its own placement inside the holder
    EXPECT_EQ(copyT->localScale(), Vec3(2, 2, 2));
    auto* sparks = copyT->gameObject()->getComponentInChildren<engine::ParticleSystem>(true);
    ASSERT_NE(sparks, nullptr);

    // The reference turns false once the object is destroyed, so the holder's end can be tested
    // without touching a dead pointer.
    const engine::Ref<engine::GameObject> holderRef(holder);
    frames(3);
    EXPECT_TRUE(holderRef);
    EXPECT_TRUE(sparks->isPlaying());
    // Brings the total to about 0.7 s. The holder is gone but its copy is parked under the effect
    // id, so the copy has to leave the holder before the holder is destroyed.
    frames(4);  // 0.5 s have run out
    EXPECT_FALSE(holderRef);
    EXPECT_EQ(PoolManager::Instance().parkedCount(1), 1u);
    const engine::Ref<BaseEffect> parked(effect);
    EXPECT_TRUE(parked);

    // One parked copy, two requests in one frame: the first gets the copy, the second a new one.
    engine::GameObject* first = manager->ShowSceneEffect(1, &card->transform());
    engine::GameObject* second = manager->ShowSceneEffect(1, &card->transform());
    EXPECT_EQ(first->transform().child(0)->gameObject()->getComponent<BaseEffect>(), effect);
    EXPECT_NE(second->transform().child(0)->gameObject()->getComponent<BaseEffect>(), effect);
    EXPECT_FLOAT_EQ(effect->EffectTime(), 0.5f);  // reset for its new use
    EXPECT_EQ(PoolManager::Instance().parkedCount(1), 0u);
    // Both copies outlive their 0.5 s within these 0.7 s, so the pool grows to two: the reused
    // copy and the one made because the pool was empty.
    frames(7);
    EXPECT_EQ(PoolManager::Instance().parkedCount(1), 2u);
}

// A caller gets a named and parented holder even when nothing can be put in it, so the result can
// be used without a null check in both cases: id 99 has no row, id 5 has a row but no template.
TEST_F(SceneEffectsTest, HoldersStayEmptyWithoutRowOrTemplate) {
    engine::GameObject* none = manager->ShowSceneEffect(99, &card->transform());
    EXPECT_EQ(none->name(), "effect_99");
    EXPECT_EQ(none->transform().parent(), &card->transform());
    EXPECT_EQ(none->transform().childCount(), 0);
    engine::GameObject* missing = manager->ShowSceneEffect(5, nullptr);
    EXPECT_EQ(missing->transform().parent(), nullptr);
    EXPECT_EQ(missing->transform().childCount(), 0);
    // The complaint about an absent BaseEffect belongs to copies that were made; here there was
    // none to examine.
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "BaseEffect"));
    EXPECT_EQ(manager->getEffectPath(1), std::optional<std::string>("effects/hit"));
    EXPECT_EQ(manager->getEffectPath(99), std::nullopt);
}

TEST_F(SceneEffectsTest, ATemplateArrivingAfterItsHolderDiedIsNotMade) {
    assetstest::ResourceFolder folder;
    auto bytes = [](const std::string& text) { return std::string(text); };
    // The index and the bundle must be on disk before init reads them. The config row asks for
    // effects/slow, which is served by the entry with the _prefab ending.
    folder.write("res/res.txt", bytes("effects/slow_prefab;\n"));
    folder.write("res/effects/slow_prefab.ab",
                 bytes(R"({"format": "bundle-1", "main": {"kind": "template", "name": "slow",
                     "tree": {"name": "slow", "components": [{"type": "BaseEffect", "_effectTime": 10}]}}})"));
    bool indexed = false;
    assets::Res::init([&] { indexed = true; });
    frames(5, 0.02);
    ASSERT_TRUE(indexed);

    // The bundle comes in a later frame: the holder is handed out empty at once.
    engine::GameObject* gone = manager->ShowSceneEffect(6, &card->transform());
    // Both requests are pending when the first holder is destroyed, so the outcome depends on each
    // holder being looked at again when the template arrives.
    engine::GameObject* kept = manager->ShowSceneEffect(6, &card->transform());
    EXPECT_EQ(gone->transform().childCount(), 0);
    engine::Ref<engine::GameObject> keptRef(kept);
    engine::destroy(gone);
    // Six steps of 0.02 s are 0.12 s, far below the effect's lifetime of 10, so the copy is still
    // in its holder when the children are counted.
    frames(6, 0.02);
    ASSERT_TRUE(keptRef);
    // Only the living holder got a copy; none was made for the dead one, nor left at the root.
    EXPECT_EQ(kept->transform().childCount(), 1);
    EXPECT_EQ(world.findObjectsOfType<assets::BaseEffect>(true).size(), 1u);
    assets::Res::resetForTests();
    engine::WebRequests::reset();
}

TEST_F(SceneEffectsTest, LifetimeRules) {
    // Without a BaseEffect: one is added with the particles' duration.
    engine::GameObject* bare = manager->ShowSceneEffect(2, nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                             "Please add component BaseEffect on this effect : bare"));
    ASSERT_EQ(bare->transform().childCount(), 1);
    auto* added = bare->transform().child(0)->gameObject()->getComponent<BaseEffect>();
    ASSERT_NE(added, nullptr);
    // Taken from the particle system's duration of 0.3 in the bare template.
    EXPECT_FLOAT_EQ(added->EffectTime(), 0.3f);

    // A lifetime of 0 ends in the first frame.
    const engine::Ref<engine::GameObject> flash(manager->ShowSceneEffect(3, nullptr));
    // Without auto-removal the effect stays until its owner destroys the holder.
    engine::GameObject* aura = manager->ShowSceneEffect(4, &card->transform());
    const engine::Ref<BaseEffect> auraEffect(
        aura->transform().child(0)->gameObject()->getComponent<BaseEffect>());
    frames(1);
    EXPECT_FALSE(flash);
    EXPECT_EQ(PoolManager::Instance().parkedCount(3), 1u);
    // Another 5 s at the default step, to show that time alone does not end this effect.
    frames(50);
    EXPECT_TRUE(auraEffect);
    // Destroying the holder takes the copy with it. Parking belongs to the end of a lifetime, so
    // the pool count for id 4 stays 0.
    engine::destroy(aura);
    frames(1);
    EXPECT_FALSE(auraEffect);
    EXPECT_EQ(PoolManager::Instance().parkedCount(4), 0u);
}

TEST_F(SceneEffectsTest, ANewerManagerReplacesTheOlderAndFixRowsAreCached) {
    // The fixture's manager still exists at this point; creating a second one is enough to move
    // Instance() to it.
    auto* newer = engine::GameObject::create("Other")->addComponent<EffectManager>();
    EXPECT_EQ(EffectManager::Instance(), newer);
    auto fixes = config::ProtoManager::Instance().getProto<assets::EffectFixConfig>();
    ASSERT_TRUE(fixes);
    ASSERT_TRUE(fixes->getEffectFixConfig(1));
    EXPECT_FLOAT_EQ(fixes->getEffectFixConfig(1)->scale(), 1.5f);
    // No fix row was written for id 7, and a lookup without a row gives null.
    EXPECT_EQ(fixes->getEffectFixConfig(7), nullptr);
}

TEST_F(SceneEffectsTest, TimedCameraEffectWaitsItsDelayThenEndsAfterItsPlayTime) {
    auto* cameraObject = engine::GameObject::create("Main Camera");
    auto* camera = cameraObject->addComponent<engine::Camera>();
    auto* effect = assets::EffectControler::CreateEffect<assets::EffectControler>(*camera);
    // A created effect stays disabled at first, which leaves room to set the callback, delay and
    // play time before it runs.
    EXPECT_FALSE(effect->enabled());
    int finished = 0;
    effect->Register([&] { ++finished; });
    effect->Dely(0.5f);
    effect->Play(1);
    const engine::Ref<assets::EffectControler> ref(effect);
    // Steps of 0.125 add up exactly in binary, so the limits can be tested to the frame: 3 * 0.125
    // = 0.375 is still inside the delay of 0.5, and the fourth step reaches it.
    frames(3, 0.125);
    EXPECT_TRUE(effect->isDelying());
    frames(1, 0.125);  // the half-second delay is over; no play time counted in it
    EXPECT_FALSE(effect->isDelying());
    EXPECT_EQ(effect->GetPastTimePresent(), 0);
    frames(8, 0.125);  // exactly 1 s of play: not more than the play time yet
    EXPECT_TRUE(ref);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(effect->GetPastTimePresent(), 1);
    // Past time becomes 1.125, more than the play time of 1: the callback runs once and the
    // component is destroyed.
    frames(1, 0.125);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(cameraObject->activeInHierarchy());  // the component went, not the camera
}

// A layout whose full height can be chosen per case, expressed as padding around a 960 canvas.
class ScreenHeightLayout : public engine::Behaviour, public core::IUILayoutRoot {
public:
    float height = 1048;
    int32_t canvasWidth() const override { return 640; }
    int32_t canvasHeight() const override { return 960; }
    // Inverse of height = 960 + 2 * padding: 1048 gives 44. A height below 960 gives a negative
    // padding, as 900 gives -30.
    float paddingV() const override { return (height - 960) / 2; }
};

TEST_F(SceneEffectsTest, SizeFixerFitsTheStartSizeToTheScreenHeight) {
    struct Case {
        float height;
        float size;
    };
    // Between 960 and 1136 the size is interpolated: (1048 - 960) / 176 = 0.5, so 2 + 0.5 * (4 -
    // 2) = 3. Heights outside that range keep the nearer end, 2 for 900 and 4 for 1400.
    for (const Case& c : {Case{1048, 3}, Case{900, 2}, Case{1136, 4}, Case{1400, 4}}) {
        auto* root = engine::GameObject::create("UIRoot");
        root->addComponent<ScreenHeightLayout>()->height = c.height;
        // Roots of earlier cases stay in the world, so the effect must be sized by the height of
        // its own case.
        auto* go = engine::GameObject::create("fx", root);
        auto* ps = go->addComponent<engine::ParticleSystem>();
        auto* fixer = go->addComponent<assets::EffectSizeFixer>();
        fixer->size640 = 2;
        fixer->size1136 = 4;
        // The fixer's sizes are set after it is added, and one frame is enough for it to apply
        // them to the particle system.
        frames(1);
        EXPECT_FLOAT_EQ(ps->startSize(), c.size) << c.height;
    }
}

}  // namespace
