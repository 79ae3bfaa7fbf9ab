// The loader of the voice-over table: voice-over rows by id, read on first use and kept, or
// the whole table.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace assets {

class DubConfig : public config::TableLoader<db_configs::DBDub> {
public:
    DubConfig() : TableLoader(config::ConfigFile::dub_config) {}

    // The voice line of the id, or none (silently).
    std::shared_ptr<const db_configs::DBDub> GetDubItem(int32_t dubId);
    // Every row of the table; the first row of an id is the one GetDubItem answers afterwards.
    const std::vector<std::shared_ptr<const db_configs::DBDub>>& GetDubItems();

private:
    std::map<int32_t, std::shared_ptr<const db_configs::DBDub>> mDict;  // the name the tables use
    std::vector<std::shared_ptr<const db_configs::DBDub>> m_List;       // the name the tables use
};

}  // namespace assets
