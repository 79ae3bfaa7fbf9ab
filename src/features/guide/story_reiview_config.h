// The loader of the story_review_config table: its story_review_config records, read whole when the
// loader is created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::guide {

class StoryReiviewConfig : public config::TableLoader<db_configs::story_review_config> {
public:
    StoryReiviewConfig()
        : TableLoader(config::ConfigFile::story_review_config, config::TableRead::WholeAtCreation) {
    }
};

}  // namespace features::guide
