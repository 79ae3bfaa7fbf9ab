// The loader of the bag's tab table: every tab row, read whole when the loader is created and
// ordered by tab index, with the item types each tab lists.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"
#include "features/items/item_type.h"

namespace features::items {

class PackTabConfig : public config::TableLoader<db_configs::pack_tab_config> {
public:
    using Row = std::shared_ptr<const db_configs::pack_tab_config>;

    PackTabConfig();

    // The rows by PackTabIndex, ascending (rows of one index keep table order).
    const std::vector<Row>& getTab() const { return mTabs; }
    // The item types of the first row with the index; none without one.
    std::optional<std::vector<int>> getTabContentTypes(int tabIndex) const;
    // The index of the first tab listing the type; -1 when none does.
    int checkItemPack(int itemType) const;
    int checkItemPack(ItemType itemType) const { return checkItemPack(static_cast<int>(itemType)); }

private:
    std::vector<Row> mTabs;
};

}  // namespace features::items
