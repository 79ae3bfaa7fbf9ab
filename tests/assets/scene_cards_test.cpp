// The home scene's 3D pieces: hero cards made from the shipped card template, in the hero's own
// picture or her fashion's, the menu's buildings fading as they turn away, the menu's drag
// surface and fitted background, and the menu's shipped scene.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "assets/mesh/image_3d.h"
#include "assets/mesh/sprite_3d.h"
#include "assets/audio_manager.h"
#include "assets/scenes/menu_3d.h"
#include "assets/scenes/scene_manager.h"
#include "assets/scenes/scene_item_3d.h"
#include "assets/textures/texture_loader.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "engine/render/flat_stand_in.h"
#include "gui/rasterizer.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "gui/ui_camera.h"
#include "gui/ui_root.h"
#include "folder_paths.h"
#include "engine/web_request.h"

namespace {

using assets::SceneHeroItem;
using assets::SceneItem3D;

class SceneCardTest : public ::testing::Test {
protected:
    SceneCardTest() : root(engine::Resources::root()) {
        engine::Log::setConsoleOutput(false);
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        folder.write("heroes/scene_test_1001", engine::Texture2D(200, 300).encodeToPNG());
        engine::Texture2D red(20, 30);
        const std::vector<engine::Color> pixels(20 * 30, engine::Color{1, 0, 0, 1});
        red.setPixels(pixels);
        red.apply(false, false);
        folder.write("heroes/scene_test_red", red.encodeToPNG());
        gui::registerComponents();
        assets::registerSceneItemComponents();
        SceneItem3D::sources().imageName = [](const assets::SceneCardInfo& item) {
            if (item.id == 1001) return std::string("heroes/scene_test_1001");
            return item.id == 1002 ? std::string("heroes/scene_test_red") : std::string();
        };
    }
    ~SceneCardTest() override {
        engine::Resources::setRoot(root);
        engine::resetAllServices();
    }

    std::filesystem::path root;
    assetstest::ResourceFolder folder;
    engine::LogCapture log;
    engine::World world;
};

TEST_F(SceneCardTest, AHeroItemStandsItsHeroAsABreathingCardOnTheEffectsLayer) {
    engine::GameObject* spot = engine::GameObject::create("hero_0");
    auto* item = spot->addComponent<SceneHeroItem>();
    SceneItem3D* card = item->item3D();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->transform().localScale(), (engine::Vec3{0.02f, 0.02f, 1}));
    EXPECT_EQ(spot->layer(), engine::Layers::fromName("TransparentFX"));
    ASSERT_NE(card->cardTexture(), nullptr);
    EXPECT_EQ(card->cardTexture()->gameObject()->layer(), spot->layer());
    auto* breath = card->cardTexture()->gameObject()->getComponent<gui::TweenScale>();
    ASSERT_NE(breath, nullptr);
    EXPECT_EQ(breath->style(), gui::TweenStyle::PingPong);
    EXPECT_NEAR(breath->to().x, 1.03f, 1e-5);

    item->heroId(1001);
    world.runFrames(3);
    EXPECT_EQ(item->heroId(), 1001);
    EXPECT_TRUE(card->heroRoot()->activeSelf());
    EXPECT_FALSE(card->itemRoot()->activeSelf());
    ASSERT_TRUE(card->pictureShown());
    // The picture keeps its aspect: 100 wide, so 150 high.
    EXPECT_EQ(card->cardTexture()->height(), 150);
    EXPECT_NE(card->cardTexture()->mainTexture(), nullptr);

    // Hidden, the picture is given back; shown again, it is asked for anew.
    item->HeroTextureStatus(false);
    EXPECT_FALSE(card->pictureShown());
    EXPECT_FALSE(card->cardTexture()->gameObject()->activeSelf());
    item->HeroTextureStatus(true);
    world.runFrames(3);
    EXPECT_TRUE(card->pictureShown());
}

// The scene's picture draws no widget outside a UI panel: the heroine shows as the flat
// stand-in of her picture, standing on the card's bottom edge, and goes with the picture.
TEST_F(SceneCardTest, TheHeroStandsInTheScenesPictureAsAFlatCardOfHerPicture) {
    world.setScreenSize(64, 96);
    engine::GameObject* eye = engine::GameObject::create("Eye");
    eye->transform().setPosition({0, 1.5f, -10});
    eye->addComponent<engine::Camera>()->setFieldOfView(40);
    engine::GameObject* spot = engine::GameObject::create("hero_0");
    auto* item = spot->addComponent<SceneHeroItem>();
    SceneItem3D* card = item->item3D();
    ASSERT_NE(card, nullptr);
    auto centre = [&] { return gui::UIRasterizer::render(64, 96)->getPixel(32, 48); };
    EXPECT_EQ(centre(), engine::Color::black()) << "no picture, nothing in its place";

    item->heroId(1002);
    world.runFrames(3);
    ASSERT_TRUE(card->pictureShown());
    const auto stands = card->cardTexture()->gameObject()->getComponentsInChildren<engine::FlatStandIn>();
    ASSERT_EQ(stands.size(), 1u);
    engine::FlatStandIn* stand = stands[0];
    EXPECT_EQ(stand->picture(), card->cardTexture()->mainTexture());
    EXPECT_EQ(stand->size(), (engine::Vec2{100, 150}));
    // The card's pivot is its bottom edge: the quad's middle is half its height above it, at the
    // middle of the 3-unit-high card.
    EXPECT_NEAR(stand->transform().position().y, 1.5f, 0.1f);
    EXPECT_EQ(stand->gameObject()->layer(), spot->layer());
    const engine::Color shown = centre();
    EXPECT_GT(shown.r, 0.9f);
    EXPECT_LT(shown.g, 0.1f);

    item->HeroTextureStatus(false);
    EXPECT_EQ(stand->picture(), nullptr);
    EXPECT_EQ(centre(), engine::Color::black()) << "hidden with her picture";
    item->HeroTextureStatus(true);
    world.runFrames(3);
    EXPECT_GT(centre().r, 0.9f);
}

TEST_F(SceneCardTest, AHeroInAFashionWearsItsPictureAndAFashionChangeRedrawsHer) {
    folder.write("heroes/scene_test_dress", engine::Texture2D(100, 100).encodeToPNG());
    SceneItem3D::sources().imageName = [](const assets::SceneCardInfo& item) {
        if (item.id != 1001) return std::string();
        return std::string(item.fashionId == 19001 ? "heroes/scene_test_dress" : "heroes/scene_test_1001");
    };
    auto* item = engine::GameObject::create("hero_0")->addComponent<SceneHeroItem>();
    SceneItem3D* card = item->item3D();
    item->showHero(1001, 0);
    world.runFrames(3);
    EXPECT_EQ(card->image(), "heroes/scene_test_1001");
    EXPECT_EQ(card->cardTexture()->height(), 150);

    // The same heroine in a new fashion is drawn again, in the fashion's picture.
    item->showHero(1001, 19001);
    world.runFrames(3);
    EXPECT_EQ(item->heroId(), 1001);
    EXPECT_EQ(item->fashionId(), 19001);
    EXPECT_EQ(card->ItemUtil().fashionId, 19001);
    EXPECT_EQ(card->image(), "heroes/scene_test_dress");
    ASSERT_TRUE(card->pictureShown());
    EXPECT_EQ(card->cardTexture()->height(), 100);
    // Hidden and shown again, she keeps the fashion.
    item->HeroTextureStatus(false);
    item->HeroTextureStatus(true);
    world.runFrames(3);
    EXPECT_EQ(card->image(), "heroes/scene_test_dress");
    EXPECT_TRUE(card->pictureShown());
    // Back to her own picture when the fashion is taken off.
    item->heroId(1001);
    world.runFrames(3);
    EXPECT_EQ(card->image(), "heroes/scene_test_1001");
    EXPECT_EQ(item->fashionId(), 0);
}

TEST_F(SceneCardTest, AHeroWithoutPictureOrAnItemWithoutCardMakerShowsNothing) {
    auto* item = engine::GameObject::create("hero_0")->addComponent<SceneHeroItem>();
    item->heroId(4242);
    world.runFrames(2);
    EXPECT_FALSE(item->item3D()->pictureShown());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "SceneItem3D: no picture for item 4242"));
    // Another item type shows the item side; without a card maker installed no card is made.
    item->item3D()->setCardInfo(3001, 1, 5);
    EXPECT_FALSE(item->item3D()->heroRoot()->activeSelf());
    EXPECT_TRUE(item->item3D()->itemRoot()->activeSelf());
    EXPECT_EQ(item->item3D()->itemCard(), nullptr);
    EXPECT_EQ(item->item3D()->ItemUtil().count, 5);
}

TEST_F(SceneCardTest, AnItemCardIsMadeByTheInstalledMakerAndDestroyedWithTheCard) {
    SceneItem3D::sources().createItemCard = [](const assets::SceneCardInfo& info,
                                               engine::GameObject&, engine::Transform& parent) {
        return engine::GameObject::create("card_" + std::to_string(info.id), parent.gameObject());
    };
    engine::GameObject* holder = engine::GameObject::create("holder");
    SceneItem3D* card = SceneItem3D::createItem(holder->transform());
    ASSERT_NE(card, nullptr);
    card->setCardInfo(3001, 1, 2);
    engine::Ref<engine::GameObject> first(card->itemCard());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "card_3001");
    // A new item replaces the old card at once.
    card->setCardInfo(3002, 1, 1);
    EXPECT_FALSE(first);
    engine::Ref<engine::GameObject> second(card->itemCard());
    engine::destroyNow(card);
    EXPECT_FALSE(second);
}

struct FadeCase {
    const char* name;
    float turn;  // the building's yaw away from facing the camera, degrees
    float visibility;
    bool collider;
};

class Menu3DItemFade : public ::testing::TestWithParam<FadeCase> {};

TEST_P(Menu3DItemFade, NamesFadeAndTheColliderGoesOffBeyondTheEnableField) {
    engine::World world;
    const FadeCase& c = GetParam();
    engine::GameObject* cam = engine::GameObject::create("Camera");
    auto* camera = cam->addComponent<engine::Camera>();
    // The camera looks along +z, so a building facing -z faces it.
    engine::GameObject* building = engine::GameObject::create("Hotel");
    building->transform().setEulerAngles({0, 180 + c.turn, 0});
    auto* box = building->addComponent<engine::BoxCollider>();
    engine::GameObject* names = engine::GameObject::create("Names", building);
    auto* item = building->addComponent<assets::Menu3DItem>();
    item->mCurrentCamera = camera;
    item->mNameRoot = &names->transform();
    world.runFrames(2);
    EXPECT_NEAR(item->visibility(), c.visibility, 1e-3);
    EXPECT_EQ(box->enabled(), c.collider);
    // The names face the camera whatever the building's turn.
    EXPECT_NEAR(names->transform().forward().z, -1, 1e-3);
    // The building's flat card fades with its names and is off with the collider.
    engine::Transform* flat = building->transform().find("HotelCard");
    ASSERT_NE(flat, nullptr);
    auto* card = flat->gameObject()->getComponent<engine::FlatStandIn>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->enabled(), c.collider);
    EXPECT_NEAR(card->tint().a,
                assets::Menu3DItem::kFlatCardOpacity * (c.visibility > 0 ? 0.2f + 0.8f * c.visibility : 0.0f),
                1e-3);
    EXPECT_EQ(card->size(), (engine::Vec2{box->size().x, box->size().y}));
}

// a = twice the turn: 30 -> 60 (perfect), 50 -> 100 (halfway to 160), 85 -> 170 (off).
INSTANTIATE_TEST_SUITE_P(Cases, Menu3DItemFade,
                         ::testing::Values(FadeCase{"Facing", 0, 1, true},
                                           FadeCase{"AtThePerfectField", 30, 1, true},
                                           FadeCase{"HalfwayOut", 55, 0.5f, true},
                                           FadeCase{"BeyondTheEnableField", 85, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Menu3DSurface, TheDragSurfaceFillsTheUICameraAndTheBackgroundPansByHalfItsOverflow) {
    engine::Log::setConsoleOutput(false);
    engine::World world;
    world.setScreenSize(640, 960);
    assets::Menu3D::sources() = {};
    std::vector<std::string> bound;
    assets::Menu3D::sources().bindGestures = [&](engine::GameObject& go, assets::Menu3D&,
                                                 bool isItem) {
        bound.push_back(go.name() + (isItem ? " item" : " surface"));
    };
    engine::GameObject* camObject = engine::GameObject::create("UICamera");
    auto* camera = camObject->addComponent<engine::Camera>();
    camera->setFieldOfView(60);
    camera->setFarClipPlane(100);
    auto* uiCamera = camObject->addComponent<gui::UICamera>();
    engine::GameObject* bgObject = engine::GameObject::create("BG", camObject);
    bgObject->transform().setLocalPosition({0, 0, 50});
    engine::Resources::registerTexture("menu/bg_test", 1280, 960);
    auto* bg = bgObject->addComponent<assets::Image3D>();
    bg->setTexture(engine::Resources::loadTexture("menu/bg_test"));
    engine::GameObject* building = engine::GameObject::create("Bag");
    auto* item = building->addComponent<assets::Menu3DItem>();
    engine::GameObject* menuObject = engine::GameObject::create("Menu");
    auto* menu = menuObject->addComponent<assets::Menu3D>();
    menu->uiCamera = uiCamera;
    menu->background = bg;
    menu->menu3dItems = {item};
    world.runFrames(2);

    engine::GameObject* surface = menu->dragSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->name(), "Collider");
    EXPECT_EQ(surface->transform().parent(), &camObject->transform());
    const float h = 2 * 100 * std::tan(30 * engine::kDeg2Rad);
    EXPECT_NEAR(surface->transform().localPosition().z, std::sqrt(100 * 100 - h * h / 2), 1e-3);
    EXPECT_NEAR(surface->getComponent<engine::BoxCollider>()->size().x, h, 1e-3);
    EXPECT_EQ(bound, (std::vector<std::string>{"Collider surface", "Bag item"}));

    // At 50 the height seen is 2 * 50 * tan 30; the 4:3 picture is as wide as 4/3 of it and
    // pans by half of what the 640:960 view does not show.
    const float H = 2 * 50 * std::tan(30 * engine::kDeg2Rad);
    EXPECT_NEAR(bgObject->transform().localScale().y, H, 1e-3);
    EXPECT_NEAR(bgObject->transform().localScale().x, H * 4 / 3, 1e-3);
    menu->setRotation(menu->minRotation);
    EXPECT_NEAR(bgObject->transform().localPosition().x, (H * 2 / 3 - H * 4 / 3) * -0.5f, 1e-3);
    menu->setRotation(menu->maxRotation);
    EXPECT_NEAR(bgObject->transform().localPosition().x, (H * 2 / 3 - H * 4 / 3) * 0.5f, 1e-3);
    EXPECT_NEAR(bgObject->transform().localPosition().z, 50, 1e-5);

    // A click on a building reports its type; a release after a drag does not.
    item->mType = assets::Menu3DItem::eType::Bag;
    std::vector<assets::Menu3DItem::eType> selected;
    menu->onItemSelected = [&](assets::Menu3DItem::eType type) { selected.push_back(type); };
    menu->OnItemClick(*building, false);
    menu->OnItemClick(*building, true);
    menu->OnItemClick(*bgObject, true);
    EXPECT_EQ(selected, std::vector<assets::Menu3DItem::eType>{assets::Menu3DItem::eType::Bag});
    assets::Menu3D::sources() = {};
}

// The rotating menu's own scene as shipped: seven buildings around the turning object, seen by
// the menu's camera; the names fade with the viewing angle, and a tap through hit testing
// reaches the building in front, also after a turn.
TEST(ShippedMenuScene, ItsBuildingsFadeWithTheirAngleAndTheOneInFrontIsTapped) {
    engine::Log::setConsoleOutput(false);
    engine::LogCapture log;
    const std::filesystem::path root = engine::Resources::root();
    engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
    gui::registerComponents();
    assets::registerAssetsComponents();
    assets::Menu3D::sources() = {};
    {
        engine::World world;
        world.setScreenSize(640, 960);
        bool called = false;
        assets::SceneManager::ChangeScene(assets::SceneManager::SCENE_MENU, [&] { called = true; });
        world.runFrames(4);
        ASSERT_TRUE(called);
        EXPECT_TRUE(log.contains("mapdata -----mapData = map_zy_01"));
        assets::Menu3D* menu = assets::Menu3D::Instance();
        ASSERT_NE(menu, nullptr) << log.text();
        ASSERT_EQ(menu->menu3dItems.size(), 7u);
        ASSERT_NE(menu->dragSurface(), nullptr);
        EXPECT_FALSE(menu->mailTag->gameObject()->activeSelf());
        EXPECT_FALSE(menu->mallTag->gameObject()->activeSelf());

        auto visibilities = [&] {
            std::vector<float> out;
            for (const auto& item : menu->menu3dItems) out.push_back(std::round(item->visibility() * 100) / 100);
            return out;
        };
        // At 0 degrees: the middle three face the camera, the next two are half gone (seen at
        // 120 degrees), the outer two are off.
        EXPECT_EQ(visibilities(), (std::vector<float>{0, 0.4f, 1, 1, 1, 0.4f, 0}));
        EXPECT_FALSE(menu->menu3dItems[0]->getComponent<engine::BoxCollider>()->enabled());
        EXPECT_TRUE(menu->menu3dItems[3]->getComponent<engine::BoxCollider>()->enabled());

        engine::Camera* camera = engine::GameObject::find("MenuCamera")->getComponent<engine::Camera>();
        auto tapped = [&] {
            engine::RaycastHit hit;
            if (!engine::Physics::raycast(camera->screenPointToRay({320, 480}), hit)) return -1;
            auto* item = hit.gameObject->getComponent<assets::Menu3DItem>();
            return item ? static_cast<int>(item->type()) : -1;
        };
        std::vector<assets::Menu3DItem::eType> selected;
        menu->onItemSelected = [&](assets::Menu3DItem::eType type) { selected.push_back(type); };
        EXPECT_EQ(tapped(), static_cast<int>(assets::Menu3DItem::eType::Equip));

        // Turned by 60 degrees, the altar stands in front and the army group is gone for good.
        EXPECT_TRUE(menu->setRotation(60));
        world.runFrames(1);
        EXPECT_EQ(visibilities(), (std::vector<float>{0, 0, 0, 0.4f, 1, 1, 1}));
        EXPECT_EQ(tapped(), static_cast<int>(assets::Menu3DItem::eType::Altar));
        menu->OnItemClick(*menu->menu3dItems[5]->gameObject(), true);
        EXPECT_EQ(selected, std::vector<assets::Menu3DItem::eType>{assets::Menu3DItem::eType::Altar});
        assets::SceneManager::resetForTests();
    }
    assets::Menu3D::sources() = {};
    engine::Resources::setRoot(root);
}

}  // namespace
