/*
 * Picks the lead hero's default fashion from the sex column of the hero table, giving 0 when the
 * table or the row is absent.
 */
#include "app/fashion_data/fashion_manager.h"

#include "config/db_configs.pb.h"

#include "config/proto_manager.h"
#include "app/hero_data/hero_config.h"

namespace app::fashion_data {

int FashionManager::GetPlayerDefaultFashionId(int leadHeroId) {
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    if (!heroes) return 0;
    auto row = heroes->getRecord(leadHeroId);
    if (!row) return 0;
    return row->sex() == 1 ? kMaleDefaultFashion : kFemaleDefaultFashion;
}

}  // namespace app::fashion_data
