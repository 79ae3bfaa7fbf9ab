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

// Both tests change state reached through process-wide accessors, reset it, and then look for the
// defaults. The first does so by hand: it creates the dot manager, installs a toast action, calls
// the engine's reset and checks that neither survives. The second lists the pieces in a table of
// name, registry, change and check, and hands it to a shared helper. In both, a piece must have
// been used once before its name is looked for.
TEST(HomeServicesTest, TheDotsAndTheNavigationActionsAreBackToTheirDefaults) {
    (void)features::home::RedDotManager::Instance();
    // The action captures this flag by reference, so it must be gone from the process-wide actions
    // before the test returns; the reset below is expected to drop it.
    bool toasted = false;
    features::home::navigationActions().showToast = [&](const std::string&, float) {
        toasted = true;
    };
    // The names are read after the Instance() call and before the reset, while the manager is
    // surely in use.
    const auto names = features::home::services().names();
    EXPECT_NE(std::find(names.begin(), names.end(), "features::home::RedDotManager"), names.end());

    engine::resetAllServices();

    // Asked through isInstance(), because Instance() would create the manager and the check would
    // tell nothing.
    EXPECT_FALSE(features::home::RedDotManager::isInstance());
    // The default may be an empty function, and calling an empty std::function throws. If the
    // default is a real function it is called, and must leave the flag alone.
    if (features::home::navigationActions().showToast)
        features::home::navigationActions().showToast("x", 1);
    EXPECT_FALSE(toasted);
}

// The pieces filed by the home screen's least-form slots and the features it reads: each one
// changed, then back to its default after the one call.
TEST(HomeServicesTest, TheSlotsAndTheFeaturesStateTheHomeReadsAreBackToTheirDefaults) {
    // The change puts in a value the default can't give, such as 5 where the check expects 0, so a
    // missed reset shows. Rows with two null functions carry only a name and the registry it
    // belongs to.
    const std::vector<FiledPiece> pieces = {
        {"ui::home::bagItemCount", features::home::services,
         [] { features::home::bagItemCount() = [](int) { return 5; }; },
         [] { return features::home::bagItemCount()(1) == 0; }},
        {"ui::home::isGuiding", features::home::services,
         [] { features::home::isGuiding() = [] { return true; }; },
         [] { return !features::home::isGuiding()(); }},
        {"ui::home::petHeroByTeamPos", features::home::services,
         [] { features::home::petHeroByTeamPos() = [](int) { return std::optional<int>(3); }; },
         [] { return !features::home::petHeroByTeamPos(); }},
        {"ui::home::poemStatusCount", features::home::services,
         [] { features::home::poemStatusCount() = [] { return 4; }; },
         [] { return features::home::poemStatusCount()() == 0; }},
        {"ui::home::monthCardUsed", features::home::services,
         [] { features::home::monthCardUsed() = [] { return true; }; },
         [] { return !features::home::monthCardUsed()(); }},
        {"ui::home::MenuIconSources", features::home::services,
         [] { features::home::menuIconSources().sevenDayOpen = [] { return true; }; },
         [] { return !features::home::menuIconSources().sevenDayOpen(); }},
        {"ui::home::MenuTopIcons award opened", features::home::services,
         [] { features::home::MenuTopIcons::awardOpened() = true; },
         [] { return !features::home::MenuTopIcons::awardOpened(); }},
        {"ui::home::MainMenuPanel::onInitialized", features::home::services,
         [] {
             // An empty body is enough: a std::function holding any lambda tests true, and the
             // check wants it empty again.
             features::home::MainMenuPanel::onInitialized() = [](features::home::MainMenuPanel&) {};
         },
         [] { return !features::home::MainMenuPanel::onInitialized(); }},
        {"ui::home::BaseUIPanel hud", features::home::services, nullptr, nullptr},
        {"features::TaskIcon::hasCompleteTask", features::base::services,
         [] { features::tasks::TaskIcon::hasCompleteTask() = [] { return true; }; },
         [] { return !features::tasks::TaskIcon::hasCompleteTask()(); }},
        {"features::playerPets", features::base::services,
         [] {
             // Built from an empty message, since only the presence of the object is checked, not
             // its contents.
             features::wardrobe::playerPets() =
                 std::make_unique<features::wardrobe::Pets>(module_core::PBMsgRoleBaseInfoRes{});
         },
         [] { return !features::wardrobe::playerPets(); }},
        {"features::HolidayData", features::base::services,
         [] { features::events::snowManActiveData().PropUseCD = 5; },
         [] { return features::events::snowManActiveData().PropUseCD == 0; }},
        {"features::activities::ActiveProtoParse", features::base::services,
         [] {
             // The check for this row is that the instance itself is gone; the added entry only
             // makes it differ from a fresh one.
             features::activities::ActiveProtoParse::Instance()
                 .mActiveConfigs.ActiveConfigList.emplace_back();
         },
         [] { return !features::activities::ActiveProtoParse::isInstance(); }},
        {"features::WhereGoInfo", features::base::services,
         [] { features::challenges::WhereGoInfo::Instance().FragList.emplace_back(); },
         [] { return features::challenges::WhereGoInfo::Instance().FragList.empty(); }},
        {"features::currentEquipTeam", features::base::services, nullptr, nullptr},
        {"features::GateMapPool", features::base::services, nullptr, nullptr},
    };
    // The definitions file their reset when first read.
    (void)features::activities::ActiveProtoParse::Instance();
    // Must follow the read above, so that the parser's name is already filed when the table is
    // compared with the registries.
    testing_support::expectFiledAndReset(pieces);
}

}  // namespace
