// The loader of the guide_action_config table: its DBGuideAction records, read by key when first
// asked. Each guide unit gets fresh copies of its steps, so that it may move a step's position or
// rewrite its button key at run time without touching the table.
#pragma once

#include <string>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::guide {

class GuideActionConfig : public config::TableLoader<db_configs::DBGuideAction> {
public:
    struct ActionData {
        int GuideId = 0;  // the step's id
        int GuideActionType = 0;
        int Complete = 0;
        int PositionType = 0;
        float PositionX = 0, PositionY = 0;
        float SizeX = 0, SizeY = 0;
        int TalkNodeId = 0;
        float Delay = 0;     // ms
        float StayTime = 0;  // ms
        std::string buttonkey;
        int LinkId = 0;
    };

    GuideActionConfig();

    // Fresh copies of the steps with these ids, in the same order; ids without a row are skipped.
    std::vector<ActionData> GetActionsList(const std::vector<int>& ids);
};

}  // namespace features::guide
