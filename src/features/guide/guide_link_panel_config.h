// The loader of the guide_link_panel_config table: its DBGuideLinkPanel records, read by key when
// first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::guide {

class GuideLinkPanelConfig : public config::TableLoader<db_configs::DBGuideLinkPanel> {
public:
    GuideLinkPanelConfig() : TableLoader(config::ConfigFile::guide_link_panel_config) {}
};

}  // namespace features::guide
