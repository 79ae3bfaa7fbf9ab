#include "testing/server/campaign_world.h"

#include <optional>

#include "battle/logic/attr.h"
#include "battle/logic/battle_log.h"
#include "battle/logic/battle_random.h"
#include "battle/logic/fight_manager.h"
#include "battle/logic/report_provider.h"
#include "battle/logic/skill_mgr.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_fight.pb.h"

namespace testserver {

namespace mb = module_battle;
namespace mf = module_fight;

namespace {

constexpr int32_t kStage = 1;
constexpr int32_t kFirstBattle = 10101;
constexpr int32_t kSecondBattle = 10102;
constexpr int32_t kVisual = 1, kNew = 4, kPassed = 8;

mf::PBHeroReport hero(int32_t point, int32_t index, int32_t heroId, int32_t life, int32_t atk,
                      int32_t skill) {
    mf::PBHeroReport r;
    mf::PBClientHeroInfo* c = r.mutable_heroclient();
    c->set_heroid(heroId);
    c->set_herolevel(1);
    c->set_squarepoint(point);
    c->set_heroindex(index);
    c->set_armycount(life);
    c->set_armycountmax(life);
    c->set_angermax(100000);
    r.mutable_commonskill1()->set_skillid(skill);
    r.mutable_commonskill1()->set_param(10000);
    std::vector<int32_t> values(battle::kAttrCount, 0);
    values[mf::EM_LIFE_MAX] = life;
    values[mf::EM_ATK] = atk;
    // Every strike hits: with no critical, parry or dodge ratings the battle draws nothing
    // that changes its course, so both sides compute it alike whatever their generators.
    values[mf::EM_HIT_RATING] = 10000;
    values[mf::EM_HERO_ATK_TYPE] = 1;
    for (int32_t v : values) r.mutable_heroformula()->add_attr(v);
    r.set_hero_sex(2);
    return r;
}

mf::PBFightReport fightReport(bool playerWins) {
    mf::PBFightReport report;
    mf::PBSquareReport* own = report.mutable_square()->add_src();
    *own->add_herolist() = hero(0, 1, 1001, 1000, 100, 21001);
    own->set_level(1);
    own->set_power(200);
    mf::PBSquareReport* enemy = report.mutable_square()->add_dec();
    *enemy->add_herolist() =
        hero(0, 2, 2001, playerWins ? 300 : 100000, playerWins ? 10 : 400, 22001);
    enemy->set_level(1);
    enemy->set_owner_id(101);
    mf::PBFightControl* wave = report.mutable_control_list()->add_control();
    wave->set_srcindex(0);
    wave->set_desindex(0);
    report.set_map_id(11);
    report.set_fight_loop_max(30);
    mf::PBFightVerifyClient* verify = report.mutable_fight_verify();
    verify->set_verify_type(1);
    verify->set_fight_verify_time(1700000000);
    verify->set_rand_value(42);
    return report;
}

mb::PBBattleInfo battleRecord(int32_t id, int32_t status, int32_t star) {
    mb::PBBattleInfo b;
    b.set_id(id);
    b.set_status(status);
    b.set_star(star);
    return b;
}

}  // namespace

mf::PBFightReport sampleFightReport(bool playerWins) {
    return fightReport(playerWins);
}

CampaignWorld::CampaignWorld(TestServer& server, CampaignWorldSettings settings)
    : m_settings(std::move(settings)) {
    server.answer(mb::ID_C2S_ENTER_AREA, [this](const ClientFrame& f) { return onEnterArea(f); });
    server.answer(mb::ID_C2S_STAGES_INFO_REQ,
                  [this](const ClientFrame& f) { return onStagesInfo(f); });
    server.answer(mb::ID_C2S_ENTER_BATTLE,
                  [this](const ClientFrame& f) { return onEnterBattle(f); });
    server.answer(mb::ID_C2S_PASS_BATTLE,
                  [this](const ClientFrame& f) { return onPassBattle(f); });
}

std::vector<CampaignWorld::PassCheck> CampaignWorld::passChecks() const {
    std::lock_guard lock(m_mutex);
    return m_checks;
}

std::vector<std::string> CampaignWorld::onEnterArea(const ClientFrame& frame) {
    mb::PBMsgAreaInfo area;
    area.set_area_id(frame.as<mb::PBMsgRoleEnterArea>() ? frame.as<mb::PBMsgRoleEnterArea>()->area_id()
                                                        : 0);
    mb::PBStageInfo* stage = area.add_stage_list();
    stage->set_id(kStage);
    stage->set_battle_type(1);
    stage->set_status(kVisual | kNew);
    stage->set_star_max(6);
    mb::PBStageInfo* locked = area.add_stage_list();
    locked->set_id(2);
    locked->set_battle_type(1);
    locked->set_status(0);
    locked->set_star_max(3);
    return {TestServer::frame(mb::ID_S2C_SEND_AREA_INFO, area)};
}

std::vector<std::string> CampaignWorld::onStagesInfo(const ClientFrame& frame) {
    auto request = frame.as<mb::PBMsgStagesInfoReq>();
    mb::PBMsgStagesInfoRes res;
    res.set_client_param(request ? request->client_param() : 0);
    std::lock_guard lock(m_mutex);
    for (int32_t id : request ? request->stage_id() : decltype(request->stage_id()){}) {
        if (id != kStage) continue;
        mb::PBStageBattleInfo* info = res.add_stages();
        mb::PBStageInfo* stage = info->mutable_stage_info();
        stage->set_id(kStage);
        stage->set_battle_type(1);
        stage->set_status(kVisual | kNew);
        stage->set_star(m_firstStars);
        stage->set_star_max(6);
        *info->add_battle_info() =
            battleRecord(kFirstBattle, m_firstPassed ? kVisual | kPassed : kVisual | kNew,
                         m_firstStars);
        *info->add_battle_info() =
            battleRecord(kSecondBattle, m_firstPassed ? kVisual | kNew : 0, 0);
    }
    return {TestServer::frame(mb::ID_S2C_STAGES_INFO_RES, res)};
}

std::vector<std::string> CampaignWorld::onEnterBattle(const ClientFrame& frame) {
    auto request = frame.as<mb::PBMsgEnterBattle>();
    mb::PBMsgBattleInfo reply;
    reply.set_battle_id(request ? request->battle_id() : 0);
    *reply.mutable_report() = fightReport(m_settings.playerWins);
    {
        std::lock_guard lock(m_mutex);
        m_lastBattle = reply.battle_id();
    }
    return {TestServer::frame(mb::ID_S2C_SEND_BATTLE_INFO, reply)};
}

std::vector<std::string> CampaignWorld::onPassBattle(const ClientFrame& frame) {
    auto pass = frame.as<mb::PBMsgPassBattle>();
    if (!pass) return {};
    // The same battle, computed here from the teams the entry reply carried.
    battle::FLog log;
    battle::CSkillMgr skills(log);
    skills.OnJsonLoadSkill(m_settings.skillLines);
    battle::SeededRandom random(7);
    const int32_t roleId = m_settings.roleId;
    battle::CFightManager engine(skills, random, log,
                                 battle::FightVerifySettings{m_settings.verifyPrefix,
                                                             [roleId] { return roleId; }});
    battle::FightReportProvider provider(fightReport(m_settings.playerWins), std::nullopt, engine);
    mf::PBFightEndReportList ends;
    battle::FightReportReader::read(provider, ends);
    mf::PBFightVerify expected;
    engine.GetFightVerifyPB(expected);

    PassCheck check;
    check.clientKey = pass->fight_verify().key();
    check.serverKey = expected.key();
    check.clientLoops = pass->fight_verify().index();
    check.serverLoops = expected.index();
    check.clientResult = pass->fight_verify().fight_result();
    check.serverResult = expected.fight_result();
    check.returnCode = pass->returncode();
    check.stars = pass->result_star();
    check.digestMatched = !check.serverKey.empty() && check.clientKey == check.serverKey &&
                          check.clientLoops == check.serverLoops &&
                          check.clientResult == check.serverResult;
    std::lock_guard lock(m_mutex);
    check.battleId = m_lastBattle;
    m_checks.push_back(check);
    if (!check.digestMatched || pass->returncode() != 0 || expected.fight_result() != 1) return {};

    // A won pass: the drop, then the notice with the star and the next battle unlocked.
    m_firstPassed = true;
    m_firstStars = pass->result_star();
    mb::PBMsgPassBattleDrop drop;
    drop.set_battle_id(check.battleId);
    drop.set_star(pass->result_star());
    module_props::PBPropsInfo* item = drop.mutable_battle_drop()->mutable_drop_list()->add_props_list();
    item->set_props_id(40001);
    item->set_props_num(2);
    mb::PBMsgBattlePassInfoNotify notice;
    mb::PBStageBattleInfo* stage = notice.add_stages();
    stage->mutable_stage_info()->set_id(kStage);
    stage->mutable_stage_info()->set_battle_type(1);
    stage->mutable_stage_info()->set_status(kVisual | kNew);
    stage->mutable_stage_info()->set_star(m_firstStars);
    stage->mutable_stage_info()->set_star_max(6);
    *stage->add_battle_info() = battleRecord(kFirstBattle, kVisual | kPassed, m_firstStars);
    *stage->add_battle_info() = battleRecord(kSecondBattle, kVisual | kNew, 0);
    return {TestServer::frame(mb::ID_S2C_BATTLE_DROP, drop),
            TestServer::frame(mb::ID_S2C_BATTLE_PASS_NOTIFY, notice)};
}

}  // namespace testserver
