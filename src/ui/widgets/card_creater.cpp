/*
 * Makes small cards by asking the one shared maker for a blank card, marking its saturation flags
 * and then having the same maker fill it. Every creating method follows that order and returns
 * null when there is no maker or the maker gives no card. Which blank card and which setter are
 * used depends on the props type, the `npc` flag or the method called. A layer reset empties the
 * shared slot, so creation yields null until the next install.
 */
#include "ui/widgets/card_creater.h"

#include "config/npc_config.h"
#include "config/proto_manager.h"
#include "engine/log.h"
#include "ui/framework/layer_services.h"

namespace ui {

namespace {

// The slot is built on the first call, so it can be used during static initialisation whatever the
// order of the source files.
std::shared_ptr<ICardMaker>& maker() {
    static std::shared_ptr<ICardMaker> installed;
    return installed;
}

bool isHeroProps(int32_t type) {
    return type == 4 || type == 8 || type == 17;
}

}  // namespace

void CardCreater::install(std::shared_ptr<ICardMaker> m) {
    maker() = std::move(m);
}

std::shared_ptr<ICardMaker> CardCreater::installed() {
    return maker();
}

// A null card passes straight through, so callers test the result once, after this call.
CardBase* CardCreater::made(CardBase* card, bool saturation) {
    // The flags come before the content: the cards choose their materials when it arrives.
    if (card) card->contentSaturation = card->frameSaturation = saturation;
    return card;
}

CardBase* CardCreater::CreateCard(int32_t id, int32_t infoId, int32_t type, bool saturation) {
    // On this path `infoId` is ignored; in the item branch below `id` is.
    if (isHeroProps(type)) return CreateHeroCard(id, false, saturation);
    ICardMaker* m = maker().get();
    if (!m) return nullptr;
    CardBase* card = made(m->newSmallItemCard(), saturation);
    if (card) m->setItem(*card, infoId, type == 5 || type == 105);
    return card;
}

CardBase* CardCreater::CreateHeroCard(int32_t id, bool npc, bool saturation) {
    ICardMaker* m = maker().get();
    if (!m) return nullptr;
    CardBase* card = made(m->newSmallHeroCard(), saturation);
    if (!card) return nullptr;
    if (npc) {
        m->setNpcId(*card, id);
    } else {
        m->setHeroId(*card, id);
    }
    return card;
}

CardBase* CardCreater::CreateHeroFace(const module_define::PBRoleDisplay& role, bool saturation) {
    ICardMaker* m = maker().get();
    if (!m) return nullptr;
    CardBase* card = made(m->newSmallHeroCard(), saturation);
    if (card) m->setHeroCardFace(*card, role);
    return card;
}

CardBase* CardCreater::CreateNpcCard(int32_t npcId, bool saturation) {
    ICardMaker* m = maker().get();
    if (!m) return nullptr;
    CardBase* card = made(m->newSmallHeroCard(), saturation);
    if (!card) return nullptr;
    auto teams = config::ProtoManager::Instance().getProto<config::NPCConfig>();
    // The blank card is already made here, so a missing team table, like an unknown team, still
    // gives a card, with its flags set but no hero.
    auto team = teams ? teams->getNPCConfigData(npcId) : nullptr;
    if (team) m->setNpcId(*card, team->leader);
    return card;
}

}  // namespace ui

// Back to its defaults with the rest of the layer (ui::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledCardCreater0 =
    ui::services().onReset("ui::CardCreater", [] { ui::CardCreater::install(nullptr); });
}  // namespace
