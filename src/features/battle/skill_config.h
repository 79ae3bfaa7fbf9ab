// The loader of the skill_config table: its skill_config records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::battle {

class SkillConfig : public config::TableLoader<db_configs::skill_config> {
public:
    SkillConfig() : TableLoader(config::ConfigFile::skill_config) {}
};

}  // namespace features::battle
