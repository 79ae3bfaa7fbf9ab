// Every battle screen opens from its shipped template and finds each part it binds: a node
// renamed or moved in a template shows here as the screen's bind miss.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bundle.h"
#include "engine/game_object.h"
#include "features/battle/battle_hud.h"
#include "features/battle/battle_intro.h"
#include "features/battle/result_screens.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/panel_manager.h"
#include "screen_fixture.h"

namespace viewtest {
namespace {

class BattleScreenBinding : public ScreenTest {};

TEST_F(BattleScreenBinding, EveryScreenFindsWhatItBindsInItsShippedTemplate) {
    // The word effect keeps itself open only with a page to show.
    auto words = core::Bundle::create();
    words->setValue("key", std::string("Story_"));
    words->setValue("count", 1);
    struct Row {
        const char* path;
        core::BundlePtr bundle;
    };
    const Row rows[] = {{features::battle::kFightUiPopup, core::Bundle::create()},
                        {features::battle::kBattleSettingsPopup, nullptr},
                        {features::battle::kWordEffectPopup, words},
                        {features::battle::kFightIntroPopup, nullptr},
                        {features::battle::kWinPopup, nullptr},
                        {features::battle::kLosePopup, nullptr},
                        {features::battle::kSweepPopup, nullptr}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        engine::GameObject* go = ui::PanelManager::Instance().ShowPopup(r.path, r.bundle);
        ASSERT_NE(go, nullptr);
        const engine::Ref<engine::GameObject> ref(go);
        frames(1);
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
}  // namespace viewtest
