/*
 * Builds non-player teams from store records and caches them by id. The six hero fields of a
 * record become one list, and names are interned in a group that all instances share.
 */
#include "config/npc_config.h"

#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "engine/log.h"

namespace config {

const std::shared_ptr<core::HashStringGroup>& NPCConfig::nameGroup() {
    static const auto group = std::make_shared<core::HashStringGroup>();
    return group;
}

std::shared_ptr<const NPCConfig::NPCConfigData> NPCConfig::getNPCConfigData(int32_t npcId) {
    if (const auto* cached = mConfigs.find(npcId)) return *cached;
    auto record = DBProtoManager::Instance().GetConfigItem<db_configs::npc_config>(
        ConfigFile::npc_config, npcId);
    if (!record) {
        // Another team in its place would show the wrong opponent; callers handle none.
        engine::Log::errorf("can not find this npcId : {}, please check up npc_config.txt!!",
                            npcId);
        // The failure is not cached, so each request for a missing id searches and logs again.
        return nullptr;
    }
    auto data = std::make_shared<NPCConfigData>();
    data->npcId = record->npcid();
    data->name = core::HashString(record->name(), nameGroup());
    for (int32_t id : {record->leader(), record->npchero1(), record->npchero2(), record->npchero3(),
                       record->npchero4(), record->npchero5()}) {
        // Leader 7 with heroes 0, 12, 0, 0, 5 gives {7, 12, 5}, so an index here is not a place
        // number. Without a positive leader id the list starts with another hero.
        if (id > 0) data->npcHeroIds.push_back(id);
    }
    data->leader = record->leader();
    data->bigBoss = record->bigboss();
    return mConfigs.insert(npcId, std::move(data));
}

}  // namespace config
