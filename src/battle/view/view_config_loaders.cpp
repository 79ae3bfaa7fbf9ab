/*
 * Hands the battle view's six loader factories to the shared ConfigLoaders; no loader is
 * constructed here, because a factory runs only when createAll reaches its name, so the order of
 * these calls does not affect the load.
 */
#include "battle/view/view_config_loaders.h"

#include "config/db_configs.pb.h"

#include "battle/view/action_config.h"
#include "battle/view/battle_scene_config.h"
#include "battle/view/buff_config.h"
#include "battle/view/fight_audio_config.h"
#include "battle/view/fight_skip_config.h"
#include "battle/view/skill_config.h"
#include "config/config_loaders.h"

namespace battle {

void registerViewConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<ActionConfig>();
    loaders.provide<SkillConfig>();
    loaders.provide<BuffConfig>();
    loaders.provide<BattleSceneConfig>();
    loaders.provide<FightSkipConfig>();
    loaders.provide<FightAudioConfig>();
}

}  // namespace battle
