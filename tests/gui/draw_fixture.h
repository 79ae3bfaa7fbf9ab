// Shared set-up of the drawing tests: a world, captured log lines, the content folder as the
// resource root, and a small in-memory atlas with one sprite of each shape.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/world.h"
#include "gui/atlas.h"
#include "gui/draw_call.h"
#include "gui/font.h"
#include "gui/ui_root.h"
#include "reset_after_world.h"

namespace guitest {

// 100 x 100 texture. "a" 20 x 10 at the top-left; "sliced" 40 x 40 with 10-pixel borders;
// "tile" 20 x 20; "padded" 20 x 20 with 5-pixel paddings.
inline constexpr const char* kTestAtlas = R"({
  "width": 100, "height": 100,
  "sprites": [
    {"name": "a", "rect": [0, 0, 20, 10]},
    {"name": "sliced", "rect": [20, 0, 40, 40], "border": [10, 10, 10, 10]},
    {"name": "tile", "rect": [60, 0, 20, 20]},
    {"name": "padded", "rect": [0, 50, 20, 20], "padding": [5, 5, 5, 5]}
  ]
})";

class DrawTest : public ::testing::Test {
protected:
    DrawTest() {
        engine::Log::setConsoleOutput(false);
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        engine::Resources::registerText("test/Atlas", kTestAtlas, engine::ResourceKind::Atlas);
        engine::Resources::registerText("test/Other", kTestAtlas, engine::ResourceKind::Atlas);
        gui::registerComponents();
    }
    ~DrawTest() override = default;

    engine::GameObject* make(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine::GameObject::create(name, parent);
    }
    std::shared_ptr<gui::UIAtlas> atlas() { return gui::UIAtlas::load("test/Atlas"); }
    std::shared_ptr<gui::UIAtlas> otherAtlas() { return gui::UIAtlas::load("test/Other"); }
    void frame() { world.step(1.0 / 30.0); }

private:
    ResetAfterWorld m_resetAfterWorld;

protected:
    engine::LogCapture log;
    engine::World world;
};

}  // namespace guitest
