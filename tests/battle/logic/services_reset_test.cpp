// The battle's managers go back to their defaults with the one reset call; they are filed under
// the battle layer.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/logic/fight_manager.h"
#include "battle/logic/layer_services.h"

namespace {

TEST(BattleServicesTest, TheFightManagerIsDroppedByTheOneCallAndFiledUnderBattle) {
    std::shared_ptr<battle::CFightManager> before = battle::CFightManager::sharedInstance();
    const auto names = battle::services().names();
    EXPECT_NE(std::find(names.begin(), names.end(), "battle::CFightManager"), names.end());

    engine::resetAllServices();

    EXPECT_FALSE(battle::CFightManager::isInstance());
    EXPECT_NE(battle::CFightManager::sharedInstance(), before);
    engine::resetAllServices();
}

}  // namespace
