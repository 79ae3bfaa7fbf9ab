// The home layer's managers and navigation actions go back to their defaults with the one reset
// call; its managers are filed under the ui/home layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "features/challenges/where_go_info.h"
#include "features/activities/active_proto_parse.h"
#include "features/events/holiday_data.h"
#include "features/base/layer_services.h"
#include "features/tasks/task_icon.h"
#include "features/wardrobe/pets.h"
#include "testing/filed_pieces.h"
#include "features/home/home_least_forms.h"
#include "features/home/jump_to_module.h"
#include "features/home/layer_services.h"
#include "features/home/main_menu_panel.h"
#include "features/home/menu_top_icons.h"
#include "features/home/red_dot_manager.h"

namespace {

using testing_support::FiledPiece;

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

// The pieces filed by the home screen's least-form slots and the features it reads: each one
// changed, then back to its default after the one call.
TEST(HomeServicesTest, TheSlotsAndTheFeaturesStateTheHomeReadsAreBackToTheirDefaults) {
    const std::vector<FiledPiece> pieces = {
        {"ui::home::bagItemCount", ui::home::services,
         [] { ui::home::bagItemCount() = [](int) { return 5; }; },
         [] { return ui::home::bagItemCount()(1) == 0; }},
        {"ui::home::isGuiding", ui::home::services,
         [] { ui::home::isGuiding() = [] { return true; }; },
         [] { return !ui::home::isGuiding()(); }},
        {"ui::home::petHeroByTeamPos", ui::home::services,
         [] { ui::home::petHeroByTeamPos() = [](int) { return std::optional<int>(3); }; },
         [] { return !ui::home::petHeroByTeamPos(); }},
        {"ui::home::poemStatusCount", ui::home::services,
         [] { ui::home::poemStatusCount() = [] { return 4; }; },
         [] { return ui::home::poemStatusCount()() == 0; }},
        {"ui::home::monthCardUsed", ui::home::services,
         [] { ui::home::monthCardUsed() = [] { return true; }; },
         [] { return !ui::home::monthCardUsed()(); }},
        {"ui::home::MenuIconSources", ui::home::services,
         [] { ui::home::menuIconSources().sevenDayOpen = [] { return true; }; },
         [] { return !ui::home::menuIconSources().sevenDayOpen(); }},
        {"ui::home::MenuTopIcons award opened", ui::home::services,
         [] { ui::home::MenuTopIcons::awardOpened() = true; },
         [] { return !ui::home::MenuTopIcons::awardOpened(); }},
        {"ui::home::MainMenuPanel::onInitialized", ui::home::services,
         [] { ui::home::MainMenuPanel::onInitialized() = [](ui::home::MainMenuPanel&) {}; },
         [] { return !ui::home::MainMenuPanel::onInitialized(); }},
        {"ui::home::BaseUIPanel hud", ui::home::services, nullptr, nullptr},
        {"features::TaskIcon::hasCompleteTask", features::services,
         [] { features::TaskIcon::hasCompleteTask() = [] { return true; }; },
         [] { return !features::TaskIcon::hasCompleteTask()(); }},
        {"features::playerPets", features::services,
         [] { features::playerPets() = std::make_unique<features::Pets>(module_core::PBMsgRoleBaseInfoRes{}); },
         [] { return !features::playerPets(); }},
        {"features::HolidayData", features::services,
         [] { features::snowManActiveData().PropUseCD = 5; },
         [] { return features::snowManActiveData().PropUseCD == 0; }},
        {"features::ActiveProtoParse", features::services,
         [] { features::ActiveProtoParse::Instance().mActiveConfigs.ActiveConfigList.emplace_back(); },
         [] { return !features::ActiveProtoParse::isInstance(); }},
        {"features::WhereGoInfo", features::services,
         [] { features::WhereGoInfo::Instance().FragList.emplace_back(); },
         [] { return features::WhereGoInfo::Instance().FragList.empty(); }},
        {"features::currentEquipTeam", features::services, nullptr, nullptr},
        {"features::GateMapPool", features::services, nullptr, nullptr},
    };
    // The definitions file their reset when first read.
    (void)features::ActiveProtoParse::Instance();
    testing_support::expectFiledAndReset(pieces);
}

}  // namespace
