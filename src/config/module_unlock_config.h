// Module unlock levels: the player level from which a feature, named by its module key, opens.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "config/base_proto_data.h"
#include "config/db_configs_fwd.h"

namespace config {

class ModuleUnlockConfig : public BaseProtoData {
public:
    // The open level given for a key the table lacks.
    static constexpr int32_t DEFAULT_REQUIRE_LEVEL = 100;

    // The record of the module key; a key the table lacks gets a made record with open level
    // 100, logged the first time only.
    std::shared_ptr<const db_configs::DBModuleUnlock> GetModuleUnlock(std::string_view key);
    int32_t GetModuleUnlockLevel(std::string_view key);

private:
    std::unordered_map<std::string, std::shared_ptr<const db_configs::DBModuleUnlock>> mConfigs;
};

}  // namespace config
