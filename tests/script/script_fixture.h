// A fresh engine world per test, driven at a fixed frame time, with a log capture.
#pragma once

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <gtest/gtest.h>

namespace scripttest {

class WorldTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 30.0;

    engine::GameObject& make(const char* name, engine::GameObject* parent = nullptr) {
        return *engine::GameObject::create(name, parent);
    }
    void frames(int n, double dt = kFrame) { world.runFrames(n, dt); }

    engine::LogCapture log;
    engine::World world;
};

}  // namespace scripttest
