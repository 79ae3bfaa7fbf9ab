// The platform bridge's managers and installed services go back to their defaults with the one
// reset call; its managers are filed under the platform layer.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/layer_services.h"
#include "platform/platform_services.h"
#include "platform/plugin_tool.h"

namespace {

TEST(PlatformServicesResetTest, ThePluginToolAndTheInstalledServicesAreBackToTheirDefaults) {
    (void)platform::PluginTool::Instance();
    platform::platformServices().keyboardHeight = [] { return 300; };
    const auto names = platform::services().names();
    EXPECT_NE(std::find(names.begin(), names.end(), "platform::PluginTool"), names.end());

    engine::resetAllServices();

    EXPECT_FALSE(platform::PluginTool::isInstance());
    EXPECT_EQ(platform::platformServices().keyboardHeight(), 0);
}

}  // namespace
