// The battle screen's team-mission tip: the mission's number out of the mission count and one
// card per wave, the waves already beaten grey with their mark.
#include "features/campaign/pve_screens.h"

#include <string>

#include "config/proto_manager.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/campaign/pve_cards.h"
#include "features/campaign/pve_mission_config.h"
#include "features/campaign/pve_player_data.h"
#include "gui/label.h"
#include "gui/widget.h"

namespace features::campaign {

void PveFightMissionTip(engine::GameObject& tip) {
    const auto& data = PvePlayerData::Instance();
    const auto& missions = PveMissionConfigData::Instance();
    const int32_t upper = data.GetUIUpperIndex();
    if (auto* label = tip.getComponent<gui::UILabel>())
        label->setText(pveText("Common_Num1OfNum2",
                               {std::to_string(upper), std::to_string(missions.getMaxMissionCount())}));
    // A tip shown again for the next wave is redrawn, not added to.
    for (int i = tip.transform().childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = tip.transform().child(i)->gameObject();
        if (child->name().rfind("Wave", 0) == 0) engine::destroyNow(child);
    }
    const PveMissionItem* mission = missions.getMissionItemById(upper);
    if (!mission) return;
    for (size_t i = 0; i < mission->npcList.size(); ++i) {
        // A team without a record leaves its place empty; the next card still goes 100 further.
        const int32_t leader = pveNpcLeader(mission->npcList[i]);
        if (leader == 0) continue;
        const bool beat = static_cast<int32_t>(i) < data.GetUILowerIndex() - 1;
        engine::GameObject* card = engine::GameObject::create("Wave" + std::to_string(i), &tip);
        card->transform().setLocalPosition({100.0f * static_cast<float>(i), 0, 0});
        auto* widget = card->addComponent<gui::UIWidget>();
        widget->setDimensions(80, 80);
        widget->setDepth(5);
        widget->setSaturation(beat ? 0 : 1);
        engine::GameObject* flag = engine::GameObject::create("Flag", card);
        flag->addComponent<gui::UIWidget>()->setDimensions(30, 30);
        flag->setActive(beat);
        pveNpcHeroCard(card, leader, {0.6f, 5, true});
        pveCardSaturation(card, beat ? 0 : 1);
    }
}

}  // namespace features::campaign
