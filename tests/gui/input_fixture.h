// Shared set-up of the interaction tests: a world with a 640 x 960 screen, a UI root that makes
// one UI unit one pixel, an orthographic camera with a UI camera that sees it all, a panel, and
// helpers that place widgets with colliders and journal the events they receive.
#pragma once

#include <gtest/gtest.h>

#include <functional>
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
#include "gui/ui_camera.h"
#include "gui/ui_root.h"
#include "gui/widget.h"
#include "reset_after_world.h"

namespace guitest {

// Writes "<tag>.<event>" for every toolkit event of its object.
class EventLog : public engine::Behaviour {
public:
    EventLog(std::vector<std::string>& out, std::string tag) : m_out(out), m_tag(std::move(tag)) {}
    void onPress(bool pressed) override { note(pressed ? "press(true)" : "press(false)"); }
    void onClick() override { note("click"); }
    void onDrag(engine::Vec2 d) override {
        note("drag(" + fmt::format("{:g}, {:g}", d.x, d.y) + ")");
    }
    void onScroll(float delta) override { note("scroll(" + fmt::format("{:g}", delta) + ")"); }
    void onHoverEnd() override { note("hoverEnd"); }
    std::function<void(bool)> pressHook;

private:
    void note(const std::string& what) { m_out.push_back(m_tag + "." + what); }
    std::vector<std::string>& m_out;
    std::string m_tag;
};

class InteractionTest : public ::testing::Test {
public:
    InteractionTest() {
        gui::UICamera::setAllowMultiTouch(true);
        root = engine::GameObject::create("UIRoot");
        uiRoot = root->addComponent<gui::UIRoot>();
        uiRoot->updateScale();

        engine::GameObject* camGo = engine::GameObject::create("Camera");
        camGo->transform().setPosition({0, 0, -10});
        camera = camGo->addComponent<engine::Camera>();
        camera->setOrthographic(true);
        camera->setOrthographicSize(1);
        uiCamera = camGo->addComponent<gui::UICamera>();

        panelGo = engine::GameObject::create("Panel", root);
        panel = panelGo->addComponent<gui::UIPanel>();
    }
    ~InteractionTest() override { gui::UICamera::setAllowMultiTouch(true); }

    // A widget of the given size with a box collider of the same size, at a local position.
    engine::GameObject* widget(const std::string& name, engine::GameObject* parent,
                               engine::Vec3 position, int width, int height, int depth = 0) {
        engine::GameObject* go = engine::GameObject::create(name, parent);
        go->transform().setLocalPosition(position);
        auto* w = go->addComponent<gui::UIWidget>();
        w->setDimensions(width, height);
        w->setDepth(depth);
        go->addComponent<engine::BoxCollider>()->setSize(
            {static_cast<float>(width), static_cast<float>(height), 0});
        return go;
    }
    EventLog* logEvents(engine::GameObject* go, const std::string& tag) {
        return go->addComponent<EventLog>(events, tag);
    }
    // Screen pixels of a world point.
    engine::Vec2 screenOf(engine::Vec3 world) const {
        engine::Vec3 p = camera->worldToScreenPoint(world);
        return {p.x, p.y};
    }
    engine::Vec2 screenOf(engine::GameObject* go) const {
        return screenOf(go->transform().position());
    }
    engine::Input& input() { return engine::Input::of(world); }
    void frame() { world.step(0.1); }
    void frames(int n) { world.runFrames(n, 0.1); }

private:
    ResetAfterWorld m_resetAfterWorld;

public:
    engine::LogCapture log;
    engine::World world;
    engine::GameObject* root;
    gui::UIRoot* uiRoot;
    engine::Camera* camera;
    gui::UICamera* uiCamera;
    engine::GameObject* panelGo;
    gui::UIPanel* panel;
    std::vector<std::string> events;
};

}  // namespace guitest
