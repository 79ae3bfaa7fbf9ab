// The loader of the guide_talk_node_config table: its guide_talk_node_config records, read by key
// when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::guide {

class GuideTalkNodeConfig : public config::TableLoader<db_configs::guide_talk_node_config> {
public:
    GuideTalkNodeConfig() : TableLoader(config::ConfigFile::guide_talk_node_config) {}
};

}  // namespace features::guide
