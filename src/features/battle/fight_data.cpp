/*
 * The record is filled by SetFightData at the start, and FightEnd turns it into stars and a
 * context for the route registered under the battle's type. Without a route, FIGHT_END is posted
 * directly. The fields are shared through the singleton, so a route can change them while it runs,
 * and FightEnd works from the context it built beforehand.
 */
#include "features/battle/fight_data.h"

#include <algorithm>

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"

namespace features::battle {

void postFightEndNow() {
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_END);
}

void FightData::SetFightData(const core::BundlePtr& bundle, int32_t id, int32_t type,
                             bool isReplay) {
    IsFighting = true;
    fightData = bundle;
    // A null bundle and one without the key both give kDefaultAudioId.
    mAudioId = bundle && bundle->contains("audioId") ? bundle->getValue<int>("audioId")
                                                     : kDefaultAudioId;
    battleId = id;
    fightType = type;
    isBattleReplay = isReplay;
}

void FightData::ClearCurrentData() {
    // The numeric fields go back to -1 for no value, while fightType keeps the last battle's type.
    IsFighting = false;
    fightData = nullptr;
    isBattleReplay = false;
    Star = -1;
    mAudioId = -1;
    decId = -1;
    loop = -1;
    battleId = -1;
}

int32_t FightData::starsFor(bool isWin, int32_t srcDie, int32_t decDie) {
    // A win is scored by srcDie and a loss by decDie. With srcDie 2 and decDie 5, a win gives 2
    // stars and a loss gives 1; a count of 0 or less gives 3.
    const int32_t count = isWin ? srcDie : decDie;
    if (count <= 0) return 3;
    if (count <= 3) return 2;
    return 1;
}

void FightData::SetStar(bool isWin, int32_t srcDie, int32_t decDie) {
    Star = starsFor(isWin, srcDie, decDie);
}

int32_t FightData::IsWin(const module_fight::PBFightEndReport& report, int32_t roleId) {
    const int32_t result = report.fight_result();
    if (result == 0) return 0;
    if (report.src_id() == roleId) return result;
    // The stored result is from the source's side, so 3 - result swaps 1 and 2 for the other side:
    // a result of 1 reads as 2 there.
    if (report.dec_id() == roleId) return 3 - result;
    return 0;
}

bool FightData::isAutoType(int32_t type) {
    const auto& list = Instance().autoFightTypes;
    return std::find(list.begin(), list.end(), type) != list.end();
}

bool FightData::isNonAutoType(int32_t type) {
    const auto& list = Instance().nonautoFightTypes;
    return std::find(list.begin(), list.end(), type) != list.end();
}

void FightData::setEndRoute(int32_t type, EndRoute route) {
    // An empty route removes the entry, so FightEnd never finds an empty function to call.
    if (route) {
        m_routes[type] = std::move(route);
    } else {
        m_routes.erase(type);
    }
}

void FightData::clearEndRoutes() {
    m_routes.clear();
}

namespace {

// The tutorial's kinds a lost campaign battle sends (numbered as the guide numbers them).
constexpr int32_t kStateBattleLose = 34;          // STATE_BATTLE_LOSE
constexpr int32_t kBattleLoseNormalChouka = 45;   // battle_lose_normal_chouka

// A lost campaign battle points the player at the card draw and the loss advice; the guide
// hears of it once the loss popup is up.
void sendLossTriggers(int32_t battleId) {
    for (int32_t trigger : {kBattleLoseNormalChouka, kStateBattleLose}) {
        // Each trigger gets its own bundle, so the second message does not overwrite the values of
        // the first.
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("battleId", battleId);
        bundle->setValue("trigger", trigger);
        core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_TRIGGER, bundle);
    }
}


}  // namespace

const module_fight::PBClientHeroInfo* FightData::getHeroInfoByHeroId(
    const google::protobuf::RepeatedPtrField<module_fight::PBClientHeroInfo>& list,
    int32_t heroId) {
    for (const module_fight::PBClientHeroInfo& info : list)
        if (info.heroid() == heroId) return &info;
    return nullptr;
}

void FightData::FightEnd(bool isWin, const module_fight::PBFightEndReportList* report,
                         int32_t srcDie, int32_t decDie) {
    IsFighting = false;
    SetStar(isWin, srcDie, decDie);
    EndContext context{isWin,    report,    srcDie,         decDie, fightType,
                       battleId, Star,      isBattleReplay, fightData};
    // A type outside 0 to 17 takes the last row: no result screen.
    const int32_t type = (fightType < FirstBattle || fightType > GSAFight) ? -1 : fightType;
    // The folded value -1 is itself a key: fightType 25 looks up -1, and a route registered under
    // -1 would receive it.
    auto it = m_routes.find(type);
    if (it != m_routes.end()) {
        // Held by value: a route may replace itself while it runs.
        EndRoute route = it->second;
        route(context);
    } else {
        // ServerFight and -1 may lack a route without a warning; other types are logged.
        if (type != ServerFight && type != -1) {
            engine::Log::warning("FightData::FightEnd - no end route for battle type " +
                                 std::to_string(fightType));
        }
        postFightEndNow();
    }
    // The triggers follow the route, and the id comes from the context because the route may
    // already have cleared or replaced battleId.
    if (type == Normal && !isWin) sendLossTriggers(context.battleId);
}

}  // namespace features::battle
