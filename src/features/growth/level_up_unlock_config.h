// The loader of the levelup_module_unlock_config table: the feature each player level unlocks,
// read whole at construction (the first row of a level wins) and by key after.
#pragma once

#include <map>
#include <memory>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::growth {

class LevelUpUnlockConfig : public config::TableLoader<db_configs::levelup_module_unlock_config> {
public:
    using Record = std::shared_ptr<const db_configs::levelup_module_unlock_config>;
    static constexpr int kDefaultMaxLevel = 99;

    LevelUpUnlockConfig();

    Record GetLevelupUnlockConfig(int level);
    // The larger of 99 and the table's largest level.
    int GetConfigMaxLevel() const { return maxLevel; }
    // The first record from `level` up to the largest level, or none.
    Record firstFrom(int level);

private:
    std::map<int, Record> mConfigs;
    int maxLevel = kDefaultMaxLevel;
};

}  // namespace features::growth
