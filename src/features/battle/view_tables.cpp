/*
 * Looks up battle display records by id, through loaders found or made on demand. Each lookup goes
 * through loader(), which prefers the loader held by ProtoManager and otherwise keeps one in the
 * member passed to it. Buffs, scenes, skips and audios are also cached in maps, while skills,
 * actions and effect fixes ask their loader each time. clear() drops the caches and the own
 * loaders together.
 */
#include "features/battle/view_tables.h"

#include "config/db_configs.pb.h"

#include "features/battle/action_config.h"
#include "features/battle/battle_scene_config.h"
#include "features/battle/buff_config.h"
#include "features/battle/fight_audio_config.h"
#include "features/battle/fight_skip_config.h"
#include "features/battle/skill_config.h"
#include "assets/effect_fix_config.h"
#include "config/proto_manager.h"
#include "engine/log.h"

namespace features::battle {

namespace {

// The loader the configuration load registered, else one of our own.
template <typename Loader>
Loader& loader(std::shared_ptr<void>& own) {
    // Asked on every call, so a shared loader that turns up later takes over from one of our own.
    if (auto shared = config::ProtoManager::Instance().getProto<Loader>()) return *shared;
    if (!own) own = std::make_shared<Loader>();
    // The cast from void is unchecked: each member must be used with one Loader type only.
    return *std::static_pointer_cast<Loader>(own);
}

}  // namespace

std::shared_ptr<const db_configs::skill_config> BattleViewTables::getSkill(int32_t skillId) {
    return loader<SkillConfig>(m_skillLoader).getRecord(skillId);
}

std::string BattleViewTables::getSkillSprite(int32_t skillId) {
    auto skill = getSkill(skillId);
    return skill ? "textures/skill_name/" + skill->skillsprite() : std::string();
}

std::string BattleViewTables::getActionScript(int32_t actionId) {
    // -1 returns at once without a lookup. An id of 0 is looked up but may be missing silently;
    // other missing ids are logged.
    if (actionId == -1) return {};
    auto record = loader<ActionConfig>(m_actionLoader).getRecord(actionId);
    if (!record) {
        if (actionId != 0) engine::Log::warning("ActionConfig: no action " + std::to_string(actionId));
        return {};
    }
    return record->actionscript();
}

std::shared_ptr<const db_configs::buff_config> BattleViewTables::getBuff(int32_t buffId) {
    auto it = m_buffs.find(buffId);
    if (it != m_buffs.end()) return it->second;
    auto record = loader<BuffConfig>(m_buffLoader).getRecord(buffId);
    // A miss is not stored, so the same id is asked of the loader again next time.
    if (!record) return nullptr;
    // Filed under the record's own id, not the argument; the cache serves later calls with that
    // id.
    m_buffs[record->bufftplid()] = record;
    return record;
}

std::shared_ptr<const db_configs::effect_fix_config> BattleViewTables::getEffectFix(
    int32_t effectId) {
    return loader<assets::EffectFixConfig>(m_effectFixLoader).getEffectFixConfig(effectId);
}

const BattleSceneConfigData* BattleViewTables::getBattleSceneData(int32_t mapId) {
    auto it = m_scenes.find(mapId);
    if (it != m_scenes.end()) return &it->second;
    auto record = loader<BattleSceneConfig>(m_sceneLoader).getRecord(mapId);
    if (!record) return nullptr;
    BattleSceneConfigData data{static_cast<BattleMapIdType>(record->battlemapid()),
                               record->background()};
    auto& slot = m_scenes[static_cast<int32_t>(data.mapType)];
    slot = std::move(data);
    // Points into m_scenes, so the caller must not keep it past clear().
    return &slot;
}

std::shared_ptr<const db_configs::fight_skip_config> BattleViewTables::getFightSkipConfig(
    int32_t type) {
    auto it = m_skips.find(type);
    if (it != m_skips.end()) return it->second;
    // Unlike getBuff, this stores a miss too: a type without a record stays null until clear(),
    // even if the loader could give one later.
    return m_skips[type] = loader<FightSkipConfig>(m_skipLoader).getRecord(type);
}

std::shared_ptr<const db_configs::fight_audio_config> BattleViewTables::getFightAudioConfig(
    int32_t type) {
    auto it = m_audios.find(type);
    if (it != m_audios.end()) return it->second;
    // Misses are kept here as well, until clear().
    return m_audios[type] = loader<FightAudioConfig>(m_audioLoader).getRecord(type);
}

// Touches only what this object holds; loaders shared through ProtoManager stay. Records already
// handed out live on through their shared pointers.
void BattleViewTables::clear() {
    m_buffs.clear();
    m_scenes.clear();
    m_skips.clear();
    m_audios.clear();
    m_skillLoader.reset();
    m_actionLoader.reset();
    m_buffLoader.reset();
    m_sceneLoader.reset();
    m_skipLoader.reset();
    m_audioLoader.reset();
    m_effectFixLoader.reset();
}

// Levels 2 to 5 have their own names; 0, 1, negative values and 6 upwards all give "White". The
// result is a literal, so it never needs freeing.
const char* colorString(int32_t colorLevel) {
    switch (colorLevel) {
        case 2:
            return "Green";
        case 3:
            return "Blue";
        case 4:
            return "Purple";
        case 5:
            return "Gold";
        default:
            return "White";
    }
}

}  // namespace features::battle
