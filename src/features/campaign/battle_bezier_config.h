// The loader of the battle_bezier_config table: its battle_bezier_config records, read by key when
// first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class BattleBezierConfig : public config::TableLoader<db_configs::battle_bezier_config> {
public:
    BattleBezierConfig() : TableLoader(config::ConfigFile::battle_bezier_config) {}
};

}  // namespace features
