// The loader of the audio_config table: its DBAudio records, read by key when first asked.
#pragma once

#include "config/db_configs.pb.h"
#include "config/table_loader.h"

namespace assets {

class AudioConfig : public config::TableLoader<db_configs::DBAudio> {
public:
    AudioConfig() : TableLoader(config::ConfigFile::audio_config) {}
};

}  // namespace assets
