/*
 * Works out the jewel resonance of a team position, words its bonus and lights the glow on the
 * slot icons. The level comes from the slot hooks and the player's jewel package and is the lowest
 * level among four jewels; the text and the glow take a level as an argument and do not compute
 * it. The glow keeps its effects between calls and switches them on or off.
 */
#include "features/jewels/jewel_resonance.h"

#include <algorithm>
#include <cstdio>

#include "app/game_status.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "features/jewels/jewel_net.h"
#include "features/jewels/jewel_resonate_config.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "protocol/module_props.pb.h"
#include "ui/widgets/ui_effect_config.h"

namespace features::jewels {

// The value counts hundredths of a percent, and trailing zeros are dropped: 1255 gives "12.55%",
// 1250 gives "12.5%" and 1200 gives "12%".
std::string jewelPercentText(int value) {
    const int decimals = value % 10 != 0 ? 2 : value % 100 != 0 ? 1 : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f%%", decimals, value * 0.01);
    return text;
}

// Gives -1 for no jewels and 0 for any count but four; with four, levels 5, 3, 6 and 4 give 3. The
// empty check must stay before min_element, whose result on an empty list cannot be dereferenced.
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
    // An unset hook skips the loop. An empty slot's -1 finds no record and adds no level.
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
            // An id or value below 1 marks an unused attribute, so a row can yield two parts, one
            // or none, and that count picks the text below.
            if (id < 1 || value < 1) continue;
            auto attr = attrs->getProperity(id);
            if (!attr) continue;
            // For a value of 500 this gives "+5%" for a percentage attribute and "+500" for any
            // other.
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

void JewelResonanceGlow::onCheckResonateEffect(int resonateLevel, const std::vector<engine::GameObject*>& slotIcons) {
    if (mEffectLevel < 0) mEffectLevel = app::programConfig().JewelResonateEffectLevel;
    // Effects whose object is gone are dropped first. New ones are placed only when none is left;
    // otherwise slotIcons is not used.
    std::erase_if(mEffects, [](const engine::Ref<engine::GameObject>& effect) { return !effect; });
    if (mEffects.empty()) {
        for (engine::GameObject* icon : slotIcons) {
            if (!icon) continue;
            engine::GameObject* effect = ui::placeUIEffect(kEffectId, icon, 0);
            if (!effect) {
                // The same effect id serves each icon, so the first failure ends the loop; effects
                // already placed are kept.
                engine::Log::error("can not find effect " + std::to_string(kEffectId) + " ");
                break;
            }
            mEffects.emplace_back(effect);
        }
    }
    const bool on = resonateLevel >= mEffectLevel;
    for (const auto& effect : mEffects)
        if (effect) effect->setActive(on);
}

// The effects are only switched off, so the next check can reuse them.
void JewelResonanceGlow::hide() {
    for (const auto& effect : mEffects)
        if (effect) effect->setActive(false);
}

std::size_t JewelResonanceGlow::effectCount() const {
    return static_cast<std::size_t>(std::count_if(mEffects.begin(), mEffects.end(),
                                                  [](const engine::Ref<engine::GameObject>& e) { return bool(e); }));
}

// activeSelf is the effect's own switch: a lit effect under an inactive parent still counts as
// shown.
bool JewelResonanceGlow::shown() const {
    return std::any_of(mEffects.begin(), mEffects.end(),
                       [](const engine::Ref<engine::GameObject>& e) { return e && e->activeSelf(); });
}

}  // namespace features::jewels
