// The loader of the talk_node_config table: its DBTalkNode records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace guide {

class TalkNodeConfig : public config::TableLoader<db_configs::DBTalkNode> {
public:
    TalkNodeConfig() : TableLoader(config::ConfigFile::talk_node_config) {}
};

}  // namespace guide
