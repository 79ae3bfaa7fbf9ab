// The loader of the tower_stage_config table: each chapter's stages in table order, read whole
// when the loader is created.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::challenges {

class TowerStageConfig : public config::TableLoader<db_configs::tower_stage_config> {
public:
    using Record = std::shared_ptr<const db_configs::tower_stage_config>;
    TowerStageConfig();

    // The chapter's stages in table order, or null (logged).
    const std::vector<Record>* getStagesConfigByChaterId(int32_t chapterId) const;
    // The stage in any chapter; when several rows carry the id the last one found wins.
    Record getStageConfig(int32_t stageId) const;
    // The stage within the chapter only: the first match.
    Record getStageConfig(int32_t chapterId, int32_t stageId) const;

private:
    std::map<int32_t, std::vector<Record>> m_byChapter;
};

}  // namespace features::challenges
