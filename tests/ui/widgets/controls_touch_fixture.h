// A world with a 640 x 960 screen, a UI root that makes one unit one pixel, a UI camera over it
// and a panel, for controls driven by real touches through the toolkit's hit testing.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "gui/ui_camera.h"
#include "gui/ui_root.h"

namespace controlstest {

class TouchTest : public ::testing::Test {
public:
    static constexpr double kFrame = 0.1;

    TouchTest() {
        root = engine::GameObject::create("UIRoot");
        root->addComponent<gui::UIRoot>()->updateScale();
        engine::GameObject* camGo = engine::GameObject::create("Camera");
        camGo->transform().setPosition({0, 0, -10});
        camera = camGo->addComponent<engine::Camera>();
        camera->setOrthographic(true);
        camera->setOrthographicSize(1);
        camGo->addComponent<gui::UICamera>();
        panelGo = engine::GameObject::create("Panel", root);
        panelGo->addComponent<gui::UIPanel>();
    }

    // A sprite of the size with a box collider of the same size, at a local position.
    engine::GameObject* button(const std::string& name, engine::Vec3 position = {0, 0, 0},
                               int width = 100, int height = 60,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::create(name, parent ? parent : panelGo);
        go->transform().setLocalPosition(position);
        go->addComponent<gui::UISprite>()->setDimensions(width, height);
        go->addComponent<engine::BoxCollider>()->setSize(
            {static_cast<float>(width), static_cast<float>(height), 0});
        return go;
    }
    engine::Vec2 screenOf(engine::GameObject* go) const {
        engine::Vec3 p = camera->worldToScreenPoint(go->transform().position());
        return {p.x, p.y};
    }
    engine::Input& input() { return engine::Input::of(world); }
    void press(engine::GameObject* go) { input().touchDown(0, screenOf(go)); }
    void release(engine::GameObject* go) { input().touchUp(0, screenOf(go)); }
    // Press, one frame, release, one frame.
    void tap(engine::GameObject* go) {
        press(go);
        frame();
        release(go);
        frame();
    }
    void frame(double dt = kFrame) { world.step(dt); }
    void frames(int n, double dt = kFrame) { world.runFrames(n, dt); }

    engine::LogCapture log;
    engine::World world;
    engine::GameObject* root;
    engine::Camera* camera;
    engine::GameObject* panelGo;
};

}  // namespace controlstest
