// The skill descriptions shown on hero screens: type, name, text and icon by skill id.
#pragma once

#include <string>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"
#include "app/hero_data/converted_cache.h"

namespace app::hero_data {

class SkillDescConfig : public config::TableLoader<db_configs::skill_desc_config> {
public:
    struct SkillDescConfigData {
        int skillId = 0;
        int skillType = 0;
        std::string skillName;
        std::string skillDesc;
        std::string skillIcon;
    };
    using DataPtr = std::shared_ptr<const SkillDescConfigData>;

    SkillDescConfig() : TableLoader(config::ConfigFile::skill_desc_config) {}

    DataPtr getSkill(int skillId);

private:
    ConvertedCache<SkillDescConfigData> m_data;
};

}  // namespace app::hero_data
