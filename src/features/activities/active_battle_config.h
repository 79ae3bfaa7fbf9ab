// The loader of the active_battle_config table: which activities are battle activities, their
// names, pictures, sort keys and attempt counts, read whole when the loader is created.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::activities {

class ActiveBattleConfig : public config::TableLoader<db_configs::active_battle_config> {
public:
    // The hub's page kinds; their values are the activity ids.
    enum class ActiveType : int {
        None = 0,
        NeiWuFu = 3,
        Kitchen = 4,
        WhereGo = 24,
        CoolPlatform = 31,
        ChallengeOrvel = 32,
        JingHongWu = 33,
        Tower = 59,
    };
    // One converted row.
    struct ActiveBattleData {
        int ActiveBattleId = 0;
        ActiveType activeType = ActiveType::None;
        bool ActiveInPopup = false;
        std::string ActiveBattleName;
        int ActiveMaxNum = 0;
        int ActiveSort = 0;
        std::string ActiveBattleNameIcon;
        // "textures/backgrounds/" + the column.
        std::string ActiveBattleBg;
        std::string ActiveBattleDetail;
        std::string OpenTimeDetail;
        std::string AwardDesc;
        // "textures/active/" + the column.
        std::string ActiveBattlePanelTex;
        int AudioKey = 0;
    };
    static ActiveBattleData convert(const db_configs::active_battle_config& row);

    ActiveBattleConfig();

    // None for an id the table lacks.
    const ActiveBattleData* getActiveBattleData(int activeId);
    bool CheckIsActive(int activeId);
    // The record ids in table order, each once.
    const std::vector<int>& activeIds();
    std::vector<ActiveBattleData> getAllActiveBattleData();
    // The page name of an activity: "" for one without a page.
    static std::string getActiveTemplateName(int activeType);

private:
    void build();
    bool mBuilt = false;
    std::map<int, ActiveBattleData> mConfigs;
    std::vector<int> mActiveIds;
};

}  // namespace features::activities
