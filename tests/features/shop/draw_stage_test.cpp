// The draw animations on a stage camera: the card's size and places, the ordinary single's
// shake, reveal flight and orange effect and its skip, the diamond single's camera clip,
// crystal and flight onto the result's slot, and a ten sequence's card flights; the shipped
// animation templates with their components and props.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/animation.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/battle/battle_shake.h"
#include "core/bundle.h"
#include "features/shop/draw/draw_diamond_ten_anim.h"
#include "features/shop/draw/draw_gold_ten_anim.h"
#include "features/shop/draw/draw_card_result_panel.h"
#include "features/shop/draw/draw_card_scene.h"
#include "features/shop/draw/draw_stage_anim.h"
#include "engine/component_types.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "protocol/module_shop.pb.h"
#include <filesystem>

namespace {

using features::shop::DrawStageGeometry;

void expectNear(engine::Vec3 a, engine::Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(DrawStageGeometry, CardScaleEndPlaceAndWidgetDepthFollowTheCamerasFieldOfView) {
    const float t20 = std::tan(20.0f * std::numbers::pi_v<float> / 180.0f);
    struct Case {
        float depth, fov, scale;
    };
    for (const Case& c : {Case{6, 40, 6 * t20 * 2 / 960}, Case{1.6f, 40, 1.6f * t20 * 2 / 960},
                          Case{2, 90, 2 * 1.0f * 2 / 960}}) {
        EXPECT_NEAR(DrawStageGeometry::pixelScale(c.depth, c.fov), c.scale, 1e-6) << c.depth << " " << c.fov;
    }
    EXPECT_NEAR(DrawStageGeometry::widgetDepth(0.001f, 90), 0.001f * 5.8f * 480, 1e-4);

    engine::World world;
    auto* cameraGo = engine::GameObject::create("Camera");
    cameraGo->transform().setLocalPosition({0, 2, -6});
    auto* parent = engine::GameObject::create("Parent", cameraGo);
    // d ahead of the camera, y replaced, in the parent's space (world, or under the camera).
    expectNear(DrawStageGeometry::endPosition(cameraGo->transform(), nullptr, 1.6f, 1.6f), {0, 1.6f, -4.4f});
    expectNear(DrawStageGeometry::endPosition(cameraGo->transform(), &parent->transform(), 1.4f, 1.35f),
               {0, 1.35f, 1.4f});
    cameraGo->transform().setLocalEulerAngles({0, 90, 0});  // looking along +x
    expectNear(DrawStageGeometry::endPosition(cameraGo->transform(), nullptr, 2, 0), {2, 0, -6});
}

// A stage: a camera of 40 degrees at (0, 2, -6), the animation's object under it.
class DrawStage : public ::testing::Test {
protected:
    void SetUp() override {
        camera = engine::GameObject::create("Camera");
        camera->transform().setLocalPosition({0, 2, -6});
        camera->addComponent<engine::Camera>()->setFieldOfView(40);
        host = engine::GameObject::create("DrawAnimation", camera);
        m_subs += core::MsgManager::Instance().subscribe(core::MsgID::SHOW_DRAW_CARD_UI,
                                                         [this](int32_t, const core::BundlePtr&) { ends.push_back(now); });
    }
    void TearDown() override {
        m_subs.reset();
        engine::resetAllServices();
    }
    // Frames of 0.05 s up to the time from the start.
    void runTo(double t) {
        while (now < t - 1e-9) {
            world.step(0.05);
            now += 0.05;
        }
    }
    template <typename T>
    T* make() {
        T* anim = host->addComponent<T>();
        anim->_camera = engine::Ref<engine::GameObject>(camera);
        anim->playSound = [](const std::string&, int) {};
        return anim;
    }
    engine::Vec3 cardAt(features::shop::DrawStageAnim& a) {
        return a._cardNodeRoot->transform().localPosition();
    }

    engine::World world;
    engine::GameObject* camera = nullptr;
    engine::GameObject* host = nullptr;
    engine::Subscriptions m_subs;
    std::vector<double> ends;
    double now = 0;
};

TEST_F(DrawStage, OrdinarySingleShakesRevealsTheCardWithItsOrangeEffectAndASkipLeavesTheEndPicture) {
    auto* anim = make<features::shop::DrawOneAnim>();
    anim->setCardId(1003, 4, 1, false, {});
    anim->chengKa(true);
    anim->start(false, true, false);
    ASSERT_NE(anim->_cardNodeRoot.get(), nullptr);
    // The card is sized at its depth before the camera: 0.3 world pixels of a 960 screen.
    const float s =
        0.3f * DrawStageGeometry::pixelScale(features::shop::DrawStageAnim::kCardDistance, 40);
    EXPECT_NEAR(anim->_cardNodeRoot->transform().localScale().x, s, 1e-6);
    EXPECT_FLOAT_EQ(cardAt(*anim).y, 1.0f);
    runTo(0.4);
    EXPECT_EQ(camera->getComponent<features::battle::FShake>(), nullptr);
    EXPECT_TRUE(anim->boxAnimation->isPlaying(anim->dropAnimName));
    runTo(0.6);
    EXPECT_NE(camera->getComponent<features::battle::FShake>(), nullptr);  // the shake at 0.5 s
    runTo(1.15);
    EXPECT_FALSE(anim->_cardNodeRoot->activeSelf());
    EXPECT_FALSE(anim->_chengkaEffect->activeSelf());
    runTo(1.3);
    EXPECT_TRUE(anim->_cardNodeRoot->activeSelf());
    EXPECT_TRUE(anim->_chengkaEffect->activeSelf());  // orange from the reveal on
    runTo(2.0);
    // The reveal flight ends 1.6 ahead of the camera at height 1.6, in the card's parent's space.
    expectNear(cardAt(*anim), {0, 1.6f, 1.6f});
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0], 1.8, 0.06);
    camera->transform().setLocalPosition({0, 2, -6});

    // Skipped early: the end picture at once (the box open, the card at its place, orange), and
    // nothing is posted.
    ends.clear();
    auto* again =
        engine::GameObject::create("Again", camera)->addComponent<features::shop::DrawOneAnim>();
    again->_camera = engine::Ref<engine::GameObject>(camera);
    again->playSound = [](const std::string&, int) {};
    again->setCardId(40001, 2, 1, false, {});
    again->chengKa(true);
    again->start(false, false, false);
    runTo(now + 0.3);
    again->skip();
    runTo(now + 0.1);
    EXPECT_TRUE(again->_cardNodeRoot->activeSelf());
    EXPECT_TRUE(again->_chengkaEffect->activeSelf());
    EXPECT_FALSE(again->_effectShowCard->activeSelf());
    expectNear(again->_cardNodeRoot->transform().localPosition(), {0, 1.6f, 1.6f}, 0.05f);
    EXPECT_FALSE(again->boxAnimation->isPlaying());
    runTo(now + 3);
    EXPECT_TRUE(ends.empty());
}

TEST_F(DrawStage, DiamondSinglePlaysTheCameraClipAndCrystalThenFliesTheCardOntoTheSlot) {
    auto* anim = make<features::shop::DrawOneAnim>();
    const engine::Vec3 slot{0.2f, -0.1f, 0};
    anim->setCardId(1003, 4, 1, true, slot);
    anim->chengKa(true);
    anim->start(true, true, true);
    runTo(0.1);
    auto* clip = camera->getComponent<engine::Animation>();
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->isPlaying(anim->_cameraAnim));
    ASSERT_NE(anim->_animShuijing.get(), nullptr);
    EXPECT_TRUE(anim->_animShuijing->isPlaying(anim->_sjShowAnim));
    EXPECT_FALSE(anim->_cardNodeRoot->activeSelf());
    runTo(2.1);
    EXPECT_TRUE(anim->_animShuijing->isPlaying(anim->_sjShakeAnim));
    runTo(3.45);
    EXPECT_FALSE(anim->_cardNodeRoot->activeSelf());
    runTo(3.8);
    EXPECT_TRUE(anim->_cardNodeRoot->activeSelf());
    EXPECT_FALSE(anim->_animShuijing->gameObject()->activeSelf());
    EXPECT_FALSE(anim->_chengkaEffect->activeSelf());  // no orange effect on the diamond draw
    runTo(4.15);
    expectNear(cardAt(*anim), {0, 1.6f, 1.6f}, 0.01f);
    runTo(4.6);
    // From 4.2 s the card flies onto the slot, the end at 4.5 s.
    const engine::Transform& card = anim->_cardNodeRoot->transform();
    const engine::Vec3 target = DrawStageGeometry::widgetTarget(slot, *camera->getComponent<engine::Camera>(),
                                                                card.localScale().x, card.parent());
    expectNear(card.localPosition(), target, 0.01f);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0], 4.5, 0.06);
    // Its skip hides the card that turned into the slot's item.
    anim->skip();
    EXPECT_FALSE(anim->_cardNodeRoot->activeSelf());
}

TEST_F(DrawStage, TenSequenceRevealsEachCardThenPutsItOnItsWidgetAndHidesIt) {
    auto* anim = make<features::shop::DrawGoldTenAnim>();
    const std::vector<engine::Vec3> widgets = {{0.1f, 0.2f, 0}, {0.3f, 0.2f, 0}};
    anim->setHerosId({{1003, 4, 1}, {40001, 2, 1}}, widgets);
    ASSERT_NE(anim->_cardNodeRoot.get(), nullptr);
    EXPECT_FALSE(anim->_cardNodeRoot->activeSelf());
    EXPECT_TRUE(anim->_effectShowCard->activeSelf());  // shown with the box
    // The hero card starts at about 1.8 s: its reveal to 1.4 ahead at height 1.35.
    runTo(1.75);
    EXPECT_FALSE(anim->_cardNodeRoot->activeSelf());
    runTo(2.0);
    EXPECT_TRUE(anim->_cardNodeRoot->activeSelf());
    runTo(2.5);
    expectNear(cardAt(*anim), {0, 1.35f, 1.4f}, 0.01f);
    // 1.0 s in it flies onto its widget, and is gone at 1.5 s.
    runTo(3.25);
    const engine::Transform& card = anim->_cardNodeRoot->transform();
    expectNear(card.localPosition(),
               DrawStageGeometry::widgetTarget(widgets[0], *camera->getComponent<engine::Camera>(),
                                               card.localScale().x, card.parent()),
               0.01f);
    runTo(3.4);
    EXPECT_FALSE(anim->_cardNodeRoot->activeSelf());
    // The item card starts from the same pose, revealed to height 1.0.
    runTo(3.7);
    EXPECT_TRUE(anim->_cardNodeRoot->activeSelf());
    runTo(4.0);
    expectNear(cardAt(*anim), {0, 1.0f, 1.4f}, 0.01f);
    runTo(6);
    EXPECT_TRUE(anim->finished());
    EXPECT_FALSE(anim->_cardNodeRoot->activeSelf());
    EXPECT_EQ(ends.size(), 1u);
}

// The crystal movie: ten crystals (nine on a circle of 3 around the tenth) land at 7 + 3 i s,
// each flying the next hero's card up and naming her; the end 2 s after the last landing.
TEST_F(DrawStage, CrystalMovieLandsTenCrystalsThreeSecondsApartNamingEachHeroThenEnds) {
    auto* movie = host->addComponent<features::shop::DrawDiamondTenAnim>();
    movie->_camera = engine::Ref<engine::GameObject>(camera);
    std::vector<std::string> sounds;
    std::vector<double> hits;
    movie->playSound = [&](const std::string& path) {
        sounds.push_back(path);
        if (path == "audio/sound/ck_zuanshi10_hit") hits.push_back(now);
    };
    struct Name {
        double at;
        int id;
        bool show;
    };
    std::vector<Name> names;
    m_subs += core::MsgManager::Instance().subscribe(core::MsgID::DRAW_CARD_SHOW_ONE_CARD, [&](int32_t, const core::BundlePtr& b) {
        names.push_back({now, b->getValue<int>("item_id"), b->getValue<bool>("show")});
    });
    std::vector<int> ids;
    for (int i = 0; i < 11; ++i) ids.push_back(1001 + i);
    movie->setHerosId(ids);  // an eleventh is one too many
    EXPECT_EQ(movie->heroIds().size(), 10u);
    runTo(0.1);
    ASSERT_EQ(movie->crystals().size(), 10u);
    const engine::Vec3 o{0, 0, 0};
    expectNear(movie->crystalPlace(9, o), o);
    expectNear(movie->crystalPlace(0, o), {0, 0, 3});
    expectNear(movie->crystalPlace(2, o), {3 * std::sin(80 * std::numbers::pi_v<float> / 180), 0,
                                           3 * std::cos(80 * std::numbers::pi_v<float> / 180)});
    ASSERT_NE(camera->getComponent<engine::Animation>(), nullptr);  // the camera clip from the start
    runTo(40);
    ASSERT_EQ(hits.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(hits[i], 7 + 3 * i, 0.11) << i;
    ASSERT_EQ(names.size(), 20u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(names[2 * i].id, 1001 + i);
        EXPECT_TRUE(names[2 * i].show);
        EXPECT_NEAR(names[2 * i].at - hits[i], 0.5, 0.11);
        EXPECT_FALSE(names[2 * i + 1].show);
        EXPECT_NEAR(names[2 * i + 1].at - hits[i], 1.0, 0.11);
    }
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "audio/sound/ck_zuanshi10_fly"), 10);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0], 36, 0.2);  // a frame late at each of the two steps
    EXPECT_TRUE(movie->finished());
    EXPECT_FALSE(movie->_card->activeSelf());
    for (const auto& crystal : movie->crystals()) EXPECT_FALSE(crystal);  // each gone after landing
}

// Each draw type's animation template ships and carries its registered component with the
// props it moves: the box's drop and open clips, the crystal's show and shake clips, the crystal
// movie's card, crystal (rise and fall) and effects. A diamond ten draw has a template of its
// own, with the crystal movie.
TEST(DrawAnimationTemplates, EveryDrawTypesTemplateCarriesItsAnimationAndProps) {
    engine::World world;
    engine::registerEngineComponents();
    features::shop::registerDrawCardScene();
    engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
    namespace ms = module_shop;
    EXPECT_STREQ(features::shop::DrawCardResultPanel::animTemplateFor(ms::SHOP_CARD_SILVER_ONE),
                 "card/DrawCardGoldOne");
    EXPECT_STREQ(features::shop::DrawCardResultPanel::animTemplateFor(ms::SHOP_CARD_GOLD_ONE),
                 "card/DrawCardDiamondOne");
    EXPECT_STREQ(features::shop::DrawCardResultPanel::animTemplateFor(ms::SHOP_CARD_SILVER_TEN),
                 "card/DrawCardGoldTen");
    EXPECT_STREQ(features::shop::DrawCardResultPanel::animTemplateFor(0), "");
    auto clipLength = [](engine::Animation* anim, const char* name) {
        auto clip = anim ? anim->getClip(name) : nullptr;
        return clip ? clip->length() : -1.0;
    };
    for (const char* path :
         {"card/DrawCardGoldOne", "card/DrawCardDiamondOne", "card/DrawCardGoldTen",
          features::shop::DrawCardResultPanel::kDiamondTenTemplate}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(engine::Templates::check(path).empty());
        engine::GameObject* go = engine::Templates::instantiate(path);
        ASSERT_NE(go, nullptr);
        const std::string p = path;
        if (p == features::shop::DrawCardResultPanel::kDiamondTenTemplate) {
            auto* movie = go->getComponent<features::shop::DrawDiamondTenAnim>();
            ASSERT_NE(movie, nullptr);
            ASSERT_TRUE(movie->_card && movie->_crystalTemplate && movie->_particleSys && movie->_showEffect);
            auto* crystal = movie->_crystalTemplate->getComponent<engine::Animation>();
            EXPECT_DOUBLE_EQ(clipLength(crystal, "rise"), 1.0);
            EXPECT_DOUBLE_EQ(clipLength(crystal, "fall"), 1.0);
            EXPECT_EQ(movie->_crystalAnims, (std::vector<std::string>{"rise", "fall"}));
        } else if (p == "card/DrawCardGoldTen") {
            auto* anim = go->getComponent<features::shop::DrawGoldTenAnim>();
            ASSERT_NE(anim, nullptr);
            EXPECT_DOUBLE_EQ(clipLength(anim->boxAnimation.get(), "drop"), 0.5);
            EXPECT_DOUBLE_EQ(clipLength(anim->boxAnimation.get(), "open"), 0.8);
        } else {
            auto* anim = go->getComponent<features::shop::DrawOneAnim>();
            ASSERT_NE(anim, nullptr);
            ASSERT_TRUE(anim->_cardNodeRoot && anim->_effectShowCard && anim->_chengkaEffect);
            EXPECT_FALSE(anim->_cardNodeRoot->activeSelf());
            if (p == "card/DrawCardGoldOne") {
                EXPECT_DOUBLE_EQ(clipLength(anim->boxAnimation.get(), "drop"), 0.5);
                EXPECT_DOUBLE_EQ(clipLength(anim->boxAnimation.get(), "open"), 0.8);
            } else {
                EXPECT_DOUBLE_EQ(clipLength(anim->_animShuijing.get(), "show"), 2.0);
                EXPECT_DOUBLE_EQ(clipLength(anim->_animShuijing.get(), "shake"), 1.7);
            }
        }
        engine::destroyNow(go);
    }
    engine::resetAllServices();
}

}  // namespace
