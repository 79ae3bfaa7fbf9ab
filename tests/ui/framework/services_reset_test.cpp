// The screen layer's managers go back to their defaults with the one reset call; they are filed
// under the ui layer.
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/framework/dialogs/toast.h"
#include "ui/framework/layer_services.h"
#include "ui/framework/panel_manager.h"

namespace {

TEST(UiServicesTest, TheScreenManagerAndTheToastsAreDroppedAndFiledUnderUi) {
    (void)ui::PanelManager::Instance();
    (void)ui::ToastManager::Instance();
    const auto names = ui::services().names();
    EXPECT_NE(std::find(names.begin(), names.end(), "ui::PanelManager"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "ui::ToastManager"), names.end());

    engine::resetAllServices();

    EXPECT_FALSE(ui::PanelManager::isInstance());
    EXPECT_FALSE(ui::ToastManager::isInstance());
}

}  // namespace
