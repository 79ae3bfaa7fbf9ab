// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features::team {

// EquipJoinConfig, DefineJoinConsume.
void registerTeamConfigLoaders();

}  // namespace features::team
