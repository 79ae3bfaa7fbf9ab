// The loader of the music scores, read whole when created, and of the gems the scores ask for,
// read by gem id when first asked.
#pragma once

#include <cstdint>
#include <memory>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class QinquConfig : public config::TableLoader<db_configs::DBQinqu> {
public:
    QinquConfig()
        : TableLoader(config::ConfigFile::qinqu_config, config::TableRead::WholeAtCreation) {}

    // The gem record of the id, or none.
    std::shared_ptr<const db_configs::DBGemItem> getGemRecord(int32_t gemId) {
        return m_gems.getRecord(gemId);
    }

private:
    config::TableLoader<db_configs::DBGemItem> m_gems{config::ConfigFile::gem_config};
};

}  // namespace features
