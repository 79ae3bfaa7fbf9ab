// The scheme level table: one record per (scheme id, level), converted on first use into the
// shape the scheme screens read (the skill values parsed) and kept under the pair, so that ids
// of different digit counts never share an entry.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::growth {

class XinjiLevelConfig : public config::TableLoader<db_configs::xinji_level_config> {
public:
    struct SkillValueData {
        int value = 0;
        bool isPercent = false;
        bool operator==(const SkillValueData&) const = default;
    };
    // The row's fields as the table names them.
    struct XinjiLevelData {
        int XinjiId = 0;
        int XinjiLevel = 0;
        int XinjiExp = 0;
        int XinjiValueType = 0;
        int XinjiValue = 0;
        int XinjiSkillId = 0;
        std::string XinjiSkillValue;
        // A level with skill values carries a skill effect; one without adds an attribute.
        bool isSkill = false;
        std::vector<SkillValueData> skillValue;
    };

    XinjiLevelConfig();

    // The record of the scheme at the level, or none (a miss is asked again next time).
    std::shared_ptr<const XinjiLevelData> getXinjiLevelConfig(int xinjiId, int xinjiLevel);

    // "500-1,3-0" gives (500, percent) and (3, plain); a piece that is not a number is logged
    // and left out.
    static std::vector<SkillValueData> analysisSkillValue(const std::string& text);

private:
    std::map<std::pair<int, int>, std::shared_ptr<const XinjiLevelData>> mConfigs;
};

}  // namespace features::growth
