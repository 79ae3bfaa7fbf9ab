/*
 * Answers a lookup by type and id from a cache in front of the configuration store. The first
 * request for a pair copies the record's fields into a new entry. Later requests share that entry.
 */
#include "config/drop_info_config.h"

#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"

namespace config {

std::string DropInfoConfig::cacheKey(int32_t type, int32_t id) {
    // The separator keeps pairs apart: 1 and 23 give "1 + 23", while 12 and 3 give "12 + 3".
    return std::to_string(type) + " + " + std::to_string(id);
}

std::shared_ptr<const DropInfoConfig::DropInfoData> DropInfoConfig::getDropInfoData(int32_t type,
                                                                                    int32_t id) {
    std::string key = cacheKey(type, id);
    auto it = mDicDrops.find(key);
    if (it != mDicDrops.end()) return it->second;
    auto record = DBProtoManager::Instance().GetConfigItem<db_configs::drop_infos_config>(
        ConfigFile::drop_infos_config, type, id);
    // A miss is not cached, so the next request asks the store again.
    if (!record) return nullptr;
    auto data = std::make_shared<DropInfoData>();
    data->mType = record->type();
    data->mParmId = record->parmid();
    data->mPath = record->icon();
    data->mBattleName = record->battlename();
    data->mDes = record->desname();
    data->expParm = record->expparm();
    mDicDrops.emplace(std::move(key), data);
    return data;
}

}  // namespace config
