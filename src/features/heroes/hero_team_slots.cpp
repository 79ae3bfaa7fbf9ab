/*
 * Answers small questions about the player's heroes from the shared player data, falling back to
 * -1 or to the given id when that data isn't there yet.
 */
#include "features/heroes/hero_team_slots.h"

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "protocol/module_hero.pb.h"

namespace features::heroes::heroslots {

int teamSlotOf(int packPos) {
    if (packPos <= 0 || !app::PlayerData::isInstance()) return -1;
    // The team object itself may be null, which counts as standing in no slot.
    const auto& team = app::PlayerData::Instance().heroTeam;
    return team ? team->getTeamIndex(packPos) : -1;
}

int supportSlotOf(int packPos) {
    if (packPos <= 0 || !app::PlayerData::isInstance()) return -1;
    const auto& support = app::PlayerData::Instance().heroSupportTeam;
    return support ? support->getTeamIndex(packPos) : -1;
}

int heroineIdFor(int heroId) {
    if (heroId != kMaleHeroine && heroId != kFemaleHeroine) return heroId;
    if (!app::PlayerData::isInstance()) return heroId;
    // The player's own hero is used just to find its table record; the record's sex then picks the
    // id, so 300101 becomes 300201 when that value isn't 1.
    const module_hero::PBHero* own = app::PlayerData::Instance().getHeroPkgInfoAt(1);
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto record = own && heroes ? heroes->getRecord(own->base_info().hero_id()) : nullptr;
    if (!record) return heroId;
    return record->sex() == 1 ? kMaleHeroine : kFemaleHeroine;
}

}  // namespace features::heroes::heroslots
