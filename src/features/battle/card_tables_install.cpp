/*
 * Gives the battle logic three lookups that turn an id into a card record or picture id by reading
 * the configuration tables at each call. A missing table or row comes back as nullopt from the two
 * hero lookups, not as a blank record.
 */
#include "features/battle/card_tables_install.h"

#include "app/fashion_data/fashion_manager.h"
#include "app/hero_data/hero_config.h"
#include "battle/logic/report_provider.h"
#include "config/db_configs.pb.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"

namespace features::battle {

namespace {

std::optional<::battle::HeroCardRecord> heroCard(int32_t heroId) {
    auto table = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto row = table ? table->getHeroConfigData(heroId) : nullptr;
    if (!row) return std::nullopt;
    // Filled by position, so the order of these values must follow the record's members.
    return ::battle::HeroCardRecord{row->heroId, row->heroName, row->color, row->resId,
                                    row->orientationId};
}

std::optional<::battle::NpcHeroCardRecord> npcHeroCard(int32_t npcHeroId) {
    auto table = config::ProtoManager::Instance().getProto<config::NPCHeroConfig>();
    auto row = table ? table->getNPCHeroConfigData(npcHeroId) : nullptr;
    if (!row) return std::nullopt;
    return ::battle::NpcHeroCardRecord{row->resId, row->color, row->npcName(), row->isBoss,
                                       row->orientationId};
}

std::optional<int32_t> fashionResId(int32_t fashionId) {
    return app::fashion_data::FashionManager::GetFashionResId(fashionId);
}

}  // namespace

// Until this has run, the battle logic does not have these three lookups; their order here is
// positional too.
void installCardTables() {
    ::battle::setCardTables({heroCard, npcHeroCard, fashionResId});
}

}  // namespace features::battle
