// The loader of the define_join_consume table: its define_join_consume records, read by key when
// first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class DefineJoinConsume : public config::TableLoader<db_configs::define_join_consume> {
public:
    DefineJoinConsume() : TableLoader(config::ConfigFile::define_join_consume) {}
};

}  // namespace features
