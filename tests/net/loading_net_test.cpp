// The spinner's turning on unscaled frame time.
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "net/loading_net.h"

namespace {

TEST(LoadingNet, TurnsOneStepPerFactorAlsoWhilePaused) {
    engine::World world;
    engine::GameObject* spinner = engine::GameObject::create("LoadingNet");
    spinner->transform().setLocalEulerAngles({0, 0, 45});
    auto* turning = spinner->addComponent<net::LoadingNet>();
    turning->factor = 0.2;
    turning->angle = 30;
    world.time().setTimeScale(0);
    world.step(0.1);  // starts: rotation back to zero; the first update counts 0.1
    EXPECT_NEAR(spinner->transform().localEulerAngles().z, 0, 1e-3);
    world.step(0.1);  // 0.1 < 0.2: counts on
    EXPECT_NEAR(spinner->transform().localEulerAngles().z, 0, 1e-3);
    world.step(0.1);  // 0.2 reached: one step of -30 degrees
    EXPECT_NEAR(spinner->transform().localEulerAngles().z, 330, 1e-3);
}

}  // namespace
