// The loader of the audio table: audio ids to a clip path and a kind (1 music, 2 voice line,
// 3 one-shot sound). Rows found are kept; a missing id is asked again, and warned about, on
// every call.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

#include <string>

namespace assets {

class AudioConfig : public config::TableLoader<db_configs::DBAudio> {
public:
    AudioConfig() : TableLoader(config::ConfigFile::audio_config) {}

    // The row of the id, or none with the warning "Can not find the audio by id : <id>".
    std::shared_ptr<const db_configs::DBAudio> GetAudioData(int32_t audioId);
    // The row's SoundPath, or the empty string.
    std::string GetAudioPath(int32_t audioId);
};

}  // namespace assets
