// The curve manager goes back to a fresh one with the one reset call.
#include <gtest/gtest.h>

#include "engine/services.h"
#include "script/animation_curve_manager.h"

namespace {

TEST(ScriptServicesTest, TheCurveManagerIsFreshAfterTheOneCall) {
    std::shared_ptr<script::AnimationCurveManager> before =
        script::AnimationCurveManager::sharedInstance();
    engine::resetAllServices();
    EXPECT_NE(script::AnimationCurveManager::sharedInstance(), before);
    engine::resetAllServices();
}

}  // namespace
