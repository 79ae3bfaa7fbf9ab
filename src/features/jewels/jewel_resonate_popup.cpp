#include "features/jewels/jewel_resonate_popup.h"

#include <algorithm>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "features/jewels/jewel_net.h"
#include "features/jewels/jewel_resonance.h"
#include "features/jewels/jewel_resonate_config.h"
#include "features/jewels/jewel_texts.h"
#include "gui/button.h"
#include "gui/label.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_manager.h"

namespace features {

JewelResonateLevels jewelResonateLevels(JewelResonateConfig& table, int lowest) {
    JewelResonateLevels levels;
    const auto& rows = table.ordered();
    levels.current = lowest >= 0 ? table.getResonateLevel(lowest) : 0;
    auto current = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r->resonateLevel == levels.current; });
    if (current == rows.end()) {
        levels.current = 0;
        levels.next = table.getMinResonateLevel();
        auto first = rows.empty() ? nullptr : rows.front();
        levels.nextThreshold = first ? first->equipLevel : 0;
        return levels;
    }
    levels.threshold = (*current)->equipLevel;
    auto next = current + 1 != rows.end() ? current + 1 : current;
    levels.next = (*next)->resonateLevel;
    levels.nextThreshold = (*next)->equipLevel;
    return levels;
}

std::vector<std::string> jewelResonateBonusLines(JewelResonateConfig& table, int level) {
    std::vector<std::string> lines;
    auto row = table.GetJewelResonateData(level);
    auto attrs = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    if (!row) return lines;
    for (auto [id, value] : {std::pair{row->property1, row->value1}, {row->property2, row->value2}}) {
        if (id <= 0) continue;
        auto attr = attrs ? attrs->getProperity(id) : nullptr;
        const std::string name = attr ? attr->properityName : std::to_string(id);
        lines.push_back(name + " +" + (attr && attr->properityPercentage == 1 ? jewelPercentText(value) : std::to_string(value)));
    }
    return lines;
}

void JewelResonatePopup::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->getTypeOf("teamPos")) mTeamPos = bundle->getValue<int>("teamPos");
}

void JewelResonatePopup::bindEvents() {
    onClick(mBtnClose.get(), [] { ui::PanelManager::Instance().ClosePopup(kPath); });
}

void JewelResonatePopup::InitDatas() {
    const JewelTeamHooks& hooks = jewelTeamHooks();
    const auto& package = app::PlayerData::Instance().jewelPackage;
    mCenterLevel = -1;
    for (int slot = 1; slot <= 4 && hooks.jewelPackPosAtTeamPos; ++slot) {
        auto it = package.find(hooks.jewelPackPosAtTeamPos(mTeamPos, slot));
        if (it == package.end()) continue;
        const int level = it->second.props().props_info().props_param1();
        if (mCenterLevel < 0 || level < mCenterLevel) mCenterLevel = level;
    }
}

void JewelResonatePopup::refresh() {
    InitDatas();
    auto table = config::ProtoManager::Instance().getProto<JewelResonateConfig>();
    if (!table) return;
    mLevels = jewelResonateLevels(*table, mCenterLevel);
    auto join = [](const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
        return text;
    };
    setLabelText(mTitle, core::LanguageUtil::Get("JewelResonatePopup_title"));
    setLabelText(mCurrent, mLevels.current > 0
                               ? core::LanguageUtil::Get("JewelResonatePopup_Resonate_level1", {std::to_string(mLevels.current)})
                               : core::LanguageUtil::Get("JewelResonatePopup_Resonate_LevelNull",
                                                         {std::to_string(std::max(mCenterLevel, 0))}));
    setLabelText(mNext, core::LanguageUtil::Get("JewelResonatePopup_Resonate_level2", {std::to_string(mLevels.next)}));
    setLabelText(mProgress, core::LanguageUtil::Get("Common_Num1OfNum2", {std::to_string(std::max(mCenterLevel, 0)),
                                                                          std::to_string(mLevels.nextThreshold)}));
    setLabelText(mCurrentBonus, join(jewelResonateBonusLines(*table, mLevels.current)));
    setLabelText(mNextBonus, join(jewelResonateBonusLines(*table, mLevels.next)));
}

bool JewelResonatePopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(kPath);
    return true;
}

void JewelResonatePopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("mTitle", &JewelResonatePopup::mTitle)
        .ref("mCurrent", &JewelResonatePopup::mCurrent)
        .ref("mNext", &JewelResonatePopup::mNext)
        .ref("mProgress", &JewelResonatePopup::mProgress)
        .ref("mCurrentBonus", &JewelResonatePopup::mCurrentBonus)
        .ref("mNextBonus", &JewelResonatePopup::mNextBonus)
        .ref("mBtnClose", &JewelResonatePopup::mBtnClose);
}

}  // namespace features
