// The official rank table: per rank level the glamour it requires, its three bonuses, its salary
// figure and its title parts, converted on first use and kept.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::growth {

class GovernmentClassConfig : public config::TableLoader<db_configs::government_class_config> {
public:
    struct GovernmentClassConfigData {
        int ClassLevel = 0;
        int Glamourm = 0;  // the record's Glamour
        int Hp = 0;
        int Att = 0;
        int Def = 0;
        int Salary = 0;
        std::string ClassName;
        std::string MaleName;
        std::string FemaleName;
    };

    GovernmentClassConfig() : TableLoader(config::ConfigFile::government_class_config) {}

    // The record of the rank level, or none (not kept). `isDefaultData` changes nothing.
    std::shared_ptr<const GovernmentClassConfigData> getGovernmentConfigData(int level, bool isDefaultData = false);

private:
    std::map<int, std::shared_ptr<const GovernmentClassConfigData>> mConfigs;
};

}  // namespace features::growth
