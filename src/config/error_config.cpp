/*
 * Turns an error code into its texts and alert type, reading the store on a cache miss. The
 * record's fields are copied into an entry that callers share and cannot modify.
 */
#include "config/error_config.h"

#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "engine/log.h"

namespace config {

std::shared_ptr<const ErrorConfig::ErrorConfigData> ErrorConfig::getErrorConfigData(
    int32_t errorCode) {
    auto it = mConfigs.find(errorCode);
    if (it != mConfigs.end()) return it->second;
    auto record = DBProtoManager::Instance().GetConfigItem<db_configs::error_config>(
        ConfigFile::error_config, errorCode);
    // Nothing is cached for an unknown code; callers must handle null.
    if (!record) return nullptr;
    if (record->errorcode() != errorCode) {
        engine::Log::warningf("error_config record under key {} holds ErrorCode {}", errorCode,
                              record->errorcode());
    }
    auto data = std::make_shared<ErrorConfigData>();
    data->errorCode = record->errorcode();
    // The cast does no range check: -6 becomes InsufficientGold, and a number without an
    // enumerator is kept as it is.
    data->alertType = static_cast<ErrorAlertType>(record->alerttype());
    data->title = record->title();
    data->content = record->content();
    mConfigs.emplace(data->errorCode, data);
    return data;
}

}  // namespace config
