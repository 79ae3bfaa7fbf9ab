// The loader of the tower_chapter_config table: the tower's chapters by id, read whole when the
// loader is created, in table order.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::challenges {

class TowerChapterConfig : public config::TableLoader<db_configs::tower_chapter_config> {
public:
    using Record = std::shared_ptr<const db_configs::tower_chapter_config>;
    TowerChapterConfig();

    // The chapter; a miss asks the store once and remembers the answer, even none (logged on
    // every call that finds none).
    Record getChapterConfigByChapterId(int32_t chapterId);
    // Every chapter in table order.
    std::vector<Record> getAllChapterConfig() const;

private:
    std::map<int32_t, Record> m_byId;
    std::vector<int32_t> m_order;
};

}  // namespace features::challenges
