// The loader of the kitchen_notification_config table: its kitchen_notification_config records,
// read by key when first asked.
#pragma once

#include "config/db_configs.pb.h"
#include "config/table_loader.h"

namespace platform {

class KitchenNotificationConfig
    : public config::TableLoader<db_configs::kitchen_notification_config> {
public:
    KitchenNotificationConfig() : TableLoader(config::ConfigFile::kitchen_notification_config) {}
};

}  // namespace platform
