// The core layer's state goes back to its defaults with the one reset call, and the core
// managers are filed under the core layer.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/layer_services.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "core/time_scale_manager.h"
#include "engine/world.h"

namespace {

TEST(CoreServicesTest, TheMessageBusIsDroppedByTheOneCallAndFiledUnderCore) {
    core::MsgManager& bus = core::MsgManager::Instance();
    (void)bus;
    ASSERT_TRUE(core::MsgManager::isInstance());
    const auto names = core::services().names();
    EXPECT_NE(std::find(names.begin(), names.end(), "core::MsgManager"), names.end());

    engine::resetAllServices();
    EXPECT_FALSE(core::MsgManager::isInstance());

    // The layer's own reset does the same for the core layer alone.
    (void)core::MsgManager::Instance();
    core::services().reset();
    EXPECT_FALSE(core::MsgManager::isInstance());
}

TEST(CoreServicesTest, TheSpeedControlsComponentIsForgottenByTheOneCall) {
    engine::World world;
    core::TimeScaleManager::Init();
    ASSERT_NE(core::TimeScaleManager::Instance(), nullptr);

    engine::resetAllServices();
    EXPECT_EQ(core::TimeScaleManager::Instance(), nullptr);
}

}  // namespace
