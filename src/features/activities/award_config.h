// The loader of the award_config table: the award hub's activities, their page kinds, sort keys,
// names and pictures, read whole when the loader is created.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::activities {

class AwardConfig : public config::TableLoader<db_configs::award_config> {
public:
    // The page kinds of the award hub (names as the table's data uses them).
    enum class AwardType : int {
        None = 0,
        LevelUp = 1,
        GrowUp = 2,
        SignIn = 3,
        Exchange = 4,
        ChrismasTree = 5,
        List = 6,
        YXLantern = 7,
        FairTemple = 8,
        HalfSoul = 9,
        LuckyWheel = 10,
        Kitchen = 11,
        NewHand = 12,
        Month = 13,
        ChargeActive = 14,
        ZiJinBank = 15,
        PlunderAward = 16,
        RankActive = 17,
        LimiteExchange = 18,
        VipShop = 19,
        TimeLimitActive = 20,
        HappyRoll = 21,
        Cornucopia = 22,
    };
    // One converted row.
    struct AwardData {
        int AwardId = 0;
        int AwardSort = 0;
        AwardType awardType = AwardType::None;
        std::string AwardName;
        std::string AwardIcon;
        std::string AwardDetail;
        std::string AwardRequirement;
        // "" or "textures/backgrounds/" + the column.
        std::string AwardBackground;
        // A whole number as its plain decimal text, else "textures/award/" + the column.
        std::string AwardMainTexture;
        std::string AwardIconEffect;
    };
    static AwardData convert(const db_configs::award_config& row);

    AwardConfig();

    // The converted row, or none.
    const AwardData* getAwardData(int id);
    bool CheckIsAward(int activeId);
    const std::vector<int>& awardIds();
    // The page name of a kind: "" for the kinds without a page.
    static std::string getAwardTemplateName(AwardType type);

private:
    void build();
    bool mBuilt = false;
    std::map<int, AwardData> mConfigs;
    std::vector<int> mAwardIds;
};

}  // namespace features::activities
