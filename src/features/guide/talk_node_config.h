// The loader of the talk_node_config table: its DBTalkNode records, read by key when first asked.
#pragma once

#include <memory>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::guide {

class TalkNodeConfig : public config::TableLoader<db_configs::DBTalkNode> {
public:
    TalkNodeConfig() : TableLoader(config::ConfigFile::talk_node_config) {}
    // The records of the node ids in their order; ids without a record are left out.
    std::vector<std::shared_ptr<const db_configs::DBTalkNode>> GetTalkNodes(const std::vector<int>& nodes) {
        std::vector<std::shared_ptr<const db_configs::DBTalkNode>> out;
        for (int id : nodes)
            if (auto node = getRecord(id)) out.push_back(std::move(node));
        return out;
    }
};

}  // namespace features::guide
