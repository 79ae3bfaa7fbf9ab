/*
 * Hands six table-loader types to the shared ConfigLoaders instance; they go in as template
 * arguments, so this function holds no loader object itself.
 */
#include "features/battle/view_config_loaders.h"

#include "config/db_configs.pb.h"

#include "features/battle/action_config.h"
#include "features/battle/battle_scene_config.h"
#include "features/battle/buff_config.h"
#include "features/battle/fight_audio_config.h"
#include "features/battle/fight_skip_config.h"
#include "features/battle/skill_config.h"
#include "config/config_loaders.h"

namespace features::battle {

void registerViewConfigLoaders() {
    // Bound by reference, so the calls below act on the shared instance.
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<ActionConfig>();
    loaders.provide<SkillConfig>();
    loaders.provide<BuffConfig>();
    loaders.provide<BattleSceneConfig>();
    loaders.provide<FightSkipConfig>();
    loaders.provide<FightAudioConfig>();
}

}  // namespace features::battle
