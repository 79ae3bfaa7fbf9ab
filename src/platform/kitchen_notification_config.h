// The loader of the kitchen_notification_config table: its kitchen_notification_config records,
// read by key when first asked.
#pragma once

#include <map>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace platform {

class KitchenNotificationConfig
    : public config::TableLoader<db_configs::kitchen_notification_config> {
public:
    KitchenNotificationConfig() : TableLoader(config::ConfigFile::kitchen_notification_config) {}

    // The row of a meal, or none. A type found missing once stays missing.
    std::shared_ptr<const db_configs::kitchen_notification_config> getKitchenConfigByType(
        int type) {
        auto it = mConfigs.find(type);
        if (it != mConfigs.end()) return it->second;
        auto row = getRecord(type);
        mConfigs.emplace(type, row);
        return row;
    }

private:
    std::map<int, std::shared_ptr<const db_configs::kitchen_notification_config>> mConfigs;
};

}  // namespace platform
