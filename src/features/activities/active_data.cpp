#include "features/activities/active_data.h"

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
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
    mActives.clear();
    updateList(list);
}

void ActiveData::updateList(const module_core::PBMsgActiveListNotify& list) {
    for (const module_core::PBActiveOpen& open : list.active_list())
        mActives.insert_or_assign(open.active_id(), ActiveCell{open.active_id(), open});
}

}  // namespace features
