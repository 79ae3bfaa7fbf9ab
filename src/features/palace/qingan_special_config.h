// The loader of the qingan_special_config table: its qingan_special_config records, read whole when
// the loader is created, and the special greeting gifts by item and by recipient.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::palace {

class QinganSpecialConfig : public config::TableLoader<db_configs::qingan_special_config> {
public:
    // A special gift and the recipient who hopes for it; the field names are the greeting screen's.
    struct QinganSpecialData {
        int itemId = 0;
        int targetId = 0;
    };

    QinganSpecialConfig()
        : TableLoader(config::ConfigFile::qingan_special_config,
                      config::TableRead::WholeAtCreation) {}

    // The record of a gift item, or none.
    std::optional<QinganSpecialData> getGiftData(int itemId);
    // Every record whose recipient is `targeId`, in item order; possibly empty.
    std::vector<QinganSpecialData> getGiftDatasById(int targeId);

private:
    const std::map<int, QinganSpecialData>& configs();
    std::map<int, QinganSpecialData> mConfigs;
    bool m_built = false;
};

}  // namespace features::palace
