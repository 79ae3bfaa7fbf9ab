/*
 * Turns picture rows into records with full resource paths. getHeroResConfigData is the caching
 * entry point and handles the fall-back; findHeroResConfigData does one uncached lookup in the
 * normal or the special table, and convert serves both row types.
 */
#include "app/hero_data/hero_res_config.h"

#include "config/db_configs.pb.h"

#include "engine/log.h"
#include "app/hero_data/hero_table_services.h"

namespace app::hero_data {

namespace {

// Both tables have the same fields; RectLong is not kept.
template <typename Record>
std::shared_ptr<HeroResConfig::HeroResConfigData> convert(const Record& record) {
    auto data = std::make_shared<HeroResConfig::HeroResConfigData>();
    data->resId = record.resid();
    data->imageName = "textures/heros/" + record.imgname();
    data->iconName = "textures/icons/hero/" + record.imgname();
    data->battleImage = "textures/heros/" + record.battleimg();
    data->effectName = "effects/card_show/" + record.effect();
    data->backImage = "textures/heros/" + record.backimg();
    // A record without a rectangle or centre gets zeros (the record's defaults).
    data->rectBig = {record.rectbig().x(), record.rectbig().y(), record.rectbig().z(),
                     record.rectbig().w()};
    data->rectSmall = {record.rectsmall().x(), record.rectsmall().y(), record.rectsmall().z(),
                       record.rectsmall().w()};
    data->vector2Free = {record.gravitycenter().x(), record.gravitycenter().y()};
    data->DieSound = record.diesound();
    return data;
}

}  // namespace

std::shared_ptr<HeroResConfig::HeroResConfigData> HeroResConfig::findHeroResConfigData(
    int resId, bool storeReview) {
    if (storeReview) {
        auto record = m_special.getRecord(resId);
        return record ? convert(*record) : nullptr;
    }
    auto record = getRecord(resId);
    return record ? convert(*record) : nullptr;
}

HeroResConfig::DataPtr HeroResConfig::getHeroResConfigData(int resId) {
    auto it = m_data.find(resId);
    if (it != m_data.end()) return it->second;
    const auto& isStoreReview = heroTableServices().isStoreReview;
    // An unset hook counts as off. The mode is asked once, so the lookup and its fall-back use the
    // same table.
    const bool storeReview = isStoreReview && isStoreReview();
    std::shared_ptr<HeroResConfigData> data = findHeroResConfigData(resId, storeReview);
    if (!data) {
        engine::Log::error("Can not find the res : " + std::to_string(resId) +
                           ", repleaced the res by id : 10001");
        data = findHeroResConfigData(kFallbackResId, storeReview);
        // Without the fall-back picture nothing is cached, so the next call searches and logs
        // again.
        if (!data) return nullptr;
    }
    // Stored under the asked id: a missing 555 maps to a record whose resId is 10001, and later
    // calls for 555 find it without another search or log line.
    m_data.emplace(resId, data);
    return data;
}

}  // namespace app::hero_data
