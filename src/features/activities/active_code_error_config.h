// The loader of the active_code_error_config table: the texts of the gift-code service's
// numeric answers, read by key when first asked and kept once read.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::activities {

class ActiveCodeErrorConfig : public config::TableLoader<db_configs::active_code_error_config> {
public:
    struct ActiveCodeData {
        int code = 0;
        std::string notify;
    };

    ActiveCodeErrorConfig() : TableLoader(config::ConfigFile::active_code_error_config) {}

    // The answer's row, cached under its code; null when the table has none.
    const ActiveCodeData* getErrorNotifyData(int error);
    // Its text, or "" without a row.
    std::string getErrorNotify(int error);

private:
    std::map<int, ActiveCodeData> mConfigs;
};

}  // namespace features::activities
