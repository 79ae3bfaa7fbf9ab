// The loader of the hero_face_config table: its hero_face_config records, read whole when the
// loader is created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class HeroFaceConfig : public config::TableLoader<db_configs::hero_face_config> {
public:
    HeroFaceConfig()
        : TableLoader(config::ConfigFile::hero_face_config, config::TableRead::WholeAtCreation) {}
};

}  // namespace features
