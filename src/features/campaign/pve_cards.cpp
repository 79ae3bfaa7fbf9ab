/*
 * Makes the hero, item and face cards of the team screens and fits them into holders. The makers
 * differ in which CardCreater call they use; they all end in put, which removes the holder's old
 * card, attaches the new one and applies scale and depth. pveCardOf finds a card again among the
 * holder's children, which put and pveCardSaturation rely on. Tips are registered on the slot
 * object, not on the card.
 */
#include "features/campaign/pve_cards.h"

#include "config/npc_config.h"
#include "config/proto_manager.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/items/item_tips.h"
#include "protocol/module_define.pb.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::campaign {

namespace {
// Item cards of the team screens show items (props type 2).
constexpr int32_t kItemType = 2;

// Takes charge of the new card: without a holder it is destroyed, as nothing else would own it. If
// no card was made, the holder keeps its old one.
ui::CardBase* put(ui::CardBase* card, engine::GameObject* holder, PveCardLook look) {
    if (!card) return nullptr;
    if (!holder) {
        engine::destroyNow(card->gameObject());
        return nullptr;
    }
    // Destroyed at once, since pveCardOf returns the first card it meets and an old one still
    // attached would hide the new one.
    if (ui::CardBase* old = pveCardOf(holder)) engine::destroyNow(old->gameObject());
    engine::GameObject* go = card->gameObject();
    // Position and scale are local values, so they are set after the new parent.
    go->transform().setParent(&holder->transform(), false);
    go->transform().setLocalPosition({0, 0, 0});
    go->transform().setLocalScale({look.scale, look.scale, look.scale});
    ui::UIWidgetDepthFixer::setBaseDepth(*go, look.depth);
    return card;
}
}  // namespace

int32_t pveNpcLeader(int32_t npcId) {
    auto npcs = config::ProtoManager::Instance().getProto<config::NPCConfig>();
    auto team = npcs ? npcs->getNPCConfigData(npcId) : nullptr;
    return team ? team->leader : 0;
}

// Looks at direct children only; those without a card, such as labels, are passed over.
ui::CardBase* pveCardOf(engine::GameObject* holder) {
    if (!holder) return nullptr;
    for (int i = 0; i < holder->transform().childCount(); ++i)
        if (auto* card = holder->transform().child(i)->gameObject()->getComponent<ui::CardBase>())
            return card;
    return nullptr;
}

ui::CardBase* pveNpcHeroCard(engine::GameObject* holder, int32_t npcHeroId, PveCardLook look) {
    ui::CardBase* card = ui::CardCreater::CreateHeroCard(npcHeroId, true, look.saturation);
    return put(card, holder, look);
}

ui::CardBase* pveHeroCard(engine::GameObject* holder, int32_t heroId, PveCardLook look) {
    ui::CardBase* card = ui::CardCreater::CreateHeroCard(heroId, false, look.saturation);
    return put(card, holder, look);
}

ui::CardBase* pveItemCard(engine::GameObject* holder, int32_t itemId, PveCardLook look) {
    ui::CardBase* card = ui::CardCreater::CreateCard(itemId, itemId, kItemType, look.saturation);
    return put(card, holder, look);
}

ui::CardBase* pveFaceCard(engine::GameObject* holder, const module_define::PBRoleDisplay& role,
                          PveCardLook look) {
    ui::CardBase* card = ui::CardCreater::CreateHeroFace(role, look.saturation);
    return put(card, holder, look);
}

void pveCardSaturation(engine::GameObject* holder, float saturation) {
    if (ui::CardBase* card = pveCardOf(holder)) card->setSaturation(saturation);
}

// Ids of 0 or less get no tip, which covers the 0 that pveNpcLeader gives for an unknown team. The
// id is captured by value, so the callback does not depend on the caller's variable.
void pveHeroTip(engine::GameObject* slot, int32_t heroId) {
    if (!slot || heroId <= 0) return;
    items::TipManager::Instance().RegisterTipEvent(
        slot, [heroId] { return heroId; }, items::TipManager::TipType::Hero);
}

void pveItemTip(engine::GameObject* slot, int32_t itemId) {
    if (!slot || itemId <= 0) return;
    items::TipManager::Instance().RegisterTipEvent(slot, [itemId] { return itemId; });
}

}  // namespace features::campaign
