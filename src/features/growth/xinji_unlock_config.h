// The scheme slot table: the hero level that opens each of the four slots, read whole when the
// loader is created.
#pragma once

#include <map>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::growth {

class XinjiUnlockConfig : public config::TableLoader<db_configs::xinji_unlock_config> {
public:
    XinjiUnlockConfig();

    // The hero level that opens slot `index` (1 to 4). Any other index, or a slot the table
    // lacks, is logged and gives 0.
    int getXinjiUnlockLevel(int index) const;

private:
    std::map<int, int> mConfigs;
};

}  // namespace features::growth
