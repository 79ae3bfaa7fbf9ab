/*
 * Fills the popup of one team mission from the number in its bundle: title, level, a row of enemy
 * leader cards, a row of awards, and the backdrop, talk and picture of a battle. Both rows are
 * copies of one slot template, set out by the same helper. The enemy slots are remembered while
 * they are made, because the boss mark is placed by them and they are greyed at the end if the
 * player has beaten the mission. The two loaded textures are held in members until PreDestroy
 * releases them.
 */
#include "features/campaign/pve_screens.h"

#include "config/proto_manager.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/campaign/battle_config.h"
#include "features/campaign/pve_cards.h"
#include "features/campaign/pve_mission_config.h"
#include "features/campaign/pve_player_data.h"
#include "features/heroes/hero_card_tables.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "gui/widget.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::campaign {

namespace {
// Used when the battle record leaves its backdrop empty; without a battle record no backdrop is
// loaded at all.
constexpr const char* kDefaultStageBg = "textures/backgrounds/equip_background.jpg";

// Copies the template under the parent at a local x offset. The copy is switched on explicitly, so
// it shows even if the template itself is inactive.
engine::GameObject* slot(engine::GameObject& tpl, engine::GameObject& parent, const std::string& name,
                         float x, int32_t id) {
    engine::GameObject* go = engine::instantiate(tpl, &parent);
    go->setName(name);
    go->transform().setLocalPosition({x, 0, 0});
    go->transform().setLocalScale({1, 1, 1});
    go->setActive(true);
    // The id stays readable where no card can be made.
    if (engine::Transform* label = go->transform().find("Id"))
        if (auto* l = label->gameObject()->getComponent<gui::UILabel>()) l->setText(std::to_string(id));
    return go;
}
}  // namespace

void PveBattleInfoPopup::bindWidgets() {
    titleLabel = bind<gui::UILabel>("Center/Title");
    rightLevel = bind<gui::UILabel>("Center/Level");
    npcTalk = bind<gui::UILabel>("Center/Talk");
    enemyRoot = bindObject("Center/Enemies");
    dropRoot = bindObject("Center/Drops");
    dropItem = bindObject("Center/SlotTemplate");
    bossFlag = bindObject("Center/Enemies/Boss");
    defeatFlags = bindObject("Center/Defeated");
    stageBg = bindObject("Center/StageBg");
    tex = bind<gui::UITexture>("Center/Picture");
    closeBtn = bind<gui::UIButton>("Center/BtnClose");
}

void PveBattleInfoPopup::bindEvents() {
    onClick(closeBtn.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
}

void PveBattleInfoPopup::initialize(const core::BundlePtr& bundle) {
    // A bundle without "num", or a number with no mission, returns before any widget is touched.
    if (!bundle || !bundle->contains("num")) return;
    const int32_t num = bundle->getValue<int>("num");
    const PveMissionItem* mission = PveMissionConfigData::Instance().getMissionItemById(num);
    if (!mission) return;
    if (titleLabel) titleLabel->setText(pveOrdinalPrefix(mission->Num) + mission->Name);
    if (rightLevel) rightLevel->setText(pveText("Pve_Rigth_Level1", {std::to_string(mission->Level)}));
    std::vector<engine::GameObject*> enemies;
    if (dropItem && enemyRoot)
        for (size_t i = 0; i < mission->npcList.size(); ++i)
        {
            // Slots are 120 apart, so the third enemy sits at x 240.
            engine::GameObject* enemy = slot(*dropItem, *enemyRoot, "Enemy" + std::to_string(i),
                                             120.0f * static_cast<float>(i), mission->npcList[i]);
            // The list holds team ids: the slot's text shows the team id, while card and tip use
            // its leader. A team without a record gives 0, for which pveHeroTip registers nothing.
            const int32_t leader = pveNpcLeader(mission->npcList[i]);
            pveNpcHeroCard(enemy, leader, {0.8f, 5, true});
            pveHeroTip(enemy, leader);
            enemies.push_back(enemy);
        }
    // The last team in the list is marked as the boss. Copying a local position works because the
    // flag lies under the same parent as the enemy slots.
    if (bossFlag && !enemies.empty())
        bossFlag->transform().setLocalPosition(enemies.back()->transform().localPosition());
    if (dropItem && dropRoot)
        for (size_t i = 0; i < mission->awardList.size(); ++i)
        {
            engine::GameObject* award = slot(*dropItem, *dropRoot, "Award" + std::to_string(i),
                                             120.0f * static_cast<float>(i), mission->awardList[i]);
            pveItemCard(award, mission->awardList[i], {0.8f, 5, true});
            pveItemTip(award, mission->awardList[i]);
        }
    // Hidden after both loops, since both copy it.
    if (dropItem) dropItem->setActive(false);
    auto battles = config::ProtoManager::Instance().getProto<BattleConfig>();
    // Of several battles the last one supplies backdrop, talk and picture. The empty test comes
    // first because back() on an empty list is undefined.
    auto battle = battles && !mission->BattleId.empty()
                      ? battles->getBattleConfigData(mission->BattleId.back())
                      : nullptr;
    if (battle) {
        if (stageBg)
            if (auto* tex = stageBg->getComponent<gui::UITexture>())
                m_stageBg.load(battle->gateBg.empty() ? kDefaultStageBg : battle->gateBg, tex);
        if (npcTalk) npcTalk->setText(battle->talk);
        const auto picture = heroes::herotables::picture(battle->imageResId);
        // Without a picture entry the widget is hidden rather than left with the layout's own
        // texture.
        if (tex) {
            tex->gameObject()->setActive(picture.has_value());
            if (picture) m_picture.load(picture->battleImage, tex.get());
        }
    }
    // Beaten by the player's own count, also inside a room.
    const bool beaten = num <= PvePlayerData::Instance().getMyProgress();
    // With a progress of 4, missions 1 to 4 are grey and mission 5 keeps its colour. Slot and card
    // are set separately, as pveCardSaturation reaches just the card.
    for (engine::GameObject* enemy : enemies) {
        if (auto* w = enemy->getComponent<gui::UIWidget>()) w->setSaturation(beaten ? 0 : 1);
        pveCardSaturation(enemy, beaten ? 0 : 1);
    }
    ui::setShown(defeatFlags, beaten);
}

// After an early return of initialize both textures get here without having been loaded.
void PveBattleInfoPopup::PreDestroy() {
    m_stageBg.release();
    m_picture.release();
    PanelBase::PreDestroy();
}

bool PveBattleInfoPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

}  // namespace features::campaign
