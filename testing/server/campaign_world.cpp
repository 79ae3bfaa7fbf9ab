#include "testing/server/campaign_world.h"
#include "testing/server/world/growth_world.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "battle/logic/attr.h"
#include "battle/logic/battle_log.h"
#include "battle/logic/battle_random.h"
#include "battle/logic/fight_manager.h"
#include "battle/logic/report_provider.h"
#include "battle/logic/skill_mgr.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/err_code.pb.h"

namespace testserver {

namespace mb = module_battle;
namespace mf = module_fight;
namespace mp = module_props;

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
        hero(0, 2, 1002001, playerWins ? 300 : 100000, playerWins ? 10 : 400, 22001);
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

CampaignWorld::CampaignWorld(GameWorld& world, CampaignWorldSettings settings)
    : m_world(world), m_settings(settings) {
    auto bind = [this](Reply (CampaignWorld::*member)(Session&, const ClientFrame&)) {
        return [this, member](Session& s, const ClientFrame& f) { return (this->*member)(s, f); };
    };
    world.handle(mb::ID_C2S_ENTER_AREA, bind(&CampaignWorld::onEnterArea));
    world.handle(mb::ID_C2S_STAGES_INFO_REQ, bind(&CampaignWorld::onStagesInfo));
    world.handle(mb::ID_C2S_ENTER_BATTLE, bind(&CampaignWorld::onEnterBattle));
    world.handle(mb::ID_C2S_PASS_BATTLE, bind(&CampaignWorld::onPassBattle));
    world.handle(mb::ID_C2S_BATTLE_SD_REQ, bind(&CampaignWorld::onSweep));
}

std::vector<CampaignWorld::PassCheck> CampaignWorld::passChecks() const {
    std::lock_guard lock(m_mutex);
    return m_checks;
}

namespace {

int32_t starsOf(const PlayerState& player, int32_t battle) {
    auto it = player.passedBattles.find(battle);
    return it == player.passedBattles.end() ? 0 : it->second;
}

bool passed(const PlayerState& player, int32_t battle) {
    return player.passedBattles.count(battle) != 0;
}

// Whether the account may fight the battle: the first always, the second once the first is
// passed.
bool unlocked(const PlayerState& player, int32_t battle) {
    return battle == kFirstBattle || (battle == kSecondBattle && passed(player, kFirstBattle));
}

int32_t statusOf(const PlayerState& player, int32_t battle) {
    if (passed(player, battle)) return kVisual | kPassed;
    return unlocked(player, battle) ? kVisual | kNew : 0;
}

void addStage(const PlayerState& player, mb::PBStageBattleInfo* info) {
    mb::PBStageInfo* stage = info->mutable_stage_info();
    stage->set_id(kStage);
    stage->set_battle_type(1);
    stage->set_status(kVisual | kNew);
    stage->set_star(starsOf(player, kFirstBattle) + starsOf(player, kSecondBattle));
    stage->set_star_max(6);
    for (int32_t battle : {kFirstBattle, kSecondBattle}) {
        *info->add_battle_info() =
            battleRecord(battle, statusOf(player, battle), starsOf(player, battle));
    }
}

}  // namespace

Reply CampaignWorld::onEnterArea(Session&, const ClientFrame& frame) {
    mb::PBMsgAreaInfo area;
    area.set_area_id(frame.as<mb::PBMsgRoleEnterArea>()->area_id());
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
    return Reply{{TestServer::frame(mb::ID_S2C_SEND_AREA_INFO, area)}};
}

Reply CampaignWorld::onStagesInfo(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mb::PBMsgStagesInfoReq>();
    mb::PBMsgStagesInfoRes res;
    res.set_client_param(request->client_param());
    for (int32_t id : request->stage_id()) {
        if (id == kStage) addStage(session.player, res.add_stages());
    }
    return Reply{{TestServer::frame(mb::ID_S2C_STAGES_INFO_RES, res)}};
}

Reply CampaignWorld::onEnterBattle(Session& session, const ClientFrame& frame) {
    const int32_t battle = frame.as<mb::PBMsgEnterBattle>()->battle_id();
    if (battle != kFirstBattle && battle != kSecondBattle) {
        return Reply::refuse(err_code::ERR_NO_BATTLE, "no battle " + std::to_string(battle));
    }
    if (!unlocked(session.player, battle)) {
        return Reply::refuse(err_code::ERR_BATTLE_IS_NOT_ACTIVE,
                             "battle " + std::to_string(battle) + " is locked");
    }
    if (session.player.value(mp::NUMERICAL_ENERGY) < kCampaignBattleEnergy) {
        return Reply::refuse(err_code::ERR_ROLE_ENERGY_NOT_ENOUGH, "not enough stamina");
    }
    mb::PBMsgBattleInfo reply;
    reply.set_battle_id(battle);
    *reply.mutable_report() = fightReport(m_settings.playerWins);
    {
        std::lock_guard lock(m_mutex);
        m_lastBattle[session.player.account] = battle;
    }
    return Reply{{TestServer::frame(mb::ID_S2C_SEND_BATTLE_INFO, reply)}};
}

Reply CampaignWorld::onPassBattle(Session& session, const ClientFrame& frame) {
    auto pass = frame.as<mb::PBMsgPassBattle>();
    // The same battle, computed here from the teams the entry reply carried.
    battle::FLog log;
    battle::CSkillMgr skills(log);
    skills.OnJsonLoadSkill(m_world.settings().skillLines);
    battle::SeededRandom random(7);
    const int32_t roleId = session.player.roleId;
    battle::CFightManager engine(skills, random, log,
                                 battle::FightVerifySettings{m_world.settings().verifyPrefix,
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
    {
        std::lock_guard lock(m_mutex);
        auto last = m_lastBattle.find(session.player.account);
        check.battleId = last == m_lastBattle.end() ? 0 : last->second;
        if (last != m_lastBattle.end()) m_lastBattle.erase(last);
        m_checks.push_back(check);
    }
    if (check.battleId == 0) return Reply::refuse(err_code::ERR_BATTLE_ID_WRONG, "no battle entered");
    if (!check.digestMatched || pass->returncode() != 0 || expected.fight_result() != 1) return {};

    // A won pass: the stamina, the stars, the drop into the bag; then the drop, the notice with
    // the star and the next battle unlocked, and the notices of what changed.
    PlayerState& player = session.player;
    const int32_t stars = std::clamp(pass->result_star(), 0, 3);
    player.spend(mp::NUMERICAL_ENERGY,
                 std::min<int64_t>(kCampaignBattleEnergy, player.value(mp::NUMERICAL_ENERGY)));
    player.passedBattles[check.battleId] = std::max(stars, starsOf(player, check.battleId));
    std::optional<BagItem> added = player.addItem(kCampaignDropItem, kCampaignDropCount);

    mb::PBMsgPassBattleDrop drop;
    drop.set_battle_id(check.battleId);
    drop.set_star(stars);
    if (added) {
        module_props::PBPropsInfo* item =
            drop.mutable_battle_drop()->mutable_drop_list()->add_props_list();
        item->set_props_id(kCampaignDropItem);
        item->set_props_num(kCampaignDropCount);
    }
    mb::PBMsgBattlePassInfoNotify notice;
    addStage(player, notice.add_stages());
    std::vector<std::string> out{TestServer::frame(mb::ID_S2C_BATTLE_DROP, drop),
                                 TestServer::frame(mb::ID_S2C_BATTLE_PASS_NOTIFY, notice),
                                 GameWorld::numericalNotice(player, {mp::NUMERICAL_ENERGY})};
    if (added) out.push_back(GameWorld::bagNotice({*added}, {}));
    // With the growth world set so, the role gains experience and may reach its next level; the
    // experience and the level-up notice come before the drop, as the victory screen the drop
    // opens looks for the level-up at once.
    auto* growth = dynamic_cast<GrowthWorld*>(m_world.module("growth"));
    if (growth != nullptr && growth->roleLevelAfterBattle()) {
        std::vector<std::string> levelled = GrowthWorld::onBattleWon(player);
        out.insert(out.begin(), std::make_move_iterator(levelled.begin()), std::make_move_iterator(levelled.end()));
    }
    return Reply{std::move(out)};
}

Reply CampaignWorld::onSweep(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mb::PBMsgBattleSDReq>();
    const int32_t battle = request->battle_id();
    const int32_t times = request->sd_num();
    PlayerState& player = session.player;
    if (battle != kFirstBattle && battle != kSecondBattle) {
        return Reply::refuse(err_code::ERR_NO_BATTLE, "no battle " + std::to_string(battle));
    }
    if (times < 1 || times > 10) {
        return Reply::refuse(err_code::ERR_INVALID_PARAME,
                             "sweep count " + std::to_string(times));
    }
    if (starsOf(player, battle) < 3) {
        return Reply::refuse(err_code::ERR_BATTLE_SD_STAR_NOT_ENOUGH,
                             "battle " + std::to_string(battle) + " has fewer than three stars");
    }
    const int64_t cost = static_cast<int64_t>(kCampaignBattleEnergy) * times;
    if (player.value(mp::NUMERICAL_ENERGY) < cost) {
        return Reply::refuse(err_code::ERR_ROLE_ENERGY_NOT_ENOUGH, "not enough stamina");
    }
    // The drops need a grid: refused before anything is paid when the bag has none.
    if (player.itemCount(kCampaignDropItem) == 0 &&
        static_cast<int32_t>(player.bag.size()) >= player.bagLimit) {
        return Reply::refuse(err_code::ERR_PACK_AMOUNT_MAX_LIMIT, "the bag is full");
    }
    player.spend(mp::NUMERICAL_ENERGY, cost);
    std::optional<BagItem> added = player.addItem(kCampaignDropItem, kCampaignDropCount * times);

    mb::PBMsgBattleSDRes res;
    res.set_battle_id(battle);
    res.set_sd_num(times);
    module_props::PBPropsInfo* paid = res.mutable_consume()->add_props_list();
    paid->set_props_type(mp::DROP_TYPE_NUMERICAL);
    paid->set_props_id(mp::NUMERICAL_ENERGY);
    paid->set_props_num(static_cast<int32_t>(cost));
    for (int32_t i = 0; i < times; ++i) {
        mb::PBBattleDrop* one = res.add_battle_drop();
        module_props::PBPropsInfo* item = one->mutable_drop_list()->add_props_list();
        item->set_props_type(mp::DROP_TYPE_PROPS);
        item->set_props_id(kCampaignDropItem);
        item->set_props_num(kCampaignDropCount);
    }
    *res.mutable_battle_info() = battleRecord(battle, statusOf(player, battle), starsOf(player, battle));
    return Reply{{TestServer::frame(mb::ID_S2C_BATTLE_SD_RES, res),
                  GameWorld::numericalNotice(player, {mp::NUMERICAL_ENERGY}),
                  GameWorld::bagNotice({*added}, {})}};
}

}  // namespace testserver
