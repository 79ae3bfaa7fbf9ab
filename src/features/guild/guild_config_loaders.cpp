#include "features/guild/guild_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "features/guild/guild_boss_award_config.h"
#include "features/guild/guild_boss_config.h"
#include "features/guild/guild_config.h"
#include "features/guild/guild_log_config.h"

namespace features {

void registerGuildConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<GuildBossAwardConfig>();
    loaders.provide<GuildBossConfig>();
    loaders.provide<GuildConfig>();
    loaders.provide<GuildLogConfig>();
}

}  // namespace features
