// The hero pictures: records of hero_res_config, or of hero_res_config_special while the
// store-review mode is on, converted into full resource paths and cached by picture id. A
// missing picture falls back to picture 10001, cached under the asked id.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace app::hero_data {

class HeroResConfig : public config::TableLoader<db_configs::hero_res_config> {
public:
    static constexpr int kFallbackResId = 10001;

    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };
    struct Point {
        float x = 0, y = 0;
    };
    struct HeroResConfigData {
        int resId = 0;
        std::string imageName;    // "textures/heros/" + ImgName
        std::string iconName;     // "textures/icons/hero/" + ImgName
        std::string battleImage;  // "textures/heros/" + BattleImg
        std::string effectName;   // "effects/card_show/" + Effect
        std::string backImage;    // "textures/heros/" + BackImg
        Rect rectBig;
        Rect rectSmall;
        Point vector2Free;
        int DieSound = 0;  // the name the tables use
    };
    using DataPtr = std::shared_ptr<const HeroResConfigData>;

    HeroResConfig() : TableLoader(config::ConfigFile::hero_res_config) {}

    DataPtr getHeroResConfigData(int resId);

    // The picture record under the id, converted, from the special table when `storeReview`;
    // none (nothing cached, no fall-back) when the table lacks it.
    std::shared_ptr<HeroResConfigData> findHeroResConfigData(int resId, bool storeReview);

    // The picture of the special table under the id, or none.
    std::shared_ptr<const db_configs::hero_res_config_special> getSpecialRecord(int32_t resId) {
        return m_special.getRecord(resId);
    }

private:
    config::TableLoader<db_configs::hero_res_config_special> m_special{
        config::ConfigFile::hero_res_config_special};
    std::unordered_map<int, DataPtr> m_data;
};

}  // namespace app::hero_data
