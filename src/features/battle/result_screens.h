// The battle result screens, reached through this header: the victory screen
// "panels/BattleWinPopup" (battle_win_popup.h), the defeat screen "panels/BattleLosePopup"
// (battle_lose_popup.h) and the sweep result "panels/BattleSweepResultPopup"
// (battle_sweep_result_popup.h), with the team cards and drop cells they share
// (result_cards.h). Every way out of a battle result posts FIGHT_END exactly once (the sweep
// result involves no battle and posts none), and each screen reaches its close also when a
// picture, a card or an effect is missing from the template.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/bundle.h"
#include "features/battle/fight_data.h"

namespace engine {
class GameObject;
}
namespace module_battle {
class PBMsgPassBattleDrop;
class PBBattleDrop;
}  // namespace module_battle

namespace features::battle {

// What the result screens ask of features built above the battle presentation; inert by default.
struct ResultServices {
    // Shows the role's level-up result when the battle raised the level; true when it did.
    std::function<bool(int32_t a, int32_t b)> checkLevelUp;
    // The defeat screen's advice kinds (1 to 7), in the checks' order; default {1}.
    std::function<std::vector<int32_t>()> advices;
    std::function<bool()> guideRunning;
    std::function<void(const std::string& trigger, const core::BundlePtr& data)> sendTrigger;
    // Runs `then` at once when no story plays for the battle, else after the story.
    std::function<void(int32_t battleId, std::function<void()> then)> storyPassBattle;
    // The enter-again requests (campaign 5127, activity 13059).
    std::function<void(int32_t battleId)> enterBattle;
    std::function<void(int32_t battleId)> activeEnterBattle;
    std::function<void(const std::string& path)> playSound;
};
ResultServices& resultServices();
void resetResultServices();

// Paths of the three screens.
inline constexpr const char* kWinPopup = "panels/BattleWinPopup";
inline constexpr const char* kLosePopup = "panels/BattleLosePopup";
inline constexpr const char* kSweepPopup = "panels/BattleSweepResultPopup";

// ---- the open functions the battle-end routes and result replies call ----
// The victory screen for an ended battle; `drop` is the server's drop reply (may be null).
engine::GameObject* showVictory(const FightData::EndContext& ctx,
                                std::shared_ptr<const module_battle::PBMsgPassBattleDrop> drop,
                                core::BundlePtr extra = nullptr);
// The defeat screen for an ended battle; `extra` may carry "res" (arena) and "AudioId".
engine::GameObject* showDefeat(const FightData::EndContext& ctx, core::BundlePtr extra = nullptr);
// The sweep result: one battle drop per swept fight, in order; `battleType` 5 is the tower.
engine::GameObject* showSweepResult(std::vector<std::shared_ptr<module_battle::PBBattleDrop>> drops,
                                    int32_t battleType = 0);

// Registers the result screens' component types (and the battle drop cards', the HUD's and the
// word effect's).
void registerResultComponents();

}  // namespace features::battle
