/*
 * Builds the popup's two rows from one battle row: old children are destroyed, then a template
 * copy per entry gets its card, its boss mark and its tip. An enemy entry first passes through a
 * table lookup that settles on one id, and card, mark and tip then share that id. The slots keep
 * no link to the row, so showing another battle means calling createGateInfoSlots again.
 */
#include "features/campaign/gate_info_slots.h"

#include <algorithm>

#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/campaign/battle_config.h"
#include "features/items/item_tips.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::campaign {

namespace {

// Cards sit at the slot's origin above its frame.
constexpr int32_t kCardDepth = 5;

// Slot 0 lies at the root's origin and the others follow to the right: with a width of 100, slot 2
// lies at 2 * 100 * 0.85 = 170. The copy is activated here, so the template itself may stay
// inactive.
engine::GameObject* newSlot(const engine::GameObject& slotTemplate, engine::GameObject& root,
                            int index, float slotWidth) {
    engine::GameObject* slot = engine::instantiate(slotTemplate, &root);
    slot->engine::Object::setName("Slot" + std::to_string(index));
    slot->transform().setLocalPosition(
        {static_cast<float>(index) * slotWidth * kGateInfoSlotScale, 0, 0});
    slot->transform().setLocalScale({kGateInfoSlotScale, kGateInfoSlotScale, kGateInfoSlotScale});
    slot->setActive(true);
    return slot;
}

// Without a card the slot stays a bare frame. The position is set after the move, as it is
// relative to the new parent.
void putCard(ui::CardBase* card, engine::GameObject& slot) {
    if (!card) return;
    engine::GameObject* go = card->gameObject();
    go->transform().setParent(&slot.transform(), false);
    go->transform().setLocalPosition({0, 0, 0});
    ui::UIWidgetDepthFixer::setBaseDepth(*go, kCardDepth);
}

// The hero an enemy slot shows: the non-player hero of the id; the battle tables also name a
// non-player team there (the battle's introduction reads its heroes from it), whose leader then
// stands for it.
int32_t enemyHero(int32_t enemy) {
    // An id that neither table knows, or a team without a leader, comes back unchanged.
    config::DBProtoManager& tables = config::DBProtoManager::Instance();
    if (tables.GetConfigItem<db_configs::npc_hero_config>(config::ConfigFile::npc_hero_config, enemy)) return enemy;
    auto team = tables.GetConfigItem<db_configs::npc_config>(config::ConfigFile::npc_config, enemy);
    return team && team->leader() > 0 ? team->leader() : enemy;
}

// Goes from the last child down, so that removing one does not shift the indices still to be
// visited.
void clear(engine::GameObject* root) {
    if (!root) return;
    for (int i = root->transform().childCount() - 1; i >= 0; --i)
        engine::destroyNow(root->transform().child(i)->gameObject());
}

}  // namespace

void GateInfoItem::setData(bool boss) {
    m_boss = boss;
    if (engine::Transform* mark = transform().find("Boss")) mark->gameObject()->setActive(boss);
}

void createGateInfoSlots(const BattleConfigData& row, const engine::GameObject& slotTemplate,
                         float slotWidth, engine::GameObject* enemyRoot,
                         engine::GameObject* dropRoot) {
    clear(enemyRoot);
    clear(dropRoot);
    if (enemyRoot) {
        const int n = std::min<int>(kGateInfoSlots, static_cast<int>(row.npcHeroIds.size()));
        for (int i = 0; i < n; ++i) {
            const int32_t enemy = enemyHero(row.npcHeroIds[static_cast<size_t>(i)]);
            engine::GameObject* slot = newSlot(slotTemplate, *enemyRoot, i, slotWidth);
            putCard(ui::CardCreater::CreateHeroCard(enemy, true), *slot);
            // The resolved hero is compared, not the id in the row: a team entry is marked when
            // its leader is the BossId.
            if (auto* item = slot->getComponent<GateInfoItem>()) item->setData(enemy == row.BossId);
            items::TipManager::Instance().RegisterTipEvent(
                slot, [enemy] { return enemy; }, items::TipManager::TipType::Hero);
        }
    }
    if (dropRoot) {
        const int n = std::min<int>(kGateInfoSlots, static_cast<int>(row.drops.size()));
        for (int i = 0; i < n; ++i) {
            const DropData& drop = row.drops[static_cast<size_t>(i)];
            engine::GameObject* slot = newSlot(slotTemplate, *dropRoot, i, slotWidth);
            putCard(ui::CardCreater::CreateCard(drop.dropId, drop.dropId, drop.dropType), *slot);
            if (auto* item = slot->getComponent<GateInfoItem>()) item->setData(false);
            // The tip callback runs later, so it holds a copy of the id rather than a reference
            // into the row.
            const int32_t id = drop.dropId;
            items::TipManager::Instance().RegisterTipEvent(slot, [id] { return id; });
        }
    }
}

}  // namespace features::campaign
