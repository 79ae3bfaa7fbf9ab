// Lookups of the battle's visual and rule tables: skills, action scripts, buffs, battle scenes,
// skip rules and battle music, with the caching rule each needs.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "config/db_configs_fwd.h"

namespace features::battle {

// Map ids of battle records (the battle scene is chosen by them).
enum class BattleMapIdType : int32_t {
    None = 0,
    ArenaBattle = 1,
    PlunderBattle = 2,
    QuillHallBattle = 10,
    HuangGongBattle = 11,
    SuiYuXuanBattle = 12,
    YiKunGongBattle = 13,
    ZhuLinBattle = 14,
    YuHuaYuanBattle = 15,
    HuangGongBattle2 = 16,
    QuillHallBattle02 = 17,
};

struct BattleSceneConfigData {
    BattleMapIdType mapType = BattleMapIdType::None;
    std::string background;
};

// The lookups read the configuration store through the module's loaders; found records are
// kept and a miss is asked again next time, except for the skip and music rows, whose misses
// are remembered too.
class BattleViewTables {
public:
    std::shared_ptr<const db_configs::skill_config> getSkill(int32_t skillId);
    // "textures/skill_name/" followed by the skill's sprite name; empty without a record.
    std::string getSkillSprite(int32_t skillId);
    // The script text of an action; empty when missing. An id of -1 (no script) is never read
    // and logs nothing; neither does id 0; any other missing id is logged.
    std::string getActionScript(int32_t actionId);
    // Kept under the record's own BuffTplId.
    std::shared_ptr<const db_configs::buff_config> getBuff(int32_t buffId);
    // The size and offset fix of an effect shown on a boss card; null without a record.
    std::shared_ptr<const db_configs::effect_fix_config> getEffectFix(int32_t effectId);
    const BattleSceneConfigData* getBattleSceneData(int32_t mapId);
    std::shared_ptr<const db_configs::fight_skip_config> getFightSkipConfig(int32_t type);
    std::shared_ptr<const db_configs::fight_audio_config> getFightAudioConfig(int32_t type);

    void clear();

private:
    std::map<int32_t, std::shared_ptr<const db_configs::buff_config>> m_buffs;
    std::map<int32_t, BattleSceneConfigData> m_scenes;
    std::map<int32_t, std::shared_ptr<const db_configs::fight_skip_config>> m_skips;
    std::map<int32_t, std::shared_ptr<const db_configs::fight_audio_config>> m_audios;
    std::shared_ptr<void> m_skillLoader, m_actionLoader, m_buffLoader, m_sceneLoader,
        m_skipLoader, m_audioLoader, m_effectFixLoader;
};

// The card colour names by colour level: 1 White, 2 Green, 3 Blue, 4 Purple, 5 Gold, 6 White;
// any other level is White.
const char* colorString(int32_t colorLevel);

}  // namespace features::battle
