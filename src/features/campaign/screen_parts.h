// What the campaign's screens share: the currency bar under a screen's top bar, the unlock
// level of a module, and the battle table.
#pragma once

#include <cstdint>
#include <memory>

#include "features/campaign/campaign_services.h"

namespace engine {
class GameObject;
}

namespace features::campaign {

class BattleConfig;

// The currency bar (energy, silver and gold) under `holder`; none without a holder.
CampaignServices::MoneyBarRedraw makeMoneyBar(engine::GameObject* holder);
// The level a module opens at (100 without the unlock table).
int32_t moduleLevel(const char* key);
std::shared_ptr<BattleConfig> battleTable();

}  // namespace features::campaign
