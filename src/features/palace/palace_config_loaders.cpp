/*
 * Answers lookups on the palace tables and registers their loaders. Some methods pass straight to
 * the table base, while QingAnGiftConfig and QinganSpecialConfig reshape their records into maps
 * of their own. Their queries all go through configs(), which builds the map on the first call
 * that finds records, so callers need no separate load step.
 */
#include "features/palace/palace_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "engine/log.h"
#include "features/palace/concubine_config.h"
#include "features/palace/concubine_event_config.h"
#include "features/palace/naughty_config.h"
#include "features/palace/palace_gold_storage_config.h"
#include "features/palace/palace_new_config.h"
#include "features/palace/qing_an_gift_config.h"
#include "features/palace/qingan_special_config.h"

namespace features::palace {

std::shared_ptr<const db_configs::DBPalaceItem> PalaceNewConfig::GetPalaceItem(int palaceID) {
    return getRecord(palaceID);
}

std::shared_ptr<const db_configs::naughty_config> NaughtyConfig::getNaughtyConfig(int naughtyId) {
    return getRecord(naughtyId);
}

const std::vector<std::shared_ptr<const db_configs::DBPalaceGoldStorage>>&
PalaceGoldStorageConfig::GetGoldStoreageList() {
    return getAllRecords();
}

const std::map<int, QingAnGiftConfig::GiftList>& QingAnGiftConfig::configs() {
    if (m_built) return mConfigs;
    const auto& records = getAllRecords();
    // An unread table is asked again next time.
    if (records.empty()) return mConfigs;
    // Set before the loop, so rows left out below are reported once and not again on later calls.
    m_built = true;
    GiftList columns[3];
    for (const auto& record : records) {
        // The order here fixes the target ids: list k is stored under key k + 1.
        const google::protobuf::RepeatedField<int32_t>* lists[3] = {
            &record->quill(), &record->veltara(), &record->huanghou()};
        for (int k = 0; k < 3; ++k) {
            // A column needs item id, item type and count; a shorter one is left out.
            if (lists[k]->size() < 3) {
                engine::Log::warning("qingan_gift_config level " +
                                     std::to_string(record->qinganlevel()) + ": gift column " +
                                     std::to_string(k + 1) + " holds fewer than three numbers");
                continue;
            }
            // Count goes in before type, the reverse of the table's order. At level 5 a list of
            // 101, 2, 30 is stored as level 5, id 101, count 30, type 2, then the record's exp.
            columns[k].push_back({record->qinganlevel(), lists[k]->Get(0), lists[k]->Get(2),
                                  lists[k]->Get(1), record->exp()});
        }
    }
    // Keys 1 to 3 are all created once records exist, so a column without usable rows is found as
    // an empty list, not as null.
    for (int k = 0; k < 3; ++k) mConfigs[k + 1] = std::move(columns[k]);
    return mConfigs;
}

// Null means a target id outside 1 to 3 or a table with no records yet. The pointer refers into
// the loader's own map, so the caller must not free it.
const QingAnGiftConfig::GiftList* QingAnGiftConfig::getQingAnConfigData(int targetId) {
    const auto& all = configs();
    auto it = all.find(targetId);
    return it == all.end() ? nullptr : &it->second;
}

int QingAnGiftConfig::getQingAnExp(int level) {
    // The record's exp is copied into every column, so column 1 stands for the level. A level
    // whose first list was too short is not found here and yields 0.
    if (const GiftList* gifts = getQingAnConfigData(1))
        for (const QingAnGiftData& gift : *gifts)
            if (gift.Level == level) return gift.exp;
    return 0;
}

// Adds up exp from the lowest level through the given one, whatever the row order. With 10, 20 and
// 30 at levels 1 to 3, level 2 gives 30.
int QingAnGiftConfig::getQingAnMaxExp(int level) {
    int sum = 0;
    if (const GiftList* gifts = getQingAnConfigData(1))
        for (const QingAnGiftData& gift : *gifts)
            if (gift.Level <= level) sum += gift.exp;
    return sum;
}

const std::map<int, QinganSpecialConfig::QinganSpecialData>& QinganSpecialConfig::configs() {
    if (m_built) return mConfigs;
    const auto& records = getAllRecords();
    if (records.empty()) return mConfigs;
    m_built = true;
    for (const auto& record : records) {
        // The first record of an item holds; a repeat is reported and left out.
        if (!mConfigs
                 .emplace(record->itemid(), QinganSpecialData{record->itemid(), record->targetid()})
                 .second)
            engine::Log::warning("qingan_special_config repeats item " +
                                 std::to_string(record->itemid()));
    }
    return mConfigs;
}

std::optional<QinganSpecialConfig::QinganSpecialData> QinganSpecialConfig::getGiftData(int itemId) {
    const auto& all = configs();
    auto it = all.find(itemId);
    if (it == all.end()) return std::nullopt;
    // Returned by value, so the result does not depend on the map.
    return it->second;
}

std::vector<QinganSpecialConfig::QinganSpecialData> QinganSpecialConfig::getGiftDatasById(
    int targeId) {
    std::vector<QinganSpecialData> out;
    // Walks the whole map, so matches come out in ascending item id, not in table order.
    for (const auto& [id, data] : configs())
        if (data.targetId == targeId) out.push_back(data);
    return out;
}

void registerPalaceConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<QingAnGiftConfig>();
    loaders.provide<QinganSpecialConfig>();
    loaders.provide<PalaceGoldStorageConfig>();
    loaders.provide<ConcubineEventConfig>();
    loaders.provide<ConcubineConfig>();
    loaders.provide<PalaceNewConfig>();
    loaders.provide<NaughtyConfig>();
}

}  // namespace features::palace
