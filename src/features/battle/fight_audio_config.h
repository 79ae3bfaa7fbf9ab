// The loader of the fight_audio_config table: its fight_audio_config records, read by key when
// first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::battle {

class FightAudioConfig : public config::TableLoader<db_configs::fight_audio_config> {
public:
    FightAudioConfig() : TableLoader(config::ConfigFile::fight_audio_config) {}
};

}  // namespace features::battle
