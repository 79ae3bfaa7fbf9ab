// The loader of the guide_action_config table: its DBGuideAction records, read by key when first
// asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace guide {

class GuideActionConfig : public config::TableLoader<db_configs::DBGuideAction> {
public:
    GuideActionConfig() : TableLoader(config::ConfigFile::guide_action_config) {}
};

}  // namespace guide
