/*
 * Fills the team-mission help popup from PveMissionConfigData: a row per mission with its ordinal,
 * name, level, enemy leader and awards, then the explanation and the opening times. initialize
 * does this in one pass, with rows copied from a template and award slots built from bare objects.
 * Cards and tips come from the shared card helpers.
 */
#include "features/campaign/pve_screens.h"

#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/campaign/campaign_services.h"
#include "features/campaign/pve_cards.h"
#include "features/campaign/pve_mission_config.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/widget.h"
#include "ui/framework/panel_manager.h"

namespace features::campaign {

namespace {
// go must not be null; a path or label that is not found is skipped.
void setLabel(engine::GameObject* go, const char* path, const std::string& text) {
    if (engine::Transform* t = go->transform().find(path))
        if (auto* l = t->gameObject()->getComponent<gui::UILabel>()) l->setText(text);
}
}  // namespace

void PveExplainPopup::bindWidgets() {
    Info = bind<gui::UILabel>("Center/Info");
    opentime = bind<gui::UILabel>("Center/OpenTime");
    itemPre = bindObject("Center/RowTemplate");
    itemRoot = bindObject("Center/Rows");
    closeBtn = bind<gui::UIButton>("Center/BtnClose");
}

void PveExplainPopup::bindEvents() {
    onClick(closeBtn.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
}

void PveExplainPopup::initialize(const core::BundlePtr&) {
    const auto& definitions = PveMissionConfigData::Instance();
    const std::string days = campaignServices().text("Gift_Day");
    std::vector<std::string> words;
    // Splits the text at its commas into ordinal words: "a,b,c" gives three, and a text without a
    // comma gives one. Words count from 0 and missions from 1, so mission 2 takes words[1].
    for (size_t from = 0;;) {
        const size_t at = days.find(',', from);
        words.push_back(days.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    if (itemPre && itemRoot) {
        int i = 0;
        for (const PveMissionItem& mission : definitions.getAllMissionConfig()) {
            engine::GameObject* row = engine::instantiate(*itemPre, itemRoot.get());
            row->setName("Row" + std::to_string(i));
            // Rows go downwards 140 apart, so the third one stands at y -280.
            row->transform().setLocalPosition({0, -140.0f * static_cast<float>(i), 0});
            row->setActive(true);
            // Without an ordinal word the template's text stays.
            if (mission.Num >= 1 && mission.Num <= static_cast<int32_t>(words.size()))
                setLabel(row, "Mission", pveText("Pve_Mession", {words[mission.Num - 1]}));
            setLabel(row, "Name", mission.Name);
            setLabel(row, "Level", pveText("Pve_Rigth_Level", {std::to_string(mission.Level)}));
            if (engine::Transform* hero = row->transform().find("Hero")) {
                // One team, the mission's NpcId, stands for the whole mission here. If it has no
                // record the leader is 0, and no tip is registered.
                const int32_t leader = pveNpcLeader(mission.NpcId);
                pveNpcHeroCard(hero->gameObject(), leader, {0.9f, 3, false});
                pveHeroTip(hero->gameObject(), leader);
            }
            if (engine::Transform* props = row->transform().find("Props"))
                for (size_t k = 0; k < mission.awardList.size(); ++k) {
                    engine::GameObject* award = engine::GameObject::create(
                        "Award" + std::to_string(k), props->gameObject());
                    award->transform().setLocalPosition({80.0f * static_cast<float>(k), 0, 0});
                    // These objects start bare, so they are given a size and a collider for the
                    // press that shows the tip. The width of 80 equals the spacing, so
                    // neighbouring awards touch without overlapping.
                    award->addComponent<gui::UIWidget>()->setDimensions(80, 80);
                    award->addComponent<engine::BoxCollider>()->setSize({80, 80, 0});
                    pveItemCard(award, mission.awardList[k], {0.6f, 3, false});
                    pveItemTip(award, mission.awardList[k]);
                }
            ++i;
        }
        // Hidden once the rows have been copied from it.
        itemPre->setActive(false);
    }
    // Set outside the row block, so both texts appear even when the layout lacks the row template
    // or its root.
    if (Info) Info->setText(definitions.getExplainData().Explain);
    if (opentime) opentime->setText(definitions.getExplainData().Opentime);
}

bool PveExplainPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

}  // namespace features::campaign
