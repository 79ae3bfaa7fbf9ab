// The loader of the voice-line table: voice-line records by id, read on first use and kept, or
// the whole table.
#pragma once

#include <cstdint>
#include <memory>

#include "config/db_configs.pb.h"
#include "config/table_loader.h"

namespace assets {

class DubConfig : public config::TableLoader<db_configs::DBDub> {
public:
    DubConfig() : TableLoader(config::ConfigFile::dub_config) {}

    // The voice line of the id, or none.
    std::shared_ptr<const db_configs::DBDub> GetDubItem(int32_t dubId) { return getRecord(dubId); }
};

}  // namespace assets
