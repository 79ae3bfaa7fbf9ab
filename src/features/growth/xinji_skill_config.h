// The scheme skill table: a skill's kind and its description with numbered value places.
#pragma once

#include <memory>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::growth {

class XinjiSkillConfig : public config::TableLoader<db_configs::xinji_skill_config> {
public:
    XinjiSkillConfig() : TableLoader(config::ConfigFile::xinji_skill_config) {}

    // The row, or none; found rows are kept, misses asked again.
    std::shared_ptr<const db_configs::xinji_skill_config> getXinjiSkillConfig(int xinjiSkillId) {
        return getRecord(xinjiSkillId);
    }
};

}  // namespace features::growth
