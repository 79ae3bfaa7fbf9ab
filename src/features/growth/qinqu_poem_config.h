// The music score poem text table: title, lines, font size, music and summary by poem id.
#pragma once

#include <memory>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::growth {

class QinquPoemConfig : public config::TableLoader<db_configs::DBQinquPoem> {
public:
    QinquPoemConfig() : TableLoader(config::ConfigFile::qinqu_poem_config) {}

    // The poem text row, or none; found rows are kept.
    std::shared_ptr<const db_configs::DBQinquPoem> GetQinquPoem(int key) { return getRecord(key); }
};

}  // namespace features::growth
