// The loader of the story-review items, by item id, read on first use. The story-review screen
// makes one afresh whenever it needs it; it is not one of the registered loaders.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::guide {

class StoryItemConfig : public config::TableLoader<db_configs::story_review_item_config> {
public:
    StoryItemConfig() : TableLoader(config::ConfigFile::story_review_item_config) {}
};

}  // namespace features::guide
