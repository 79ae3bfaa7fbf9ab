// The loader of the equip_compose_config table: how many fragments make which equipment, read by
// fragment item id when first asked.
#pragma once

#include <memory>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::equipment {

class EquipComposeConfig : public config::TableLoader<db_configs::equip_compose_config> {
public:
    EquipComposeConfig() : TableLoader(config::ConfigFile::equip_compose_config) {}

    // The fragment's recipe, or none with an error line.
    std::shared_ptr<const db_configs::equip_compose_config> getEquipCompose(int itemId);
};

}  // namespace features::equipment
