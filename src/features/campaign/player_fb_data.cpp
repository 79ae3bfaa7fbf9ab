/*
 * Indexes server records by id and searches them for unclaimed awards. A battle's stage comes from
 * the battle table, not from the record, and a battle is stored only if that stage already has a
 * battle map. Bulk loading therefore stores the stage, opens its map and then adds the battles.
 * Award and box updates edit the stored stage records, which the award search reads later. The
 * drop notice is held apart until level, battle type and guide state allow its popup.
 */
#include "features/campaign/player_fb_data.h"

#include "app/app_state.h"
#include "app/battle_hand_over.h"
#include "app/player_data.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/campaign/battle_config.h"
#include "features/campaign/campaign_services.h"
#include "features/campaign/stage_box_config.h"
#include "features/campaign/stage_config.h"
#include "protocol/module_battle.pb.h"
#include "ui/framework/panel_manager.h"

#include "config/db_configs.pb.h"

namespace features::campaign {

namespace {

std::shared_ptr<BattleConfig> battles() {
    return config::ProtoManager::Instance().getProto<BattleConfig>();
}
std::shared_ptr<StageConfig> stagesTable() {
    return config::ProtoManager::Instance().getProto<StageConfig>();
}

}  // namespace

void PlayerFbData::Clear() {
    stages.clear();
    stageBattles.clear();
}

void PlayerFbData::setStages(const StageInfoPtr& info) {
    if (!info) return;
    stages.set(info->id(), info);
}

void PlayerFbData::setStages(const std::vector<StageInfoPtr>& list) {
    for (const auto& info : list) setStages(info);
}

void PlayerFbData::setStageBattleInfo(const std::vector<StageBattleInfoPtr>& list) {
    for (const auto& element : list) {
        if (!element) continue;
        // The aliasing pointer addresses the nested stage but shares ownership of the whole
        // message, so the cached part stays valid after the list is gone. The battle pointers
        // below work the same way.
        StageInfoPtr stage(element, element->mutable_stage_info());
        setStages(stage);
        std::vector<BattleInfoPtr> battleList;
        for (auto& battle : *element->mutable_battle_info())
            battleList.push_back(BattleInfoPtr(element, &battle));
        setBattles(battleList, stage->id());
    }
}

void PlayerFbData::setBattles(const std::vector<BattleInfoPtr>& list, int32_t stageId) {
    // Opens the stage's map first, because the single-record overload drops battles whose stage
    // has none. An empty list still leaves an empty map, which getStageBattleInfo() accepts.
    stageBattles.getOrAdd(stageId);
    setBattles(list);
}

void PlayerFbData::setBattles(const std::vector<BattleInfoPtr>& list) {
    for (const auto& info : list) setBattles(info);
}

void PlayerFbData::setBattles(const BattleInfoPtr& info) {
    if (!info) return;
    auto table = battles();
    auto row = table ? table->getBattleConfigData(info->id()) : nullptr;
    if (!row) return;
    // The table row picks the map, so a battle lands under its configured stage even when the
    // caller named another stageId.
    BattleMap* map = stageBattles.find(row->stageId);
    if (!map) return;
    map->set(info->id(), info);
}

StageInfoPtr PlayerFbData::getStageInfoByStageId(int32_t id) const {
    const StageInfoPtr* found = stages.find(id);
    return found ? *found : nullptr;
}

StageBattleInfoPtr PlayerFbData::getStageBattleInfo(int32_t stageId) const {
    const BattleMap* map = stageBattles.find(stageId);
    StageInfoPtr stage = getStageInfoByStageId(stageId);
    if (!map || !stage) return nullptr;
    auto out = std::make_shared<module_battle::PBStageBattleInfo>();
    *out->mutable_stage_info() = *stage;
    // Copies each message by value, so edits to the result don't reach the cache.
    for (const auto& [id, battle] : *map) *out->add_battle_info() = *battle;
    return out;
}

BattleInfoPtr PlayerFbData::getBattleInfoByBattleId(int32_t id) const {
    auto table = battles();
    auto row = table ? table->getBattleConfigData(id) : nullptr;
    if (!row) return nullptr;
    const BattleMap* map = stageBattles.find(row->stageId);
    if (!map) return nullptr;
    const BattleInfoPtr* found = map->find(id);
    return found ? *found : nullptr;
}

BattleType PlayerFbData::getBattleTypeByBattleId(int32_t id) const {
    auto table = battles();
    auto row = table ? table->getBattleConfigData(id) : nullptr;
    auto stageTable = stagesTable();
    // Missing rows or tables count as Normal, so callers can't tell an unknown battle from a
    // normal one.
    if (!row || !stageTable) return BattleType::Normal;
    auto stage = stageTable->getStageConfigData(row->stageId);
    return stage && stage->stageType == 2 ? BattleType::Elite : BattleType::Normal;
}

void PlayerFbData::setStageAwards(int32_t stageId, const module_battle::PBStarAwardList& awards) {
    StageInfoPtr stage = getStageInfoByStageId(stageId);
    // Edits the shared record in place, so everyone already holding this stage pointer sees the
    // new awards.
    if (stage) *stage->mutable_star_award_list() = awards;
}

std::vector<StageInfoPtr> PlayerFbData::getStageInfoList(BattleType tp) const {
    const int32_t kind = serverStageKind(tp);
    std::vector<StageInfoPtr> out;
    for (const auto& [id, stage] : stages)
        if (stage->battle_type() == kind) out.push_back(stage);
    return out;
}

// The result is sorted by stage id, unlike getStageInfoList(), which keeps the cache's insertion
// order.
std::map<int32_t, StageInfoPtr> PlayerFbData::getStageInfoDict(BattleType tp) const {
    std::map<int32_t, StageInfoPtr> out;
    for (const auto& stage : getStageInfoList(tp)) out[stage->id()] = stage;
    return out;
}

// Finds the owning stage through the box table and overwrites the entry with the same box id. A
// box that the stage doesn't already list is not added.
void PlayerFbData::setStageBox(const module_battle::PBStageBox& box) {
    auto table = config::ProtoManager::Instance().getProto<StageBoxConfig>();
    auto row = table ? table->GetStageBoxConfig(box.stage_box_id()) : nullptr;
    if (!row) return;
    StageInfoPtr stage = getStageInfoByStageId(row->stageid());
    if (!stage) return;
    for (auto& entry : *stage->mutable_stage_box_info())
        if (entry.stage_box_id() == box.stage_box_id()) entry = box;
}

int32_t PlayerFbData::UnGetStageAwardId(const std::vector<StageInfoPtr>& list) {
    if (list.empty()) return -1;
    for (const auto& stage : list) {
        for (const auto& box : stage->stage_box_info())
            if (stageBoxClaimable(box.status())) return stage->id();
        // Boxes were checked above, so a stage without star awards can still be reported for a
        // box.
        if (!stage->has_star_award_list()) continue;
        const auto& awards = stage->star_award_list();
        for (const auto& award : awards.award_list()) {
            // With 7 stars, awards at 3, 6 and 9 and only 3 received, 9 is skipped as unreached
            // and 6 makes this stage the result.
            if (award.star() > stage->star()) continue;
            bool received = false;
            for (int32_t got : awards.rece_star_award()) received = received || got == award.star();
            if (!received) return stage->id();
        }
    }
    return -1;
}

void PlayerFbData::CheckUnGetStageAward() {
    int32_t found = UnGetStageAwardId(getStageInfoList(BattleType::Normal));
    // Values below 1 mean nothing was found, which covers the -1 of the search.
    if (found < 1) found = UnGetStageAwardId(getStageInfoList(BattleType::Elite));
    if (found >= 1) {
        // Set before the message goes out, so handlers can read the new id. When nothing is found
        // the id becomes 0 and no message is sent.
        unGetAwardStageId = found;
        core::MsgManager::Instance().SendMsg(core::MsgID::MAINMENU_UNGETSTAGEAWARDNOTIFY);
    } else {
        unGetAwardStageId = 0;
    }
}

// ---- first-clear drops ----

void BattlwFirstDropData::SetData(std::shared_ptr<module_battle::PBMsgBattleFirstDropNotify> n) {
    m_Notify = std::move(n);
}

int32_t BattlwFirstDropData::UnlockLevel() {
    // A level of 1 or more is kept for later calls, including the fallback of 100 used when the
    // table is unavailable.
    if (m_UnlockLevel < 1) {
        auto unlocks = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
        m_UnlockLevel = unlocks ? unlocks->GetModuleUnlockLevel("QINPU_OPEN") : 100;
    }
    return m_UnlockLevel;
}

bool BattlwFirstDropData::QinpuUnlockValid() const {
    return app::battlePresenter().battleType() == app::fight_type::Normal &&
           !campaignServices().guideRunning() && !campaignServices().guideJumping();
}

void BattlwFirstDropData::ShowQinpuUnlock() {
    if (!m_Notify || !m_Notify->has_drop_info() || m_Notify->drop_info().props_list().empty())
        return;
    // Returning here keeps the notice, so a later call can still show it once the level and the
    // situation fit.
    if (app::PlayerData::Instance().level < UnlockLevel() || !QinpuUnlockValid()) return;
    auto bundle = core::Bundle::create();
    // The popup gets its own copy of the drop list, independent of the notice released below.
    bundle->setValue("props", std::make_shared<module_drop::PBDropList>(m_Notify->drop_info()));
    ui::PanelManager::Instance().ShowPopup("panels/GainPropPopup", bundle);
    // Dropping the notice makes it show once; further calls do nothing until SetData() supplies
    // another.
    m_Notify.reset();
}

}  // namespace features::campaign
