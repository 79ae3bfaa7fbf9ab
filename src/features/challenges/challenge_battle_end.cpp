// The battle ends of the challenge modes: the military exam's and the hunt's result requests
// built from the end report and the modes' caches, and the world boss's victory screen; the
// routes are installed by battle type with the rest of the modes.
#include "features/challenges/challenge_battle_end.h"

#include <string>

#include "core/bundle.h"
#include "engine/log.h"
#include "features/battle/fight_data.h"
#include "features/battle/result_screens.h"
#include "features/challenges/challenge_requests.h"
#include "features/challenges/military_info.h"
#include "features/challenges/where_go_info.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_kungfuexam.pb.h"

namespace features::challenges {

namespace {

using battle::FightData;

void logNoReport(const module_fight::PBFightEndReportList* report) {
    engine::Log::error("FightData::FightEnd - PBFightEndReportList.Count = " +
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

// The world boss: the entry request refreshes the boss screen behind; the victory screen shows
// the rank and damage the start bundle carries.
void worldBossEnd(const FightData::EndContext& ctx) {
    challenge_request::EnterWorldBossReq(1);
    core::BundlePtr extra = core::Bundle::create();
    extra->setValue("isWorldBoss", true);
    const core::BundlePtr& start = ctx.bundle;
    extra->setValue("MyRankInfo", start ? start->getValue<int>("Rank") : 0);
    extra->setValue("MyDamage", start ? start->getValue<int64_t>("Damage") : int64_t{0});
    extra->setValue("isAutoFight", start ? start->getValue<bool>("isAutoFight") : false);
    battle::showVictory(ctx, nullptr, extra);
}

void militaryEnd(const FightData::EndContext& ctx) {
    FightData::Instance().MilitaryFightEnd(ctx.isWin, ctx.report);
}

void whereGoEnd(const FightData::EndContext& ctx) {
    const int32_t difficulty = ctx.bundle ? ctx.bundle->getValue<int>("whereGoDifficult") : 0;
    FightData::Instance().WhereGoFightEnd(ctx.isWin, ctx.report, difficulty);
}

}  // namespace

void installChallengeEndRoutes() {
    FightData& data = FightData::Instance();
    data.setEndRoute(FightData::Military, militaryEnd);
    data.setEndRoute(FightData::WhereGo, whereGoEnd);
    data.setEndRoute(FightData::WorldBoss, worldBossEnd);
}

}  // namespace features::challenges

// The exam's and the hunt's ends are members of the battle's FightData; the modes define them
// here with their requests.
void features::battle::FightData::MilitaryFightEnd(
    bool isWin, const module_fight::PBFightEndReportList* report) {
    if (!report || report->end_report_size() < 1) {
        features::challenges::logNoReport(report);
        return;
    }
    std::shared_ptr<module_kungfuexam::PBKungfuInfo> info =
        features::challenges::MilitaryInfo::Instance().KungfuInfo;
    if (!info) {
        engine::Log::error(
            "FightData::MilitaryFightEnd - no military exam information; nothing "
            "is sent");
        return;
    }
    const module_fight::PBFightEndReport& first = report->end_report(0);
    const auto hero =
        features::challenges::heroStates(*info->mutable_player(), first.src_client().herolist());
    const auto enemy =
        features::challenges::heroStates(*info->mutable_enemy(), first.dec_client().herolist());
    features::challenges::challenge_request::militaryFightResultReq(isWin ? 1 : 2, hero, enemy,
                                                                    info->enemy().owner_id());
}

void features::battle::FightData::WhereGoFightEnd(bool isWin,
                                                  const module_fight::PBFightEndReportList* report,
                                                  int32_t whereGoDifficult) {
    if (!report || report->end_report_size() < 1) {
        features::challenges::logNoReport(report);
        return;
    }
    features::challenges::challenge_request::WhereGoFightResult(
        battleId, isWin ? 1 : 2, features::challenges::WhereGoInfo::Instance().IsBoss,
        whereGoDifficult);
}
