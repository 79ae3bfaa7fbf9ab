#include "features/battle/fight_data.h"

#include <algorithm>

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/challenges/challenge_requests.h"
#include "features/challenges/military_info.h"
#include "features/challenges/where_go_info.h"
#include "protocol/module_kungfuexam.pb.h"

namespace battle {

void postFightEndNow() {
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_END);
}

void FightData::SetFightData(const core::BundlePtr& bundle, int32_t id, int32_t type,
                             bool isReplay) {
    IsFighting = true;
    fightData = bundle;
    mAudioId = bundle && bundle->contains("audioId") ? bundle->getValue<int>("audioId")
                                                     : kDefaultAudioId;
    battleId = id;
    fightType = type;
    isBattleReplay = isReplay;
}

void FightData::ClearCurrentData() {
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
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("battleId", battleId);
        bundle->setValue("trigger", trigger);
        core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_TRIGGER, bundle);
    }
}

void logNoReport(const module_fight::PBFightEndReportList* report) {
    engine::Log::info("FightData::FightEnd - PBFightEndReportList.Count = " +
                      std::to_string(report ? report->end_report_size() : 0));
}

// One side's hero states for the exam: each cached hero in order, with what the report says of
// it when it fought; the fought hit points are written back into the cache.
module_kungfuexam::PBKungfuHpList heroStates(
    module_kungfuexam::PBKungfuRoleInfo& side,
    const google::protobuf::RepeatedPtrField<module_fight::PBClientHeroInfo>& fought) {
    module_kungfuexam::PBKungfuHpList list;
    for (module_kungfuexam::PBKungfuHeroInfo& hero :
         *side.mutable_hero_list()->mutable_hero_list()) {
        module_kungfuexam::PBKungfuHp* hp = list.add_cur_hp();
        hp->set_hero_index(hero.hero_index());
        if (const module_fight::PBClientHeroInfo* info =
                FightData::getHeroInfoByHeroId(fought, hero.simple_info().hero_id())) {
            hp->set_cur_anger(info->anger());
            hp->set_cur_hp(info->armycount());
            hero.set_hp(info->armycount());
            hp->set_square_pos(info->squarepoint() + 1);
        } else {
            hp->set_cur_anger(0);
            hp->set_cur_hp(hero.hp());
            hp->set_square_pos(0);
        }
    }
    return list;
}

}  // namespace

const module_fight::PBClientHeroInfo* FightData::getHeroInfoByHeroId(
    const google::protobuf::RepeatedPtrField<module_fight::PBClientHeroInfo>& list,
    int32_t heroId) {
    for (const module_fight::PBClientHeroInfo& info : list)
        if (info.heroid() == heroId) return &info;
    return nullptr;
}

void FightData::MilitaryFightEnd(bool isWin, const module_fight::PBFightEndReportList* report) {
    if (!report || report->end_report_size() < 1) {
        logNoReport(report);
        return;
    }
    std::shared_ptr<module_kungfuexam::PBKungfuInfo> info =
        features::MilitaryInfo::Instance().KungfuInfo;
    if (!info) {
        engine::Log::error("FightData::MilitaryFightEnd - no military exam information; nothing "
                           "is sent");
        return;
    }
    const module_fight::PBFightEndReport& first = report->end_report(0);
    const auto hero = heroStates(*info->mutable_player(), first.src_client().herolist());
    const auto enemy = heroStates(*info->mutable_enemy(), first.dec_client().herolist());
    features::challenge_request::militaryFightResultReq(isWin ? 1 : 2, hero, enemy,
                                                        info->enemy().owner_id());
}

void FightData::WhereGoFightEnd(bool isWin, const module_fight::PBFightEndReportList* report,
                                int32_t whereGoDifficult) {
    if (!report || report->end_report_size() < 1) {
        logNoReport(report);
        return;
    }
    features::challenge_request::WhereGoFightResult(
        battleId, isWin ? 1 : 2, features::WhereGoInfo::Instance().IsBoss, whereGoDifficult);
}

void FightData::FightEnd(bool isWin, const module_fight::PBFightEndReportList* report,
                         int32_t srcDie, int32_t decDie) {
    IsFighting = false;
    SetStar(isWin, srcDie, decDie);
    EndContext context{isWin,    report,    srcDie,         decDie, fightType,
                       battleId, Star,      isBattleReplay, fightData};
    // A type outside 0 to 17 takes the last row: no result screen.
    const int32_t type = (fightType < FirstBattle || fightType > GSAFight) ? -1 : fightType;
    auto it = m_routes.find(type);
    if (it != m_routes.end()) {
        // Held by value: a route may replace itself while it runs.
        EndRoute route = it->second;
        route(context);
    } else {
        if (type != ServerFight && type != -1) {
            engine::Log::warning("FightData::FightEnd - no end route for battle type " +
                                 std::to_string(fightType));
        }
        postFightEndNow();
    }
    if (type == Normal && !isWin) sendLossTriggers(context.battleId);
}

}  // namespace battle
