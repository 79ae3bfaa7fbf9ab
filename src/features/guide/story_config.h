// The loader of the talk_config table: its talk_config records, read whole when the loader is
// created, as talks in table order and by story trigger type.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::guide {

class StoryConfig : public config::TableLoader<db_configs::talk_config> {
public:
    struct StoryData {
        int talkId = 0;
        int triggerType = 0;
        int triggerValue = 0;
        std::vector<int> nodes;  // the talk-node ids in playing order
        std::string music;
    };
    using List = std::vector<std::shared_ptr<const StoryData>>;

    StoryConfig();
    std::shared_ptr<const StoryData> GetTalkById(int id) const;
    // The talks of the type in table order; null when the type has none.
    const List* GetStoryListByTrigger(int triggerType) const;
    const List& getAllStoryData() const { return mList; }

private:
    List mList;
    std::map<int, List> m_dict;
};

}  // namespace features::guide
