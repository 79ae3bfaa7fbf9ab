// The loader of the guide_config table: its DBGuideTrigger records, read whole when the loader is
// created, kept in table order and by trigger type. The table has no key, so a guide is found by
// its id through a walk of the rows.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::guide {

class GuideConfig : public config::TableLoader<db_configs::DBGuideTrigger> {
public:
    // One guide row in the shape the guide works with.
    struct GuideData {
        int guideId = 0;
        int level = 0;  // MinLevel
        int maxLevel = 0;
        int triggerType = 0;
        std::string triggerValue;
        std::string funcPanel;
        std::string funcPanelParam;
        std::vector<int> GuideActions;
        int linkPanelId = 0;
        std::string linkPanels;
        int forceToPanel = 0;
        std::string param;  // ForceToParam
        int tabId = -1;
        std::vector<int> HeroId;
    };

    GuideConfig();

    const std::vector<std::shared_ptr<const GuideData>>& mList() const { return m_list; }
    // The first row with the id, or null.
    std::shared_ptr<const GuideData> GetGuideDataById(int guideId) const;
    // The rows of the trigger type in table order, or null when no row has it.
    const std::vector<std::shared_ptr<const GuideData>>* GetGuideDataByTrigger(int type) const;

private:
    std::vector<std::shared_ptr<const GuideData>> m_list;
    std::map<int, std::vector<std::shared_ptr<const GuideData>>> m_byTrigger;
};

}  // namespace features::guide
