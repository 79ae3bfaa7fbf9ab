/*
 * Indexes the chapter and stage tables by id as the loaders are created, so later lookups are
 * answered from memory. Chapters sit in a map beside a list of ids that keeps table order, and
 * stages are grouped under their chapter. A lookup that finds nothing logs an error and gives
 * null, which leaves the check to the caller.
 */
#include <string>

#include "config/db_configs.pb.h"
#include "engine/log.h"
#include "features/challenges/tower_chapter_config.h"
#include "features/challenges/tower_stage_config.h"

namespace features::challenges {

TowerChapterConfig::TowerChapterConfig()
    : TableLoader(config::ConfigFile::tower_chapter_config, config::TableRead::WholeAtCreation) {
    for (const Record& record : getAllRecords()) {
        // A repeated id keeps its first place in m_order while the later record replaces the
        // earlier one in the map, so the list holds no id twice.
        if (!m_byId.count(record->towerchapterid())) m_order.push_back(record->towerchapterid());
        m_byId[record->towerchapterid()] = record;
    }
}

TowerChapterConfig::Record TowerChapterConfig::getChapterConfigByChapterId(int32_t chapterId) {
    auto it = m_byId.find(chapterId);
    if (it == m_byId.end()) {
        it = m_byId.emplace(chapterId, getRecord(chapterId)).first;
        // Only a found record joins m_order, so a null remembered for a miss stays out of
        // getAllChapterConfig, whose at() relies on each listed id being in the map.
        if (it->second) m_order.push_back(chapterId);
    }
    if (!it->second)
        engine::Log::error("Chapter config is null chapterId : " + std::to_string(chapterId));
    return it->second;
}

std::vector<TowerChapterConfig::Record> TowerChapterConfig::getAllChapterConfig() const {
    std::vector<Record> out;
    for (int32_t id : m_order) out.push_back(m_byId.at(id));
    return out;
}

TowerStageConfig::TowerStageConfig()
    : TableLoader(config::ConfigFile::tower_stage_config, config::TableRead::WholeAtCreation) {
    for (const Record& record : getAllRecords())
        m_byChapter[record->towerchapterid()].push_back(record);
}

const std::vector<TowerStageConfig::Record>* TowerStageConfig::getStagesConfigByChaterId(
    int32_t chapterId) const {
    auto it = m_byChapter.find(chapterId);
    if (it != m_byChapter.end()) return &it->second;
    engine::Log::error("Stages config is null chapterId : " + std::to_string(chapterId));
    return nullptr;
}

TowerStageConfig::Record TowerStageConfig::getStageConfig(int32_t stageId) const {
    Record found;
    // The search does not stop at a match, so with a repeated stage id the last one met is
    // returned, while the two-argument form returns the first within its chapter.
    for (const auto& [chapter, stages] : m_byChapter)
        for (const Record& stage : stages)
            if (stage->towerstageid() == stageId) found = stage;
    if (!found) engine::Log::error("Stage config is null stageId : " + std::to_string(stageId));
    return found;
}

TowerStageConfig::Record TowerStageConfig::getStageConfig(int32_t chapterId,
                                                          int32_t stageId) const {
    auto it = m_byChapter.find(chapterId);
    if (it != m_byChapter.end())
        for (const Record& stage : it->second)
            if (stage->towerstageid() == stageId) return stage;
    engine::Log::error("Stage config is null chapterId : " + std::to_string(chapterId) +
                       " stageId : " + std::to_string(stageId));
    return nullptr;
}

}  // namespace features::challenges
