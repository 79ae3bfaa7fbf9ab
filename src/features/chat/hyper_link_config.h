// The loader of the hyperlink_config table: its hyperlink_config records, read by key when first
// asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::chat {

class HyperLinkConfig : public config::TableLoader<db_configs::hyperlink_config> {
public:
    HyperLinkConfig() : TableLoader(config::ConfigFile::hyperlink_config) {}
};

}  // namespace features::chat
