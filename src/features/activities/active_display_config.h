// The loader of the active_display_config table: its active_display_config records, read by key
// when first asked, and the cached display record of an activity.
#pragma once

#include <map>
#include <memory>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::activities {

class ActiveDisplayConfig : public config::TableLoader<db_configs::active_display_config> {
public:
    ActiveDisplayConfig() : TableLoader(config::ConfigFile::active_display_config) {}

    // The activity's record with its picture as "active/" + name (empty stays empty) and the
    // "\n" marks of its description turned into line breaks; cached once found. Null without
    // a record (not cached).
    std::shared_ptr<const db_configs::active_display_config> getActiveDisplayConfigData(int activeId);

private:
    std::map<int, std::shared_ptr<const db_configs::active_display_config>> m_display;
};

}  // namespace features::activities
