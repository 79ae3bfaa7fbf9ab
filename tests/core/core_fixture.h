// A fresh world per test with a log capture, and the process-wide state of the core module
// put back afterwards.
#pragma once

#include "core/back_key_manager.h"
#include "core/dont_destroy_component.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "core/time_driver.h"
#include "engine/services.h"

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <gtest/gtest.h>

namespace coretest {

class CoreWorldTest : public ::testing::Test {
protected:
    ~CoreWorldTest() override {
        engine::resetAllServices();
    }

    // Declared before the world: its teardown still writes to the log.
    engine::LogCapture log;
    engine::World world;
};

}  // namespace coretest
