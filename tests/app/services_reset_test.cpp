// The player state and the game status go back to their defaults with the one reset call; they
// are filed under the app layer.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/game_status.h"
#include "app/layer_services.h"
#include "app/player_data.h"

namespace {

TEST(AppServicesResetTest, ThePlayerStateAndTheShieldingFlagAreBackToTheirDefaults) {
    (void)app::PlayerData::Instance();
    app::GameStatus::IsAppStoreShielding = true;
    const auto names = app::services().names();
    EXPECT_NE(std::find(names.begin(), names.end(), "app::PlayerData"), names.end());

    engine::resetAllServices();

    EXPECT_FALSE(app::PlayerData::isInstance());
    EXPECT_FALSE(app::GameStatus::IsAppStoreShielding);
}

}  // namespace
