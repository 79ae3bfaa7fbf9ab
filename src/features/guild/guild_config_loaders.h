// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features::guild {

// GuildBossAwardConfig, GuildBossConfig, GuildConfig, GuildLogConfig.
void registerGuildConfigLoaders();

}  // namespace features::guild
