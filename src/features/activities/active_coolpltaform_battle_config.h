// The loader of the active_coolpltaform_battle_config table: the one battle of each cool-platform
// activity (31 and 32), read whole when the loader is created.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::activities {

class ActiveCoolpltaformBattleConfig
    : public config::TableLoader<db_configs::active_coolpltaform_battle_config> {
public:
    struct ActiveCoolpltaformBattleConfigData {
        int32_t ActiveBattleId = 0;
        int32_t BattleId = 0;
        std::string StartFightBtnTex;  // the start button's caption, shown as it stands
        int32_t RoleResId = 0;
        std::string TopTips;  // a text key
    };

    ActiveCoolpltaformBattleConfig();
    // Every entry, by activity id.
    std::vector<ActiveCoolpltaformBattleConfigData> getAllAwardData() const;
    // The activity's battle, or -1 without an entry.
    int32_t getBattleId(int32_t activeId) const;

private:
    std::map<int32_t, ActiveCoolpltaformBattleConfigData> mConfigs;
};

}  // namespace features::activities
