// The loader of the talent_config table: its talent_config records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class HeroTalentConfig : public config::TableLoader<db_configs::talent_config> {
public:
    HeroTalentConfig() : TableLoader(config::ConfigFile::talent_config) {}
};

}  // namespace features
