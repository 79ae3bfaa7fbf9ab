// The configuration layer's managers are filed under the configuration layer and are dropped by
// the one reset call.
#include <gtest/gtest.h>

#include <algorithm>

#include "config/db_proto_manager.h"
#include "config/layer_services.h"

namespace {

TEST(ConfigServicesTest, TheRecordStoreIsDroppedByTheOneCallAndFiledUnderConfig) {
    std::shared_ptr<config::DBProtoManager> before = config::DBProtoManager::sharedInstance();
    const auto names = config::services().names();
    EXPECT_NE(std::find(names.begin(), names.end(), "config::DBProtoManager"), names.end());

    engine::resetAllServices();

    EXPECT_FALSE(config::DBProtoManager::isInstance());
    EXPECT_NE(config::DBProtoManager::sharedInstance(), before);
    engine::resetAllServices();
}

}  // namespace
