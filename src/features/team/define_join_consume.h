// The loader of the define_join_consume table: what making a bond with a soul costs, by soul
// id, converted once and kept.
#pragma once

#include <map>
#include <optional>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::team {

// The cost of a bond with one soul: `consumeNum` of item `consumeId`.
struct DefineJoinData {
    int joinSoulId = 0;
    int consumeId = 0;
    int consumeNum = 0;
};

class DefineJoinConsume : public config::TableLoader<db_configs::define_join_consume> {
public:
    DefineJoinConsume() : TableLoader(config::ConfigFile::define_join_consume) {}

    // The cost for the soul; none (and nothing kept) when the table has no record.
    std::optional<DefineJoinData> getJoinConsume(int soulId);

private:
    std::map<int, DefineJoinData> mConfigs;
};

}  // namespace features::team
