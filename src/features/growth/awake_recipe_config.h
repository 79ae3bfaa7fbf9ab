// The loader of the awake_recipe_config table: its awake_recipe_config records, read by key when
// first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class AwakeRecipeConfig : public config::TableLoader<db_configs::awake_recipe_config> {
public:
    AwakeRecipeConfig() : TableLoader(config::ConfigFile::awake_recipe_config) {}
};

}  // namespace features
