// The home layer's managers and navigation actions go back to their defaults with the one reset
// call; its managers are filed under the ui/home layer.
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/home/jump_to_module.h"
#include "ui/home/layer_services.h"
#include "ui/home/red_dot_manager.h"

namespace {

TEST(HomeServicesTest, TheDotsAndTheNavigationActionsAreBackToTheirDefaults) {
    (void)ui::home::RedDotManager::Instance();
    bool toasted = false;
    ui::home::navigationActions().showToast = [&](const std::string&, float) { toasted = true; };
    const auto names = ui::home::services().names();
    EXPECT_NE(std::find(names.begin(), names.end(), "ui::home::RedDotManager"), names.end());

    engine::resetAllServices();

    EXPECT_FALSE(ui::home::RedDotManager::isInstance());
    if (ui::home::navigationActions().showToast) ui::home::navigationActions().showToast("x", 1);
    EXPECT_FALSE(toasted);
}

}  // namespace
