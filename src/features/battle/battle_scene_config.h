// The loader of the battle_scene_config table: its battle_scene_config records, read by key when
// first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::battle {

class BattleSceneConfig : public config::TableLoader<db_configs::battle_scene_config> {
public:
    BattleSceneConfig() : TableLoader(config::ConfigFile::battle_scene_config) {}
};

}  // namespace features::battle
