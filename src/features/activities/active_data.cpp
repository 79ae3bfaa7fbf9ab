#include "features/activities/active_data.h"

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/activities/active_battle_list_config.h"

namespace features {

int ActiveData::ActiveCell::getRedPoint() const {
    return ActiveOpenData.open() != 0 ? ActiveOpenData.red_point() : 0;
}

const ActiveData::ActiveCell* ActiveData::getActive(int activeId) const {
    auto it = mActives.find(activeId);
    return it == mActives.end() ? nullptr : &it->second;
}

int ActiveData::getActiveRedPoint(int activeId) const {
    const ActiveCell* cell = getActive(activeId);
    return cell ? cell->getRedPoint() : 0;
}

std::vector<const ActiveData::ActiveCell*> ActiveData::getAllActiveBattle() const {
    std::vector<const ActiveCell*> cells;
    auto table = config::ProtoManager::Instance().getProto<ActiveBattleListConfig>();
    if (!table) return cells;
    for (const auto& record : table->getAllRecords()) {
        const int id = record->activebattlelistid();
        if (id == ACTIVE_LUCKY_CAT) continue;
        if (const ActiveCell* cell = getActive(id)) cells.push_back(cell);
    }
    return cells;
}

void ActiveData::setLoginList(const module_core::PBMsgActiveListNotify& list) {
    // The level-award cell comes from the task cache, not from the server's list: it stays.
    std::erase_if(mActives, [](const auto& entry) { return entry.first != ACTIVE_LEVEL_AWARD; });
    updateList(list);
}

void ActiveData::updateList(const module_core::PBMsgActiveListNotify& list) {
    // A later record replaces only the cell's server record.
    for (const module_core::PBActiveOpen& open : list.active_list()) {
        ActiveCell& cell = mActives[open.active_id()];
        cell.ActiveId = open.active_id();
        cell.ActiveOpenData = open;
    }
}

void ActiveData::InitLevelTaskActive(const LevelTasks& levelAwards) {
    ActiveCell cell;
    cell.ActiveId = ACTIVE_LEVEL_AWARD;
    cell.ActiveOpenData.set_active_id(ACTIVE_LEVEL_AWARD);
    cell.ActiveOpenData.set_open(1);
    cell.ActiveOpenData.set_red_point(getLevelTaskRed(&levelAwards));
    cell.levelTasks = levelAwards;
    mActives.insert_or_assign(ACTIVE_LEVEL_AWARD, std::move(cell));
}

void ActiveData::setLevelTaskInfo(const LevelTasks& levelAwards) {
    auto it = mActives.find(ACTIVE_LEVEL_AWARD);
    if (it == mActives.end()) return;
    it->second.ActiveOpenData.set_red_point(getLevelTaskRed(&levelAwards));
    it->second.levelTasks = levelAwards;
}

void ActiveData::clearLevelTaskInfo() {
    mActives.erase(ACTIVE_LEVEL_AWARD);
}

const ActiveData::LevelTasks* ActiveData::getLevelTaskInfo() const {
    const ActiveCell* cell = getActive(ACTIVE_LEVEL_AWARD);
    return cell ? &cell->levelTasks : nullptr;
}

int ActiveData::getLevelTaskRed(const LevelTasks* levelAwards) {
    if (!levelAwards) return 0;
    int red = 0;
    for (const module_task::PBTaskInfo& task : *levelAwards)
        if (task.task_statu() == module_task::TASK_COMPLATE) ++red;
    return red;
}

void ActiveData::levelRefresh() {
    auto bundle = core::Bundle::create();
    bundle->setValue("RefreshIds", std::vector<int>{ACTIVE_LEVEL_AWARD});
    core::MsgManager::Instance().SendMsg(core::MsgID::ACTIVE_DATA_REFRESH, bundle);
}

}  // namespace features
