// The loader of the xinji_skill_config table: its xinji_skill_config records, read by key when
// first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class XinjiSkillConfig : public config::TableLoader<db_configs::xinji_skill_config> {
public:
    XinjiSkillConfig() : TableLoader(config::ConfigFile::xinji_skill_config) {}
};

}  // namespace features
