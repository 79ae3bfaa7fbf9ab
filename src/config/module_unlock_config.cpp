#include "config/module_unlock_config.h"

#include "config/db_configs.pb.h"

#include "config/db_proto_manager.h"
#include "engine/log.h"

namespace config {

std::shared_ptr<const db_configs::DBModuleUnlock> ModuleUnlockConfig::GetModuleUnlock(
    std::string_view key) {
    std::string text(key);
    auto it = mConfigs.find(text);
    if (it != mConfigs.end()) return it->second;
    std::shared_ptr<const db_configs::DBModuleUnlock> record =
        DBProtoManager::Instance().GetConfigItem<db_configs::DBModuleUnlock>(
            ConfigFile::module_unlock_config, key);
    if (!record) {
        // This branch runs once per absent key, because the made record is cached below and
        // answers later requests.
        engine::Log::error("module_unlock_config can not find the key : " + text);
        auto made = std::make_shared<db_configs::DBModuleUnlock>();
        made->set_modulekey(text);
        made->set_openlevel(DEFAULT_REQUIRE_LEVEL);
        record = std::move(made);
    }
    // Both locals are moved from here, so the result is read back from the map.
    return mConfigs.emplace(std::move(text), std::move(record)).first->second;
}

int32_t ModuleUnlockConfig::GetModuleUnlockLevel(std::string_view key) {
    return GetModuleUnlock(key)->openlevel();
}

}  // namespace config
