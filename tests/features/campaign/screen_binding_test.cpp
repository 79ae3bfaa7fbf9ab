// Every campaign screen opens from its shipped template and finds each part it binds: a node
// renamed or moved in a template shows here as the screen's bind miss.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign_fixture.h"
#include "features/campaign/buzhen_popup.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/panel_manager.h"

namespace campaigntest {
namespace {

class CampaignScreenBinding : public CampaignTest {
protected:
    CampaignScreenBinding() { buildUi(); }
};

TEST_F(CampaignScreenBinding, EveryScreenFindsWhatItBindsInItsShippedTemplate) {
    for (const char* path :
         {features::campaign::HeDengPanel::kPath, "panels/GateMapPopup", "panels/GateInfoPopup",
          "panels/StageUnlockPopup", features::campaign::BuZhenPopup::kPath}) {
        SCOPED_TRACE(path);
        engine::GameObject* go = ui::PanelManager::Instance().ShowPopup(path, core::Bundle::create());
        ASSERT_NE(go, nullptr);
        const engine::Ref<engine::GameObject> ref(go);
        // The picker builds itself once its 3D scene has loaded, a few frames on.
        frameUntil(
            [&ref] {
                auto* panel = ref ? ref->getComponent<ui::PanelBase>() : nullptr;
                return !panel || panel->initCount() == 0;
            },
            30);
        ASSERT_TRUE(ref);
        auto* screen = go->getComponent<ui::PanelBase>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->initCount(), 0) << "the screen has built itself";
        EXPECT_EQ(screen->bindMisses(), std::vector<std::string>{});
        ui::PanelManager::Instance().ClosePopup(go);
        frames(1);
    }
}

}  // namespace
}  // namespace campaigntest
