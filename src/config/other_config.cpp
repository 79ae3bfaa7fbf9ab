/*
 * Serves "other" items by id from a cache filled from the store on demand. An entry holds this
 * table's fields itself and inherits the item name and colour lookup from ItemDataBase.
 */
#include "config/other_config.h"

#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "engine/log.h"

namespace config {

std::shared_ptr<const OtherConfig::OtherConfigData> OtherConfig::getOtherData(int32_t otherId) {
    auto it = mConfigs.find(otherId);
    if (it != mConfigs.end()) return it->second;
    auto record = DBProtoManager::Instance().GetConfigItem<db_configs::other_config>(
        ConfigFile::other_config, otherId);
    if (!record) return nullptr;
    if (record->otherid() != otherId) {
        engine::Log::warningf("other_config record under key {} holds OtherId {}", otherId,
                              record->otherid());
    }
    // The id also goes to the base class, which reads the item table only when a name or colour is
    // first asked for.
    auto data = std::make_shared<OtherConfigData>(record->otherid());
    // The cast accepts numbers without an enumerator: 24 becomes Formula, while 25 stays a bare
    // 25.
    data->otherType = static_cast<OtherType>(record->othertype());
    data->sellCoin = record->sellcoin();
    data->related = record->related();
    mConfigs.emplace(data->otherId, data);
    return data;
}

}  // namespace config
