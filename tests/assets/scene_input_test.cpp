// The home scene's camera stops driven by drags, and the scene's pickable items found by taps
// through hit testing.
#include "assets/mesh/image_3d.h"
#include "assets/scenes/main_scene_manager.h"
#include "assets/scenes/scene_item_3d.h"
#include "assets/scenes/menu_3d.h"
#include "assets/scenes/scene_input.h"
#include "assets/scenes/scene_lights.h"
#include "assets/scenes/scene_manager.h"
#include "gui/ui_root.h"

#include "core/ui_layout_root.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using assets::SceneInput;
using assets::ScenePickUpItem;

namespace {

// Feeds drags and releases to a SceneInput and finds ScenePickUpItem objects by casting rays
// through the camera. Reports from the input land as text in one list, so a test checks their
// order as well as their number. The fixture sets up three camera stops, and its tests advance
// world time by hand because snaps and flights take time to finish. The home scene test loads the
// shipped content instead, so it also saves, fills and resets process-wide engine state.
class Receiver : public assets::ISceneInput {
public:
    void OnFlyUp() override { calls.push_back("up"); }
    void OnFlyDown() override { calls.push_back("down"); }
    void OnChangeHero(int current) override { calls.push_back("hero " + std::to_string(current)); }
    std::vector<std::string> calls;
};

TEST(ScenePickUpItems, TheShippedHomeSceneIsLitAndItsHeroesAreTappedThroughHitTesting) {
    engine::Log::setConsoleOutput(false);
    // Capturing starts before the scene change, so the map configuration's log line is there to be
    // searched afterwards.
    engine::LogCapture log;
    const std::filesystem::path root = engine::Resources::root();
    engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
    // Stands in for the far lightmap with a 64 by 64 texture under the name the map configuration
    // asks for.
    engine::Resources::registerTexture("Scenes/LightMap/map_zhuye_01_far", 64, 64);
    assets::registerSceneInputComponents();
    assets::registerSceneLightComponents();
    assets::registerMenu3DComponents();
    assets::registerMeshComponents();
    assets::registerMainSceneComponents();
    assets::registerSceneItemComponents();
    gui::registerComponents();
    {
        // The world lives in an inner block, so it is gone before the shared settings are reset
        // below.
        engine::World world;
        bool called = false;
        assets::SceneManager::ChangeScene(assets::SceneManager::SCENE_MAIN3D,
                                          [&] { called = true; });
        // The change completes over several frames, so the callback flag is tested only after they
        // have run.
        world.runFrames(4);
        ASSERT_TRUE(called);
        // The map configuration and the scene's lights are in place.
        EXPECT_TRUE(log.contains("mapdata -----mapData = map_zhuye_01"));
        EXPECT_EQ(engine::LightmapSettings::current().lightmaps.size(), 1u);
        ASSERT_EQ(assets::GameLight::Instance().GetLightInfo().size(), 1u);
        EXPECT_FLOAT_EQ(assets::GameLight::Instance().GetLightInfo()[0]->Intensity, 1.5f);

        engine::GameObject* cameraObject = engine::GameObject::find("ZhuyeCamera");
        ASSERT_NE(cameraObject, nullptr);
        auto* camera = cameraObject->getComponent<engine::Camera>();
        ASSERT_NE(camera, nullptr);
        // The scene holds nothing to pick: its pick-up layer carries the items, so a tap finds
        // one item per team position and not a second one standing at the same place.
        EXPECT_TRUE(engine::findObjectsOfType<ScenePickUpItem>().empty());
        // The items come from this layer, which is why the search before it must be empty and the
        // one after it finds six.
        assets::MainSceneManager* layer = assets::MainSceneManager::Create("MainSceneColloder");
        ASSERT_NE(layer, nullptr) << log.text();
        EXPECT_EQ(layer->itemCount(), 6u);
        int tapped = 0;
        for (ScenePickUpItem* item : engine::findObjectsOfType<ScenePickUpItem>()) {
            ASSERT_NE(item->collider(), nullptr);
            // Projecting the collider's centre to the screen gives the point a player would tap;
            // the ray back through it must meet this same item, so no item may hide another.
            const engine::Vec3 screen = camera->worldToScreenPoint(item->collider()->worldCenter());
            engine::RaycastHit hit;
            ASSERT_TRUE(engine::Physics::raycast(*camera, {screen.x, screen.y}, hit))
                << item->gameObject()->name();
            auto* picked = hit.gameObject->getComponent<ScenePickUpItem>();
            ASSERT_NE(picked, nullptr);
            EXPECT_EQ(picked, item);
            EXPECT_EQ(layer->GetItem(item->Index()), item);
            EXPECT_EQ(hit.gameObject->name(), "hero_" + std::to_string(item->Index()));
            ++tapped;
        }
        // Guards the loop itself: with no items found, its checks would pass without running.
        EXPECT_EQ(tapped, 6);

        // The sky above the courtyard holds nothing to pick; a hero whose collider is off
        // cannot be tapped.
        engine::RaycastHit hit;
        // Screen y grows upwards, so height - 1 at x = 1 is the top left corner of the view.
        EXPECT_FALSE(engine::Physics::raycast(
            *camera, {1.0f, static_cast<float>(world.screenHeight()) - 1.0f}, hit));
        engine::GameObject* hero0 = engine::GameObject::find("hero_0");
        ASSERT_NE(hero0, nullptr);
        auto* item0 = hero0->getComponent<ScenePickUpItem>();
        const engine::Vec3 screen = camera->worldToScreenPoint(item0->collider()->worldCenter());
        item0->collider()->setEnabled(false);
        // The ray may still meet something else at that point, so only a hit on hero_0 fails. The
        // && also keeps hit from being read when this cast finds nothing.
        EXPECT_FALSE(engine::Physics::raycast(*camera, {screen.x, screen.y}, hit) &&
                     hit.gameObject == hero0);
    }
    // Scene, light, resource and render state outlives the world, so it is cleared here for later
    // tests, and the resource root goes back to the saved value.
    assets::SceneManager::resetForTests();
    assets::GameLight::clearInstance();
    engine::Resources::clearRegistered();
    engine::Resources::setRoot(root);
    engine::RenderSettings::reset();
    engine::LightmapSettings::reset();
}

TEST(ScenePickUpItems, UseDataIsReadAsItsOwnTypeOnly) {
    engine::World world;
    auto* item = engine::GameObject::create("item")->addComponent<ScenePickUpItem>();
    // An item without data answers null; only a stored value of another type makes the read throw,
    // as the int request below does.
    EXPECT_EQ(item->GetUseData<core::BaseSceneItemInfo>(), nullptr);
    item->SetUseData(core::BaseSceneItemInfo{core::BaseSceneItemInfo::Type::Hero, 3});
    ASSERT_NE(item->GetUseData<core::BaseSceneItemInfo>(), nullptr);
    EXPECT_EQ(item->GetUseData<core::BaseSceneItemInfo>()->indexFlag, 3);
    EXPECT_THROW(item->GetUseData<int>(), std::logic_error);
}

// Three stops five units apart along x, the scene camera at the first.
class SceneInputTest : public ::testing::Test {
protected:
    SceneInputTest() {
        engine::GameObject* cameraObject = engine::GameObject::create("ZhuyeCamera");
        camera = cameraObject->addComponent<engine::Camera>();
        input = engine::GameObject::create("input")->addComponent<SceneInput>();
        for (int i = 0; i < 3; ++i) {
            const float x = 5.0f * static_cast<float>(i);
            // Each stop holds two position and rotation pairs: the raised view at height 8 tilted
            // by 30 degrees, then the lower view at height 0. Stop 2, for example, has x = 10 in
            // both.
            input->_transInfo.push_back({{x, 8, 0}, {30, 0, 0}, {x, 0, 0}, {0, 0, 0}});
        }
        // Flights last one second, so the tests' 1.2 second advances outlast them.
        input->_flyTime = 1;
        world.runFrames(1);
        input->Init();
        input->setCallBack(&receiver);
    }
    float cameraX() const { return camera->transform().localPosition().x; }
    // Ends a drag. With dx = 0 no drag is sent, which lets a test release after its own OnDrag
    // calls.
    void release(float dx) {
        if (dx != 0) input->OnDrag({dx, 0});
        input->OnPress(false);
    }
    // A quarter of a second covers a snap, which is still under way after 0.1 seconds.
    void settle() { world.advance(0.25, 0.05); }
    engine::World world;
    // Borrowed pointer: once a test destroys the camera's object, neither it nor cameraX() may be
    // used.
    engine::Camera* camera = nullptr;
    SceneInput* input = nullptr;
    Receiver receiver;
};

TEST_F(SceneInputTest, ReleasesSnapToTheNeighbouringStopAndReportOnlyStopsInRange) {
    ASSERT_EQ(input->dragRoot(), &camera->transform());
    // 40 pixels left are not enough: back to the same stop, reported again after the snap.
    release(-40);
    world.advance(0.1, 0.05);
    EXPECT_TRUE(receiver.calls.empty());
    settle();
    EXPECT_EQ(receiver.calls, std::vector<std::string>{"hero 0"});
    EXPECT_FLOAT_EQ(cameraX(), 0);
    // 41 pixels left bring the next stop.
    release(-41);
    settle();
    EXPECT_EQ(input->showIndex(), 1);
    EXPECT_FLOAT_EQ(cameraX(), 5);
    EXPECT_EQ(receiver.calls.back(), "hero 1");
    // A drag right brings the previous stop back.
    release(41);
    settle();
    EXPECT_EQ(input->showIndex(), 0);
    EXPECT_EQ(receiver.calls.back(), "hero 0");
    // Past the last allowed stop: snaps back and reports nothing.
    input->MaxDragIndex(2);
    release(-41);
    settle();
    // Drops the report of reaching stop 1, so the list shows only what the refused drag adds.
    // Unlike the 40 pixel drag above, that one must report nothing.
    receiver.calls.clear();
    release(-41);
    settle();
    EXPECT_EQ(input->showIndex(), 1);
    EXPECT_FLOAT_EQ(cameraX(), 5);
    EXPECT_TRUE(receiver.calls.empty());
}

TEST_F(SceneInputTest, DragsFollowTheViewWidthAndStopBeyondThreeHundredPixelsAtTheFirstStop) {
    const float width = std::fabs(input->clipDownSize().x);
    ASSERT_GT(width, 0);
    const float screen = static_cast<float>(world.screenWidth());
    input->OnDrag({200, 0});
    // The camera moves by the dragged share of the screen width times the view width, so a drag
    // across the full screen would equal one view width.
    EXPECT_NEAR(cameraX(), width * 200 / screen, 1e-4);
    input->OnDrag({150, 0});  // would pass 300: ignored
    EXPECT_NEAR(cameraX(), width * 200 / screen, 1e-4);
    // The refused 150 is not added to the total: 200 + 100 gives 300, not 450.
    input->OnDrag({100, 0});  // exactly 300 is still followed
    EXPECT_NEAR(cameraX(), width * 300 / screen, 1e-4);
    release(0);
    settle();
    EXPECT_EQ(input->showIndex(), 0);
    EXPECT_FLOAT_EQ(cameraX(), 0);
}

TEST_F(SceneInputTest, VerticalDragsFlyOnlyWhenEnabledAndInputWaitsForTheFlight) {
    input->OnDrag({0, -21});
    EXPECT_FALSE(input->isFlying());
    EXPECT_FALSE(input->isUp());

    input->m_EnableFly = true;
    input->OnDrag({0, -21});
    EXPECT_TRUE(input->isFlying());
    EXPECT_TRUE(input->isUp());
    input->OnDrag({-300, 0});  // ignored while flying
    // Had the 300 pixel drag counted, this release would change the stop and add a hero report;
    // the list below holds only "up".
    input->OnPress(false);
    world.advance(1.2, 0.05);
    EXPECT_FALSE(input->isFlying());
    EXPECT_EQ(receiver.calls, std::vector<std::string>{"up"});
    const engine::Vec3 raised = camera->transform().position();
    EXPECT_NEAR(raised.y, 8, 1e-3);
    EXPECT_NEAR(camera->transform().eulerAngles().x, 30, 1e-2);
    input->OnDrag({0, -21});  // already up: nothing
    EXPECT_FALSE(input->isFlying());

    // Down near the third stop's raised view: the stop changes and is reported first.
    camera->transform().setLocalPosition({9.5f, 8, 0});
    // The camera at x = 9.5 is 0.5 from stop 2 and 4.5 from stop 1, so stop 2 is chosen, and the
    // flight ends at that stop's own x of 10.
    input->OnDrag({0, 42});  // the ignored -21 above still counts: -21 + 42 passes 20
    EXPECT_TRUE(input->isFlying());
    world.advance(1.2, 0.05);
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"up", "hero 2", "down"}));
    EXPECT_EQ(input->showIndex(), 2);
    EXPECT_NEAR(camera->transform().position().x, 10, 1e-3);
    EXPECT_NEAR(camera->transform().position().y, 0, 1e-3);
}

TEST_F(SceneInputTest, WithoutACameraInputIsIgnored) {
    // The camera goes before the second input is created and initialised, so that input has none
    // to find.
    engine::destroyNow(camera->gameObject());
    auto* lone = engine::GameObject::create("lone")->addComponent<SceneInput>();
    // Same stops as the fixture's input, leaving the absent camera as the only reason for nothing
    // to happen.
    lone->_transInfo = input->_transInfo;
    lone->Init();
    lone->setCallBack(&receiver);
    // 100 pixels is well past the 40 that a change of stop needs, so with a camera this would
    // bring stop 1.
    lone->OnDrag({-100, 0});
    lone->OnPress(false);
    settle();
    EXPECT_EQ(lone->dragRoot(), nullptr);
    EXPECT_EQ(lone->showIndex(), 0);
    EXPECT_TRUE(receiver.calls.empty());
}

}  // namespace
