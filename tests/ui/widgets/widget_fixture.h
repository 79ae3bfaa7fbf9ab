// Shared set-up of the custom-geometry widget tests: a world, captured log lines and an
// in-memory atlas, plus quad assertions over a widget's filled geometry.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/world.h"
#include "gui/atlas.h"
#include "gui/draw_call.h"
#include "gui/geometry.h"

namespace widgettest {

// 100 x 200 texture. "mask" 40 x 40 at (10, 20) with 10-pixel borders; "icon" 20 x 10 at the
// top-left with trimmed margins 1 and 3; "b" 16 x 16.
inline constexpr const char* kWidgetAtlas = R"({
  "width": 100, "height": 200,
  "sprites": [
    {"name": "mask", "rect": [10, 20, 40, 40], "border": [10, 10, 10, 10]},
    {"name": "icon", "rect": [0, 0, 20, 10], "padding": [1, 3, 0, 0]},
    {"name": "b", "rect": [50, 50, 16, 16]}
  ]
})";

class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() {
        engine::Log::setConsoleOutput(false);
        engine::Resources::registerText("test/WidgetAtlas", kWidgetAtlas,
                                        engine::ResourceKind::Atlas);
    }
    ~WidgetTest() override {
        gui::UIDrawCall::releaseAll();
        engine::resetAllServices();
    }

    std::shared_ptr<gui::UIAtlas> atlas() { return gui::UIAtlas::load("test/WidgetAtlas"); }
    engine::GameObject* make(const std::string& name) {
        return engine::GameObject::create(name, nullptr);
    }

    // Quad q as (left, bottom)..(right, top) with texture coordinates u0..u1, in the order
    // (left, bottom), (left, top), (right, top), (right, bottom).
    static void expectQuad(const gui::UIGeometry& g, int q, engine::Vec4 xy, engine::Vec4 uv,
                           float eps = 1e-4f) {
        SCOPED_TRACE("quad " + std::to_string(q));
        ASSERT_GE(g.verts.size(), static_cast<size_t>(q * 4 + 4));
        const engine::Vec3* v = &g.verts[q * 4];
        const engine::Vec2* u = &g.uvs[q * 4];
        const float xs[4] = {xy.x, xy.x, xy.z, xy.z}, ys[4] = {xy.y, xy.w, xy.w, xy.y};
        const float us[4] = {uv.x, uv.x, uv.z, uv.z}, vs[4] = {uv.y, uv.w, uv.w, uv.y};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(v[i].x, xs[i], eps) << "vertex " << i;
            EXPECT_NEAR(v[i].y, ys[i], eps) << "vertex " << i;
            EXPECT_NEAR(u[i].x, us[i], eps) << "uv " << i;
            EXPECT_NEAR(u[i].y, vs[i], eps) << "uv " << i;
        }
    }

    engine::LogCapture log;
    engine::World world;
};

}  // namespace widgettest
