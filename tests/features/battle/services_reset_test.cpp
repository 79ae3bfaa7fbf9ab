// The battle presentation's process-wide settings go back to their defaults with the one reset
// call.
#include <gtest/gtest.h>

#include "features/battle/battle_hud.h"
#include "features/battle/fight_ui_popup.h"
#include "features/battle/fight_data.h"
#include "engine/services.h"

namespace {

TEST(BattleViewServicesTest, TheFightDataAndTheDefaultSpeedAreBackToTheirDefaults) {
    (void)features::battle::FightData::Instance();
    features::battle::FightUIPopup::default_fight_timescale = 4.0f;
    features::battle::FightUIPopup::timescale_step = 1.5f;

    engine::resetAllServices();

    EXPECT_FALSE(features::battle::FightData::isInstance());
    EXPECT_EQ(features::battle::FightUIPopup::default_fight_timescale, 2.0f);
    EXPECT_EQ(features::battle::FightUIPopup::timescale_step, 0.0f);
}

}  // namespace
