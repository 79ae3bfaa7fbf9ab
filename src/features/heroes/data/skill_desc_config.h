// The loader of the skill_desc_config table: its skill_desc_config records, read by key when first
// asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class SkillDescConfig : public config::TableLoader<db_configs::skill_desc_config> {
public:
    SkillDescConfig() : TableLoader(config::ConfigFile::skill_desc_config) {}
};

}  // namespace features
