#include "config/game_config.h"

#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "engine/log.h"

namespace config {

std::string GameConfig::getGameValue(std::string_view name) {
    auto it = mConfigs.find(std::string(name));
    if (it != mConfigs.end()) return it->second;
    auto record = DBProtoManager::Instance().GetConfigItem<db_configs::game_config>(
        ConfigFile::game_config, name);
    if (!record) return {};
    // Cached under the record's own name, which the data keeps equal to its index key.
    if (record->name() != name) {
        engine::Log::warningf("game_config record under key '{}' is named '{}'", name,
                              record->name());
    }
    std::string value = std::to_string(record->value());
    mConfigs.emplace(record->name(), value);
    return value;
}

}  // namespace config
