// The music score table, read whole when created (in table order and by poem id), and the gems
// the scores ask for, read by gem id when first asked.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::growth {

class QinquConfig : public config::TableLoader<db_configs::DBQinqu> {
public:
    QinquConfig();

    const std::vector<std::shared_ptr<const db_configs::DBQinqu>>& GetAllQinqu() const { return mList; }
    // The row, or none with the log line "Cannot find the qinqu : <id>".
    std::shared_ptr<const db_configs::DBQinqu> GetQinquItem(int qinquId) const;

    // The gem record of the id, or none.
    std::shared_ptr<const db_configs::DBGemItem> getGemRecord(int32_t gemId) {
        return m_gems.getRecord(gemId);
    }

private:
    std::vector<std::shared_ptr<const db_configs::DBQinqu>> mList;
    std::map<int, std::shared_ptr<const db_configs::DBQinqu>> mDict;
    config::TableLoader<db_configs::DBGemItem> m_gems{config::ConfigFile::gem_config};
};

}  // namespace features::growth
