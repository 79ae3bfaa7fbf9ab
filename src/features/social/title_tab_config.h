// The loader of the title_tab_config table: its title_tab_config records by tab id, each kept
// with its background path made a resource path ("textures/backgrounds/" + the stored name;
// empty stays empty). A tab the table lacks is answered with the first tab kept, logged.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::social {

class TitleTabConfig : public config::TableLoader<db_configs::title_tab_config> {
public:
    static constexpr const char* kBackgroundFolder = "textures/backgrounds/";

    TitleTabConfig() : TableLoader(config::ConfigFile::title_tab_config) {}

    std::shared_ptr<const db_configs::title_tab_config> getTitleTabConfigData(int titleTabId);
    // Every tab in table order, background paths rewritten.
    std::vector<std::shared_ptr<const db_configs::title_tab_config>> getAllTitleTabConfigData();

private:
    std::shared_ptr<const db_configs::title_tab_config> keep(const db_configs::title_tab_config& record);
    std::map<int, std::shared_ptr<const db_configs::title_tab_config>> mConfigs;
};

}  // namespace features::social
