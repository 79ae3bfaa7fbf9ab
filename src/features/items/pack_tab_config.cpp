/*
 * Copies the tab rows once at construction and sorts them, so both lookups are plain scans in
 * ascending tab order that stop at the first match.
 */
#include "features/items/pack_tab_config.h"

#include <algorithm>

#include "config/db_configs.pb.h"

namespace features::items {

PackTabConfig::PackTabConfig()
    : TableLoader(config::ConfigFile::pack_tab_config, config::TableRead::WholeAtCreation),
      mTabs(getAllRecords()) {
    std::stable_sort(mTabs.begin(), mTabs.end(), [](const Row& a, const Row& b) {
        return a->packtabindex() < b->packtabindex();
    });
}

std::optional<std::vector<int>> PackTabConfig::getTabContentTypes(int tabIndex) const {
    for (const Row& row : mTabs) {
        if (row->packtabindex() == tabIndex) {
            // The caller gets its own copy; a row that lists no types yields an empty vector,
            // which is distinct from nullopt.
            return std::vector<int>(row->packcontentitemtype().begin(),
                                    row->packcontentitemtype().end());
        }
    }
    return std::nullopt;
}

int PackTabConfig::checkItemPack(int itemType) const {
    // Sorted order settles ties: a type listed under tabs 1 and 3 returns 1.
    for (const Row& row : mTabs) {
        const auto& types = row->packcontentitemtype();
        if (std::find(types.begin(), types.end(), itemType) != types.end())
            return row->packtabindex();
    }
    return -1;
}

}  // namespace features::items
