#include "features/jewels/jewel_resonance.h"

#include <algorithm>
#include <cstdio>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "features/jewels/jewel_net.h"
#include "features/jewels/jewel_resonate_config.h"
#include "protocol/module_props.pb.h"

namespace features {

std::string jewelPercentText(int value) {
    const int decimals = value % 10 != 0 ? 2 : value % 100 != 0 ? 1 : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f%%", decimals, value * 0.01);
    return text;
}

int ownJewelResonanceLowest(int entries, const std::vector<int>& foundLevels) {
    if (entries <= 0) return -1;
    if (entries != 4) return 0;
    if (foundLevels.empty()) return 0;
    return *std::min_element(foundLevels.begin(), foundLevels.end());
}

int onCalJewelResonateLevel(int teamPos) {
    const JewelTeamHooks& hooks = jewelTeamHooks();
    const int entries = hooks.jewelCountAtTeamPos ? hooks.jewelCountAtTeamPos(teamPos) : 0;
    std::vector<int> levels;
    const auto& package = app::PlayerData::Instance().jewelPackage;
    for (int slot = 1; slot <= 4 && hooks.jewelPackPosAtTeamPos; ++slot) {
        auto it = package.find(hooks.jewelPackPosAtTeamPos(teamPos, slot));
        if (it != package.end()) levels.push_back(it->second.props().props_info().props_param1());
    }
    return ownJewelResonanceLowest(entries, levels);
}

std::string onCalResonateProperty(int resoLevel) {
    auto table = config::ProtoManager::Instance().getProto<JewelResonateConfig>();
    auto attrs = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    auto row = table ? table->GetJewelResonateData(resoLevel) : nullptr;
    std::vector<std::string> parts;
    if (row && attrs) {
        for (auto [id, value] : {std::pair{row->property1, row->value1}, {row->property2, row->value2}}) {
            if (id < 1 || value < 1) continue;
            auto attr = attrs->getProperity(id);
            if (!attr) continue;
            parts.push_back(attr->properityName + "+" +
                            (attr->properityPercentage == 1 ? jewelPercentText(value) : std::to_string(value)));
        }
    }
    const std::string level = std::to_string(resoLevel);
    if (parts.size() == 2)
        return core::LanguageUtil::Get("HeroTeamPopup_Jewel_JewelResonateTip2", {level, parts[0], parts[1]});
    if (parts.size() == 1) return core::LanguageUtil::Get("HeroTeamPopup_Jewel_JewelResonateTip1", {level, parts[0]});
    return core::LanguageUtil::Get("JewelResonatePopup_ResonateNull");
}

}  // namespace features
