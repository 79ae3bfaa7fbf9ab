/*
 * Small helpers shared by the campaign screens: they forward to the campaign services or to the
 * config loaders, and two of them supply a fallback, an empty redraw without a holder and level
 * 100 without the unlock table.
 */
#include "features/campaign/screen_parts.h"

#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "features/campaign/battle_config.h"

namespace features::campaign {

CampaignServices::MoneyBarRedraw makeMoneyBar(engine::GameObject* holder) {
    if (!holder) return {};
    return campaignServices().makeMoneyBar(&holder->transform(), {3, 1, 2});
}

int32_t moduleLevel(const char* key) {
    auto unlocks = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    return unlocks ? unlocks->GetModuleUnlockLevel(key) : 100;
}

std::shared_ptr<BattleConfig> battleTable() {
    return config::ProtoManager::Instance().getProto<BattleConfig>();
}

}  // namespace features::campaign
