/*
 * Joins two tables into one entry per non-player hero. The constructor loads the descriptions, and
 * each hero is read from the store on first request, then cached with its description text copied
 * in. Names and talk lines are interned in two separate groups.
 */
#include "config/npc_hero_config.h"

#include "config/db_configs.pb.h"
#include "config/table_loader.h"
#include "engine/log.h"

namespace config {

const std::shared_ptr<core::HashStringGroup>& NPCHeroConfig::nameGroup() {
    static const auto group = std::make_shared<core::HashStringGroup>();
    return group;
}

const std::shared_ptr<core::HashStringGroup>& NPCHeroConfig::talkGroup() {
    static const auto group = std::make_shared<core::HashStringGroup>();
    return group;
}

NPCHeroConfig::NPCHeroConfig() {
    auto records =
        readWholeTable<db_configs::npc_hero_desc_config>(ConfigFile::npc_hero_desc_config, true);
    // If a description id is repeated, emplace keeps the first text.
    for (const auto& record : *records) mNpcDescConfig.emplace(record->descid(), record->desc());
}

std::shared_ptr<const NPCHeroConfig::NPCHeroConfigData> NPCHeroConfig::getNPCHeroConfigData(
    int32_t npcHeroId) {
    auto it = mConfigs.find(npcHeroId);
    if (it != mConfigs.end()) return it->second;
    auto record = DBProtoManager::Instance().GetConfigItem<db_configs::npc_hero_config>(
        ConfigFile::npc_hero_config, npcHeroId);
    // An unknown id is not cached and is looked up again next time.
    if (!record) return nullptr;
    auto data = std::make_shared<NPCHeroConfigData>();
    data->npcHeroId = record->npcheroid();
    data->name = core::HashString(record->name(), nameGroup());
    data->color = record->color();
    data->isBoss = record->boss() != 0;
    data->resId = record->resid();
    auto desc = mNpcDescConfig.find(record->desc());
    if (desc != mNpcDescConfig.end()) {
        // The text is copied, so the entry does not depend on the description map.
        data->desc = desc->second;
    } else if (record->desc() != 0) {
        engine::Log::warningf("npc_hero_config {}: description {} is not in npc_hero_desc_config",
                              npcHeroId, record->desc());
    }
    data->level = record->level();
    data->orientationId = record->orientationid();
    data->gender = record->sex();
    data->talk = core::HashString(record->herotalk(), talkGroup());
    mConfigs.emplace(npcHeroId, data);
    return data;
}

}  // namespace config
