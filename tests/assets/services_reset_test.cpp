// The asset layer's managers and installed sources go back to their defaults with the one reset
// call; its managers are filed under the asset layer.
#include <gtest/gtest.h>

#include <algorithm>

#include "assets/layer_services.h"
#include "assets/scenes/menu_3d.h"
#include "assets/switch_mnager.h"

namespace {

TEST(AssetsServicesTest, TheSwitchesAndTheMenusSourcesAreBackToTheirDefaults) {
    (void)assets::SwitchMnager::Instance();
    assets::Menu3D::sources().isGuiding = [] { return true; };
    const auto names = assets::services().names();
    EXPECT_NE(std::find(names.begin(), names.end(), "assets::SwitchMnager"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "assets::Menu3D sources"), names.end());

    engine::resetAllServices();

    EXPECT_FALSE(assets::SwitchMnager::isInstance());
    EXPECT_FALSE(assets::Menu3D::sources().isGuiding);
}

}  // namespace
