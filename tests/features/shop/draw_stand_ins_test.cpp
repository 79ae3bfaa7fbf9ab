// The draws in the software picture: on the shipped main scene's draw stage, the revealed card of
// a single draw stands before the scene camera as the flat stand-in of the hero's picture, or, for
// an item, as a card named after the item; the crystals of a diamond ten draw stand as flat cards
// where they rise.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "../../assets/folder_paths.h"
#include "assets/scenes/scene_item_3d.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/flat_stand_in.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/items/scene_item_cards.h"
#include "features/shop/draw/draw_card_result_panel.h"
#include "features/shop/draw/draw_card_scene.h"
#include "features/shop/draw/draw_diamond_ten_anim.h"
#include "features/shop/draw/draw_stage_anim.h"
#include "gui/rasterizer.h"
#include "gui/ui_root.h"

namespace {

// Draws the shop's card templates in a small software-rendered picture and reads single pixels to
// prove that the revealed objects really show. The fixture loads the main scene once its
// resources, components and card sources are set up; a test then places a draw under the stage
// camera, configures its animation and steps the world to a chosen moment. Object positions are
// projected through the scene camera to picture pixels, so a check follows wherever the animation
// has moved the card or crystal.
constexpr int kWidth = 320, kHeight = 480;
constexpr int kRedHero = 1003;

class DrawStandIns : public ::testing::Test {
protected:
    // The root is read in the initializer list, before the body replaces it, so that the
    // destructor can put the earlier value back.
    DrawStandIns() : root(engine::Resources::root()) {
        engine::Log::setConsoleOutput(false);
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        engine::Texture2D red(20, 30);
        // One colour per pixel, 20 * 30 = 600 opaque reds, a colour easily told from the black of
        // an empty stage.
        red.setPixels(std::vector<engine::Color>(20 * 30, engine::Color{1, 0, 0, 1}));
        red.apply(false, false);
        folder.write("heroes/draw_test_red", red.encodeToPNG());
        engine::registerEngineComponents();
        gui::registerComponents();
        assets::registerSceneItemComponents();
        features::shop::registerDrawCardScene();
        // Only kRedHero gets an image name. Any other id, such as the item 40001, gets an empty
        // one.
        assets::SceneItem3D::sources().imageName = [](const assets::SceneCardInfo& item) {
            return item.id == kRedHero ? std::string("heroes/draw_test_red") : std::string();
        };
        features::items::installSceneItemCards();
        world.setScreenSize(kWidth, kHeight);
        // Comes last, so the scene is built with the resource root, the registered components and
        // the card sources already in place.
        scene = engine::Templates::instantiate("Scenes/main");
    }
    ~DrawStandIns() override {
        engine::Resources::setRoot(root);
        engine::resetAllServices();
    }

    // The draw's template on the stage, as the result screens place it.
    engine::GameObject* placeDraw(const char* path) {
        // EXPECT rather than ASSERT, because ASSERT's bare return does not compile in a function
        // that returns a value. Failure comes back as null, which the calling test must check
        // before using the draw.
        features::shop::DrawCardScene* stage = features::shop::DrawCardScene::Instance();
        EXPECT_NE(stage, nullptr);
        if (!stage) return nullptr;
        engine::GameObject* go = engine::Templates::instantiate(path, stage->_cameraParent.get());
        EXPECT_NE(go, nullptr);
        return go;
    }
    void runFor(double seconds) {
        // The small margin keeps rounding in the summed t from adding a frame: 0.5 s gives 10
        // steps, not 11. Successive calls add up, as the world keeps its state between them.
        for (double t = 0; t < seconds - 1e-9; t += 0.05) world.step(0.05);
    }
    // Needs the stage to exist, as neither the instance nor its camera is checked here; the tests
    // call it after placeDraw has succeeded.
    engine::Camera* camera() {
        return features::shop::DrawCardScene::Instance()
            ->_sceneCamera->getComponent<engine::Camera>();
    }
    // Where the object's centre shows in the picture, in pixels from the bottom left.
    std::pair<int, int> pixelOf(const engine::GameObject& go) {
        // Viewport coordinates run from 0 to 1 across the view, so (0.5, 0.5) becomes pixel (160,
        // 240).
        const engine::Vec3 v = camera()->worldToViewportPoint(go.transform().position());
        return {static_cast<int>(v.x * kWidth), static_cast<int>(v.y * kHeight)};
    }
    // The upper bounds are exclusive: column 319 and row 479 are the last that can be read.
    static bool inside(std::pair<int, int> p) {
        return p.first >= 0 && p.first < kWidth && p.second >= 0 && p.second < kHeight;
    }

    std::filesystem::path root;
    assetstest::ResourceFolder folder;
    engine::World world;
    engine::GameObject* scene = nullptr;
};

TEST_F(DrawStandIns, TheRevealedHeroStandsBeforeTheCameraInHerPicture) {
    ASSERT_NE(scene, nullptr);
    engine::GameObject* go = placeDraw("card/DrawCardGoldOne");
    ASSERT_NE(go, nullptr);
    auto* anim = go->getComponent<features::shop::DrawOneAnim>();
    anim->playSound = [](const std::string&, int) {};
    anim->setCardId(kRedHero, 4, 1, false, {});
    anim->start(false, true, false);
    runFor(0.5);
    EXPECT_EQ(gui::UIRasterizer::render(kWidth, kHeight)->getPixel(kWidth / 2, kHeight / 2),
              engine::Color::black())
        << "nothing stands on the stage before the reveal";
    // 2.5 s in all, late enough for the reveal flight to have ended and the card to be at rest.
    runFor(2.0);
    ASSERT_TRUE(anim->_cardNodeRoot->activeSelf());
    assets::SceneItem3D* card = anim->sceneItem();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->pictureShown());
    const auto stands = card->gameObject()->getComponentsInChildren<engine::FlatStandIn>();
    // Exactly one, which also makes stands[0] below valid.
    ASSERT_EQ(stands.size(), 1u);
    EXPECT_EQ(stands[0]->picture(), card->cardTexture()->mainTexture());

    // The card ends 1.6 before the camera; its picture is what shows there.
    const auto at = pixelOf(*stands[0]->gameObject());
    ASSERT_TRUE(inside(at)) << at.first << ", " << at.second;
    const engine::Color shown = gui::UIRasterizer::render(kWidth, kHeight)->getPixel(at.first, at.second);
    EXPECT_GT(shown.r, 0.9f);
    // Red alone would also be high in a white pixel; the low green rules that out.
    EXPECT_LT(shown.g, 0.1f);
}

TEST_F(DrawStandIns, ADrawnItemStandsAsACardNamedAfterIt) {
    ASSERT_NE(scene, nullptr);
    engine::GameObject* go = placeDraw("card/DrawCardGoldOne");
    ASSERT_NE(go, nullptr);
    auto* anim = go->getComponent<features::shop::DrawOneAnim>();
    anim->playSound = [](const std::string&, int) {};
    anim->setCardId(40001, 1, 2, false, {});
    anim->start(false, false, false);
    // One run is enough here, since the empty stage before the reveal is not looked at.
    runFor(2.5);
    assets::SceneItem3D* card = anim->sceneItem();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->itemCard(), nullptr);
    EXPECT_FALSE(card->heroRoot()->activeSelf());
    const auto stands = card->gameObject()->getComponentsInChildren<engine::FlatStandIn>();
    ASSERT_EQ(stands.size(), 1u);
    engine::FlatStandIn* flat = stands[0];
    // Without a picture the flat card has to show by other means, so the pixel check below asks
    // only for something other than black.
    EXPECT_EQ(flat->picture(), nullptr);
    EXPECT_EQ(flat->transform().parent(), &card->itemCard()->transform());
    // As large as the hero picture a hero's card shows.
    EXPECT_EQ(flat->size(), (engine::Vec2{static_cast<float>(card->cardTexture()->width()),
                                          static_cast<float>(card->cardTexture()->height())}));
    const auto at = pixelOf(*flat->gameObject());
    ASSERT_TRUE(inside(at)) << at.first << ", " << at.second;
    EXPECT_NE(gui::UIRasterizer::render(kWidth, kHeight)->getPixel(at.first, at.second), engine::Color::black());

    // Another draw's card replaces it, and its stand-in goes with it.
    card->setCardInfo(kRedHero, 4, 1);
    EXPECT_TRUE(card->gameObject()->getComponentsInChildren<engine::FlatStandIn>().empty());
}

TEST_F(DrawStandIns, ADiamondTenDrawsCrystalsStandWhereTheyRise) {
    ASSERT_NE(scene, nullptr);
    engine::GameObject* go = placeDraw(features::shop::DrawCardResultPanel::kDiamondTenTemplate);
    ASSERT_NE(go, nullptr);
    auto* movie = go->getComponent<features::shop::DrawDiamondTenAnim>();
    ASSERT_NE(movie, nullptr);
    movie->playSound = [](const std::string&) {};
    // The same hero ten times: repeated ids still count separately, giving ten crystals.
    movie->setHerosId(std::vector<int>(10, kRedHero));
    movie->_camera = features::shop::DrawCardScene::Instance()->_sceneCamera;
    // Risen: ten crystals at their ends, nine around the tenth.
    runFor(5.5);
    ASSERT_EQ(movie->crystals().size(), 10u);
    int shown = 0;
    // One picture serves all ten crystals, because the world does not step inside the loop.
    const auto picture = gui::UIRasterizer::render(kWidth, kHeight);
    for (const auto& crystal : movie->crystals()) {
        ASSERT_TRUE(crystal);
        SCOPED_TRACE(crystal->name());
        auto* flat = crystal->getComponent<engine::FlatStandIn>();
        ASSERT_NE(flat, nullptr);
        EXPECT_TRUE(flat->isActiveAndEnabled());
        const auto at = pixelOf(*crystal);
        // A crystal outside the view has no pixel to read, so it is passed over and not counted.
        if (!inside(at)) continue;
        ++shown;
        EXPECT_NE(picture->getPixel(at.first, at.second), engine::Color::black());
    }
    // Keeps the test from passing with every crystal skipped: at least 5 of the 10 must have had
    // their pixel checked.
    EXPECT_GE(shown, 5) << "most of the crystals are in view";
}

}  // namespace
