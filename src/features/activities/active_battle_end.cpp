/*
 * Decides what happens when an activity battle ends, through two handlers installed in the
 * FightData singleton as the end routes Active and ActiveQingliang. The plain handler branches on
 * win or loss, while the cool-platform one reports in both cases and first builds its data bundle
 * from the start bundle or from battle counters. Both need a battle_id in the context's bundle;
 * without it they log an error and send nothing.
 */
#include "features/activities/active_battle_end.h"

#include "engine/log.h"
#include "features/activities/active_battle_request.h"
#include "features/activities/active_data.h"
#include "features/battle/battle_hud.h"
#include "features/battle/fight_data.h"
#include "features/battle/result_screens.h"

namespace features::activities {

namespace {

using battle::FightData;

void activeEnd(const FightData::EndContext& ctx) {
    // A loss returns before the bundle is read, so it needs no battle_id.
    if (!ctx.isWin) {
        battle::showDefeat(ctx);
        return;
    }
    if (!ctx.bundle || !ctx.bundle->contains("battle_id")) {
        engine::Log::error("ActiveBattle is not contains battleId");
        return;
    }
    active_request::ActiveBattlePass(ctx.bundle->getValue<int32_t>("battle_id"), -1, nullptr);
}

void coolPlatformEnd(const FightData::EndContext& ctx) {
    if (!ctx.bundle || !ctx.bundle->contains("battle_id")) {
        engine::Log::error("ActiveBattle is not contains battleId");
        return;
    }
    // Without an activeBattleId the type is -1, which matches neither fallback in
    // coolPlatformPassData; the data then comes from the start bundle or stays empty.
    const int32_t activeType =
        ctx.bundle->contains("activeBattleId") ? ctx.bundle->getValue<int32_t>("activeBattleId") : -1;
    const int32_t rounds = FightData::Instance().loop;
    // The damage the battle counter shows.
    active_request::ActiveBattlePass(ctx.bundle->getValue<int32_t>("battle_id"), activeType,
                                     coolPlatformPassData(activeType, ctx.bundle, rounds, battle::enemyDamageSoFar()));
}

}  // namespace

core::BundlePtr coolPlatformPassData(int32_t activeType, const core::BundlePtr& start, int32_t rounds,
                                     int64_t damage) {
    auto data = core::Bundle::create();
    // The start bundle's own value wins over the counters. Its stored type picks the getter:
    // int32_t is read as such, everything else as int64_t.
    if (start && start->contains("data")) {
        const std::type_info* type = start->getTypeOf("data");
        if (type && *type == typeid(int32_t))
            data->setValue("data", start->getValue<int32_t>("data"));
        else
            data->setValue("data", start->getValue<int64_t>("data"));
    } else if (activeType == ACTIVE_QING_LIANG_TAI) {
        data->setValue("data", rounds < 0 ? 0 : rounds);
    } else if (activeType == ACTIVE_TIAO_ZHAN_ORVEL) {
        // Negative damage is clamped to 0, and the literal is int64_t so that "data" has the same
        // type either way.
        data->setValue("data", damage < 0 ? int64_t{0} : damage);
    }
    // Other activity types get an empty bundle, never null.
    return data;
}

void installActiveBattleEndRoutes() {
    FightData& data = FightData::Instance();
    data.setEndRoute(FightData::Active, activeEnd);
    data.setEndRoute(FightData::ActiveQingliang, coolPlatformEnd);
}

}  // namespace features::activities
