#include "features/battle/end_routes.h"

#include <memory>

#include "core/bundle.h"
#include "features/battle/fight_data.h"
#include "features/battle/result_screens.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_guild.pb.h"

namespace features::battle {

namespace {

// The guild boss: the drop, the damage dealt and whether the boss fell, from the fight reply the
// guild put into the start bundle under "res".
void guildBossEnd(const FightData::EndContext& ctx) {
    auto res = ctx.bundle ? ctx.bundle->getValue<std::shared_ptr<const module_guild::PBMsgGuildFightRes>>("res")
                          : nullptr;
    auto drop = std::make_shared<module_battle::PBMsgPassBattleDrop>();
    core::BundlePtr extra = core::Bundle::create();
    extra->setValue("isGuildBoss", true);
    if (res) {
        *drop->mutable_battle_drop()->mutable_drop_list() = res->fight_drop();
        extra->setValue("BossDamage", static_cast<int64_t>(res->damage()));
        extra->setValue("isKilledBoss", res->boss_cur_hp() < 1);
    } else {
        extra->setValue("BossDamage", int64_t{0});
        extra->setValue("isKilledBoss", false);
    }
    showVictory(ctx, drop, extra);
}

}  // namespace

void installEndRoutes() {
    FightData& data = FightData::Instance();
    const std::pair<int32_t, FightData::EndRoute> routes[] = {
        {FightData::GuildBoss, guildBossEnd},
        {FightData::ServerFight, [](const FightData::EndContext&) { postFightEndNow(); }},
    };
    for (const auto& [type, route] : routes)
        if (!data.hasEndRoute(type)) data.setEndRoute(type, route);
}

}  // namespace features::battle
