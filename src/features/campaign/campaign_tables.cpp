/*
 * Turns configuration records into the rows the campaign reads, and works out a stage's lock
 * state. Stages are loaded whole when their table object is constructed, because they are also
 * searched by field; boxes, battles and map lines are fetched by id on first request and then
 * kept. Text columns holding comma-separated numbers pass through the small parsers at the top,
 * which report bad input as an empty optional. A battle's drops and map position are built from
 * these, and a malformed entry costs only that entry, not the row.
 */
#include <string>

#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/table_loader.h"
#include "engine/decimal.h"
#include "engine/log.h"
#include "features/campaign/battle_bezier_config.h"
#include "features/campaign/battle_config.h"
#include "features/campaign/campaign_types.h"
#include "features/campaign/stage_box_config.h"
#include "features/campaign/stage_config.h"

namespace features::campaign {

namespace {

// Cuts at each comma without trimming spaces. "5,,7" gives "5", "", "7" with keepEmpty and "5",
// "7" without; an empty text gives one empty part or none. The parts are views into `text`, so
// they must not outlive it.
std::vector<std::string_view> split(std::string_view text, bool keepEmpty) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        std::string_view part = text.substr(start, comma == std::string_view::npos
                                                       ? std::string_view::npos
                                                       : comma - start);
        if (keepEmpty || !part.empty()) parts.push_back(part);
        if (comma == std::string_view::npos) break;
        // After a trailing comma `start` equals the text's length, which substr still accepts, so
        // "5," ends with one empty part.
        start = comma + 1;
    }
    return parts;
}

std::optional<int32_t> decimal(std::string_view text) {
    return engine::parseDecimal<int32_t>(text);
}

std::optional<float> number(std::string_view text) {
    return engine::parseDecimal<float>(text);
}

}  // namespace

// The first two flags come from the status alone and levelTooLow from the levels alone, so they
// can disagree and the caller has to weigh them. The comparison is strict: with unlockLevel 20, a
// role at 19 is too low and one at 20 is not.
StageLock stageLock(int32_t status, int32_t unlockLevel, const std::string& lockTip,
                    int32_t roleLevel) {
    StageLock lock;
    lock.locked = !stageUnlocked(status);
    lock.lockedByLevel = stageLockedByLevel(status);
    lock.levelTooLow = roleLevel < unlockLevel;
    lock.unlockLevel = unlockLevel;
    lock.lockTip = lockTip;
    return lock;
}

// ---- stages ----

StageConfig::StageConfig() {
    const auto records =
        *config::readWholeTable<db_configs::stage_info_config>(config::ConfigFile::stage_info_config,
                                                               true);
    for (const auto& record : records) {
        auto row = std::make_shared<StageConfigData>();
        row->stageId = record->stageid();
        row->stageType = record->stagetype();
        row->unlockLevel = record->unlocklevel();
        row->name = record->stagename();
        row->lockTip = record->locktip();
        row->heDengPos = {record->hedengpos().x(), record->hedengpos().y(),
                          record->hedengpos().z()};
        row->heDengColor = record->hedengcolor();
        row->areaBG = record->areabg();
        row->lanternBg = record->lanternbg();
        row->avatarPath = record->avatarpath();
        row->dramaTitle = record->dramatitle();
        row->dramaContent = record->dramacontent();
        row->cacheImage = record->cacheimage();
        // The map and the list share one row object. The map entry must come first, because the
        // move below empties `row`. If an id occurs twice, the map keeps the later row while the
        // list keeps both.
        mConfigs[row->stageId] = row;
        mListConfigs.push_back(std::move(row));
    }
}

// Null means the id is not in the table; no later fetch is tried, as the constructor has read
// everything.
std::shared_ptr<const StageConfigData> StageConfig::getStageConfigData(int32_t stageId) const {
    auto it = mConfigs.find(stageId);
    return it == mConfigs.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<const StageConfigData>> StageConfig::getAreaStageData(
    int32_t areaId) const {
    std::vector<std::shared_ptr<const StageConfigData>> out;
    for (const auto& row : mListConfigs)
        if (row->areaId == areaId) out.push_back(row);
    return out;
}

// Scans the list, so the result keeps the table's order; it is empty when no stage has the type.
std::vector<std::shared_ptr<const StageConfigData>> StageConfig::getStagesByType(
    int32_t type) const {
    std::vector<std::shared_ptr<const StageConfigData>> out;
    for (const auto& row : mListConfigs)
        if (row->stageType == type) out.push_back(row);
    return out;
}

// ---- stage boxes ----

std::shared_ptr<const db_configs::DBStageBoxConfig> StageBoxConfig::GetStageBoxConfig(int32_t id) {
    auto it = mConfigs.find(id);
    if (it != mConfigs.end()) return it->second;
    std::shared_ptr<const db_configs::DBStageBoxConfig> record =
        config::DBProtoManager::Instance().GetConfigItem<db_configs::DBStageBoxConfig>(
            config::ConfigFile::stage_box_config, id);
    // Only found records are kept, so an unknown id returns null and is asked for again next time.
    if (record) mConfigs[record->boxid()] = record;
    return record;
}

// ---- battles ----

std::optional<DropData> DropData::fromEntry(std::string_view entry) {
    const auto parts = split(entry, false);
    if (parts.size() != 2) return std::nullopt;
    const auto id = decimal(parts[0]);
    const auto type = decimal(parts[1]);
    if (!id || !type) {
        engine::Log::warningf("battle drop entry '{}' is not two numbers", entry);
        return std::nullopt;
    }
    if (*id <= 0) return std::nullopt;
    return DropData(*id, *type);
}

engine::Vec3 BattleConfigData::parsePosition(std::string_view text) {
    // Empty parts are kept here so that values stay in their places: in "3,,5" the 5 must not
    // slide into y. A third part is ignored, so "120.5,40,7" gives (120.5, 40, 0). Fewer than two
    // parts give the origin without a warning.
    const auto parts = split(text, true);
    if (parts.size() < 2) return {0, 0, 0};
    const auto x = number(parts[0]);
    const auto y = number(parts[1]);
    if (!x || !y) {
        engine::Log::warningf("battle node position '{}' is not two numbers", text);
        return {0, 0, 0};
    }
    return {*x, *y, 0};
}

// The record is converted once, and later calls return the same shared row, read-only to callers.
// An unknown battle gives null and leaves no entry in the cache.
std::shared_ptr<const BattleConfigData> BattleConfig::getBattleConfigData(int32_t battleId) {
    auto it = mConfigs.find(battleId);
    if (it != mConfigs.end()) return it->second;
    std::shared_ptr<const db_configs::battle_info_config> record =
        config::DBProtoManager::Instance().GetConfigItem<db_configs::battle_info_config>(
            config::ConfigFile::battle_info_config, battleId);
    if (!record) return nullptr;
    auto row = std::make_shared<BattleConfigData>();
    row->battleId = record->battleid();
    row->stageId = record->stageid();
    row->areaId = record->areaid();
    row->battleName = record->battlename();
    row->battleColor = record->battlecolor();
    row->battleEnergy = record->battleenergy();
    row->imageResId = record->imageresid();
    row->imageOffset = static_cast<float>(record->resoffset());
    row->BossId = record->bossid();
    row->aniNum = record->aninum();
    row->backGround = record->background();
    row->gateBg = record->gatebg();
    row->rightPower = record->rightpower();
    // Unused columns are dropped and the rest close up: npc1 = 11, npc2 = 0, npc3 = 13 gives {11,
    // 13}. An index in npcHeroIds is therefore not a column number.
    for (int32_t npc : {record->npc1(), record->npc2(), record->npc3(), record->npc4(),
                        record->npc5()})
        if (npc > 0) row->npcHeroIds.push_back(npc);
    // Pointers avoid copying ten strings, and `record` keeps them alive during the loop. Drops
    // close up in the same way as the heroes, in column order.
    for (const std::string* item :
         {&record->item1(), &record->item2(), &record->item3(), &record->item4(), &record->item5(),
          &record->item6(), &record->item7(), &record->item8(), &record->item9(),
          &record->item10()}) {
        if (auto drop = DropData::fromEntry(*item)) row->drops.push_back(*drop);
    }
    row->operaId = record->operaid();
    row->talk = record->talk();
    row->pos = BattleConfigData::parsePosition(record->postion());
    // Stored only once every field is filled, under the same id that the lookup above uses.
    mConfigs[battleId] = row;
    return row;
}

// ---- map lines ----

std::shared_ptr<const db_configs::battle_bezier_config> BattleBezierConfig::getBattleBezier(
    int32_t battleId) {
    auto it = mConfigs.find(battleId);
    if (it != mConfigs.end()) return it->second;
    std::shared_ptr<const db_configs::battle_bezier_config> record =
        config::DBProtoManager::Instance().GetConfigItem<db_configs::battle_bezier_config>(
            config::ConfigFile::battle_bezier_config, battleId);
    if (record) mConfigs[battleId] = record;
    return record;
}

}  // namespace features::campaign
