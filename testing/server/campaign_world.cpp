/*
 * Plays the server's side of the campaign: stage and battle records, entering and passing battles,
 * sweeps, star chests, stage boxes and elite resets. The constructor ties the message ids to
 * handlers that read and change the session's PlayerState. A battle is entered first, which notes
 * it for the account, and then passed, which computes the same battle again, compares the result
 * with the client's and pays out on a match. The noted battles and the log of comparisons are the
 * world's own state, guarded by m_mutex. Records sent to the client are built afresh from the
 * player, so they follow what a handler has just changed.
 */
#include "testing/server/campaign_world.h"
#include "testing/server/world/growth_world.h"
#include "testing/server/world/hero_stats.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "battle/logic/attr.h"
#include "battle/logic/battle_log.h"
#include "battle/logic/battle_random.h"
#include "battle/logic/fight_manager.h"
#include "battle/logic/report_provider.h"
#include "battle/logic/skill_mgr.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/err_code.pb.h"

namespace testserver {

namespace mb = module_battle;
namespace mf = module_fight;
namespace mh = module_hero;
namespace mp = module_props;

namespace {

constexpr int32_t kStage = 1;
constexpr int32_t kLevelStage = 2;  // waits for the role level
constexpr int32_t kEliteStage = 11;
constexpr int32_t kFirstBattle = 10101;
constexpr int32_t kSecondBattle = 10102;
constexpr int32_t kLevelStageBattle = 10201;
constexpr int32_t kLevelStageUnlock = 3;  // the stage table's UnLockLevel of stage 2
// Status bits, joined with "or". Battles use the three of them; the stages use kVisual and kNew
// together for an open stage.
constexpr int32_t kVisual = 1, kNew = 4, kPassed = 8;
// Bit 3 of a stage's status: the stage waits for the role level.
constexpr int32_t kStageLevelLock = 8;
// Bits of a stage box's status: 0 before battle 10101 is passed, 1 once it may be opened, 3 after
// it was opened.
constexpr int32_t kBoxVisual = 1, kBoxOpened = 2;
// The main heroine is the role's own card, the first of the hero pack.
constexpr int32_t kMainHeroPos = 1;

struct Award {
    int32_t item = 0;
    int32_t count = 0;
};
// Stage 1's star chests: the stars each needs and what it holds.
struct StarChest {
    int32_t star = 0;
    Award award;
};
// A pass records at most three stars and stage 1 has two battles, so one battle can earn the chest
// at 2, the one at 4 takes both, and the one at 6 takes three stars in both.
constexpr StarChest kStarChests[] = {{2, {40001, 2}}, {4, {40002, 1}}, {6, {20002, 2}}};
// The stage boxes of the stage box table, with what each holds; both open once battle 10101 is
// passed.
struct StageBox {
    int32_t id = 0;
    int32_t stage = 0;
    Award award;
};
constexpr StageBox kStageBoxes[] = {{1, kStage, {40001, 3}}, {2, kStage, {40002, 2}}};

// Builds one hero of a fight report at full strength: life is set both as the current and the
// greatest army count and again as the life attribute.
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
    // The formula's attributes are a list read by position, so zeros are sent too; leaving one out
    // would shift the attributes after it away from their enum values.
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

// Builds a battle of one hero against one. The own hero has 1000 life and 100 attack in both
// cases; playerWins changes the enemy alone, to 300 life and 10 attack for a win or 100000 and 400
// for a loss. Equal arguments give an equal report, which onPassBattle needs to compute the battle
// that onEnterBattle sent.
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
    // The single wave pairs the first own square with the first enemy square; both indexes count
    // from 0 in the lists filled above.
    mf::PBFightControl* wave = report.mutable_control_list()->add_control();
    wave->set_srcindex(0);
    wave->set_desindex(0);
    report.set_map_id(11);
    report.set_fight_loop_max(30);
    mf::PBFightVerifyClient* verify = report.mutable_fight_verify();
    verify->set_verify_type(1);
    // The time and the random value are constants rather than the clock and a generator, so that
    // the report built for the entry and the one built again for the pass do not differ.
    verify->set_fight_verify_time(1700000000);
    verify->set_rand_value(42);
    return report;
}

}  // namespace

// Makes the report reachable from other code, as fightReport itself is local to this file.
mf::PBFightReport sampleFightReport(bool playerWins) {
    return fightReport(playerWins);
}

CampaignWorld::CampaignWorld(GameWorld& world, CampaignWorldSettings settings)
    : m_world(world), m_settings(settings) {
    // Turns a member function into a callable that holds this. The CampaignWorld must therefore
    // outlive the last call the game world makes to its handlers.
    auto bind = [this](Reply (CampaignWorld::*member)(Session&, const ClientFrame&)) {
        return [this, member](Session& s, const ClientFrame& f) { return (this->*member)(s, f); };
    };
    world.handle(mb::ID_C2S_ENTER_AREA, bind(&CampaignWorld::onEnterArea));
    world.handle(mb::ID_C2S_STAGES_INFO_REQ, bind(&CampaignWorld::onStagesInfo));
    world.handle(mb::ID_C2S_ENTER_BATTLE, bind(&CampaignWorld::onEnterBattle));
    world.handle(mb::ID_C2S_PASS_BATTLE, bind(&CampaignWorld::onPassBattle));
    world.handle(mb::ID_C2S_BATTLE_SD_REQ, bind(&CampaignWorld::onSweep));
    world.handle(mb::ID_C2S_BATTLE_GET_STAR_AWARD, bind(&CampaignWorld::onStarAward));
    world.handle(mb::ID_C2S_OPEN_STAGE_BOX_REQ, bind(&CampaignWorld::onOpenBox));
    world.handle(mb::ID_C2S_JY_BATTLE_RESET_INFO_REQ, bind(&CampaignWorld::onEliteResetInfo));
    world.handle(mb::ID_C2S_JY_BATTLE_RESET_REQ, bind(&CampaignWorld::onEliteReset));
    world.handle(mb::ID_C2S_BATTLE_INFO_REQ, bind(&CampaignWorld::onBattlesInfo));
    world.handle(mb::ID_C2S_BATTLE_STATUS_REQ, bind(&CampaignWorld::onBattleStatus));
}

// Returns a copy made under the lock, so the caller can walk the list while further passes are
// being logged.
std::vector<CampaignWorld::PassCheck> CampaignWorld::passChecks() const {
    std::lock_guard lock(m_mutex);
    return m_checks.all();
}

// The list and what is written through from come out of one locked call, so a pass logged
// meanwhile cannot set them apart.
std::vector<CampaignWorld::PassCheck> CampaignWorld::passChecksFrom(std::size_t first,
                                                                    std::size_t* from) const {
    std::lock_guard lock(m_mutex);
    return m_checks.from(first, from);
}

void CampaignWorld::keepPassChecks(std::size_t count) {
    std::lock_guard lock(m_mutex);
    m_checks.keep(count);
}

namespace {

// Gives 0 for a battle that was never passed. A won battle may hold 0 stars as well, so use
// passed() to tell the two apart.
int32_t starsOf(const PlayerState& player, int32_t battle) {
    auto it = player.passedBattles.find(battle);
    return it == player.passedBattles.end() ? 0 : it->second;
}

// Goes by the presence of the entry, not by its stars: a pass won with 0 stars still counts and
// still unlocks what follows.
bool passed(const PlayerState& player, int32_t battle) {
    return player.passedBattles.count(battle) != 0;
}

// The battles this world answers for. A new one must be added here and also in stageOf, battlesOf
// and unlocked, or those will disagree about it.
bool known(int32_t battle) {
    return battle == kFirstBattle || battle == kSecondBattle || battle == kLevelStageBattle ||
           battle == kCampaignEliteBattle;
}

// An id it does not recognise falls to stage 1, so call it with a known battle. The pass handler
// does: its id was noted by onEnterBattle after the known() check.
int32_t stageOf(int32_t battle) {
    if (battle == kLevelStageBattle) return kLevelStage;
    if (battle == kCampaignEliteBattle) return kEliteStage;
    return kStage;
}

// An empty list means that there is no such stage; onStagesInfo and onStarAward use it as their
// test for that.
std::vector<int32_t> battlesOf(int32_t stage) {
    switch (stage) {
        case kStage: return {kFirstBattle, kSecondBattle};
        case kLevelStage: return {kLevelStageBattle};
        case kEliteStage: return {kCampaignEliteBattle};
        default: return {};
    }
}

// Whether the account may fight the battle: the first and the elite one always, the second once
// the first is passed. Stage 2 is not opened by this world, so its battle stays locked.
bool unlocked(const PlayerState& player, int32_t battle) {
    return battle == kFirstBattle || battle == kCampaignEliteBattle ||
           (battle == kSecondBattle && passed(player, kFirstBattle));
}

// Battle 10102 reads 0 while 10101 is not passed, 5 once it is, and 9 after its own pass. Passed
// is tested first, so a battle recorded as passed reads 9 even where unlocked() says no.
int32_t statusOf(const PlayerState& player, int32_t battle) {
    if (passed(player, battle)) return kVisual | kPassed;
    return unlocked(player, battle) ? kVisual | kNew : 0;
}

// The map holds an entry only after attempts were spent or set; without one the battle has its
// full number.
int32_t attemptsLeft(const PlayerState& player, int32_t battle) {
    auto it = player.eliteAttemptsLeft.find(battle);
    return it == player.eliteAttemptsLeft.end() ? kCampaignEliteAttempts : it->second;
}

// The player stores the resets used, and the allowance comes from the VIP level. With an allowance
// of 2 and 3 used the result is 0, not -1.
int32_t resetsLeft(const PlayerState& player, int32_t battle) {
    auto it = player.eliteResets.find(battle);
    const int32_t used = it == player.eliteResets.end() ? 0 : it->second;
    return std::max(0, campaignEliteResets(player.vipLevel) - used);
}

mb::PBBattleInfo battleRecord(const PlayerState& player, int32_t id) {
    mb::PBBattleInfo b;
    b.set_id(id);
    b.set_status(statusOf(player, id));
    b.set_star(starsOf(player, id));
    // Attempt counts are set for the elite battle alone; on the other battles both fields stay
    // unset, as those have no limit here.
    if (id == kCampaignEliteBattle) {
        b.set_basic_num(kCampaignEliteAttempts);
        b.set_left_num(attemptsLeft(player, id));
    }
    return b;
}

// An item of a drop, as the client's cards read it: its kind, its id twice (the card shows the
// item named by props_info_id) and its count.
void addProps(module_drop::PBDropList* list, const Award& award) {
    mp::PBPropsInfo* item = list->add_props_list();
    item->set_props_type(mp::DROP_TYPE_PROPS);
    item->set_props_id(award.item);
    item->set_props_info_id(award.item);
    item->set_props_num(award.count);
}

// Adds a number of the role, such as experience, as a drop entry with the type in both id fields.
// The count field has 32 bits, so an amount of 3000000000 goes out as 2147483647 instead of
// wrapping to a negative one.
void addNumerical(module_drop::PBDropList* list, int32_t type, int64_t amount) {
    mp::PBPropsInfo* item = list->add_props_list();
    item->set_props_type(mp::DROP_TYPE_NUMERICAL);
    item->set_props_id(type);
    item->set_props_info_id(type);
    item->set_props_num(static_cast<int32_t>(std::min<int64_t>(amount, INT32_MAX)));
}

// The team's experience of a won pass: one detail per seat, what it had and has. The main
// heroine's seat reads the role's experience and level (she rises with the role, whose gain the
// growth world gives); every other heroine gains kCampaignHeroExp and the levels it reaches, up
// to the role's level and her form's last. The hero notice carries the heroines that gained.
mh::PBMsgHeroNotify gainTeamExp(PlayerState& player, int64_t roleExpBefore, int32_t roleLevelBefore,
                                mb::PBBattleDrop& drop) {
    mh::PBMsgHeroNotify notice;
    for (const TeamSeat& seat : player.team) {
        auto hero = std::find_if(player.heroes.begin(), player.heroes.end(),
                                 [&seat](const OwnedHero& h) { return h.packPos == seat.packPos; });
        // A seat whose pack position matches no owned heroine gets no detail, so the details can
        // be fewer than the seats.
        if (hero == player.heroes.end()) continue;
        module_drop::PBDropHeroDetail* detail = drop.mutable_drop_detail()->add_hero_detail();
        detail->set_team_pos(seat.teamPos);
        if (hero->packPos == kMainHeroPos) {
            // The role's gain was applied before this call, so her old values must be handed in by
            // the caller; reading them here would show no gain.
            detail->set_old_exp(static_cast<int32_t>(roleExpBefore));
            detail->set_old_lvl(roleLevelBefore);
            detail->set_new_exp(static_cast<int32_t>(player.value(mp::NUMERICAL_EXP)));
            detail->set_new_lvl(player.level);
            continue;
        }
        // A heroine holds at least the experience her level begins at (the hero table's column).
        hero->exp = std::max(hero->exp, growthLevelExp(hero->level));
        detail->set_old_exp(static_cast<int32_t>(hero->exp));
        detail->set_old_lvl(hero->level);
        // The experience is added at the level cap too. What lies beyond the cap is kept and turns
        // into levels on a later pass, once the role's level has risen.
        hero->exp += kCampaignHeroExp;
        const std::optional<HeroTableRow> row = heroTableRow(hero->heroId);
        // The lower of the role's level and the form's last: role level 12 with a form that ends
        // at 10 gives 10. Without a table row, or with a last level of 0, the role's level alone
        // is the limit.
        const int32_t cap = row && row->maxLevel > 0 ? std::min(player.level, row->maxLevel) : player.level;
        while (hero->level < cap && hero->exp >= growthLevelExp(hero->level + 1)) ++hero->level;
        detail->set_new_exp(static_cast<int32_t>(hero->exp));
        detail->set_new_lvl(hero->level);
        mh::PBMsgHeroNotifyInfo* entry = notice.add_notify();
        entry->set_type(module_define::E_NOTIFY_MODIFY);
        *entry->mutable_hero() = heroRecord(*hero);
    }
    return notice;
}

// The claimed chests are kept for each stage by the stars they need, so the star count serves as
// the chest's id.
bool taken(const PlayerState& player, int32_t stage, int32_t star) {
    auto it = player.starAwardsTaken.find(stage);
    return it != player.starAwardsTaken.end() &&
           std::find(it->second.begin(), it->second.end(), star) != it->second.end();
}

bool opened(const PlayerState& player, int32_t box) {
    return std::find(player.stageBoxesOpened.begin(), player.stageBoxesOpened.end(), box) !=
           player.stageBoxesOpened.end();
}

mb::PBStageBox boxRecord(const PlayerState& player, const StageBox& box) {
    mb::PBStageBox record;
    record.set_stage_box_id(box.id);
    // Opening adds its bit and leaves the first one set, so an opened box reads 3.
    record.set_status((passed(player, kFirstBattle) ? kBoxVisual : 0) |
                      (opened(player, box.id) ? kBoxOpened : 0));
    addProps(record.mutable_drop_info(), box.award);
    return record;
}

// Lists stage 1's chests and the claimed ones whichever player is given. That suits both callers:
// fillStage calls it for stage 1, and onStarAward has refused the other stages by then.
void fillStarAwards(const PlayerState& player, mb::PBStarAwardList* list) {
    for (const StarChest& chest : kStarChests) {
        mb::PBStarAward* award = list->add_award_list();
        award->set_star(chest.star);
        addProps(award->mutable_props_list(), chest.award);
    }
    auto it = player.starAwardsTaken.find(kStage);
    if (it != player.starAwardsTaken.end())
        for (int32_t star : it->second) list->add_rece_star_award(star);
}

// Summed from the battles on demand, so no stored total can fall behind them. With 3 and 2 stars
// stage 1 has 5: enough for the chest at 4, not for the one at 6.
int32_t stageStars(const PlayerState& player, int32_t stage) {
    int32_t stars = 0;
    for (int32_t battle : battlesOf(stage)) stars += starsOf(player, battle);
    return stars;
}

// The stage's record as the area, the stage answer and the pass notice carry it.
void fillStage(const PlayerState& player, int32_t id, mb::PBStageInfo* stage) {
    stage->set_id(id);
    stage->set_star(stageStars(player, id));
    switch (id) {
        case kStage:
            stage->set_battle_type(1);
            stage->set_status(kVisual | kNew);
            // Two battles of three stars; this must grow with battlesOf(kStage).
            stage->set_star_max(6);
            fillStarAwards(player, stage->mutable_star_award_list());
            for (const StageBox& box : kStageBoxes)
                if (box.stage == id) *stage->add_stage_box_info() = boxRecord(player, box);
            break;
        case kLevelStage:
            stage->set_battle_type(1);
            // At role level 2 the status is 8, at level 3 it is 0: the level lock goes, but the
            // stage is still not marked visible or new.
            stage->set_status(player.level < kLevelStageUnlock ? kStageLevelLock : 0);
            stage->set_star_max(3);
            stage->set_open_level(kLevelStageUnlock);
            break;
        case kEliteStage:
            stage->set_battle_type(2);
            stage->set_status(kVisual | kNew);
            stage->set_star_max(3);
            break;
        default: break;
    }
}

// Adds the stage's record followed by its battles in the order battlesOf gives. For an id without
// a stage the record would hold just the id and 0 stars, so onStagesInfo filters those out first.
void addStage(const PlayerState& player, int32_t id, mb::PBStageBattleInfo* info) {
    fillStage(player, id, info->mutable_stage_info());
    for (int32_t battle : battlesOf(id)) *info->add_battle_info() = battleRecord(player, battle);
}

}  // namespace

// Only the last battle of a stage has a first-clear drop, so 10101 gives nothing while 10102 gives
// one of item 40002.
std::optional<CampaignFirstDrop> campaignFirstDrop(int32_t battle) {
    switch (battle) {
        case kSecondBattle: return CampaignFirstDrop{40002, 1};
        case kLevelStageBattle: return CampaignFirstDrop{40001, 5};
        case kCampaignEliteBattle: return CampaignFirstDrop{40002, 2};
        default: return std::nullopt;
    }
}

// Puts the player where a reset of the elite battle makes sense: three stars, no attempts left and
// at least the gold for one reset. Greater amounts of gold are kept. The resets allowed still
// depend on the VIP level, which is not touched here.
void addCampaignSample(PlayerState& player) {
    player.passedBattles[kCampaignEliteBattle] =
        std::max(3, starsOf(player, kCampaignEliteBattle));
    player.eliteAttemptsLeft[kCampaignEliteBattle] = 0;
    player.values[mp::NUMERICAL_GOLD] =
        std::max<int64_t>(player.value(mp::NUMERICAL_GOLD), kCampaignEliteResetGold);
}

// Sends the same three stages whatever area is asked for; the area id is only echoed.
Reply CampaignWorld::onEnterArea(Session& session, const ClientFrame& frame) {
    mb::PBMsgAreaInfo area;
    area.set_area_id(frame.as<mb::PBMsgRoleEnterArea>()->area_id());
    for (int32_t stage : {kStage, kLevelStage, kEliteStage})
        fillStage(session.player, stage, area.add_stage_list());
    return Reply{{TestServer::frame(mb::ID_S2C_SEND_AREA_INFO, area)}};
}

Reply CampaignWorld::onStagesInfo(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mb::PBMsgStagesInfoReq>();
    mb::PBMsgStagesInfoRes res;
    // Handed back unchanged, so the client can match the answer to its request.
    res.set_client_param(request->client_param());
    // Stages that do not exist are left out without a refusal, so the answer can be shorter than
    // the request, or empty.
    for (int32_t id : request->stage_id()) {
        if (!battlesOf(id).empty()) addStage(session.player, id, res.add_stages());
    }
    return Reply{{TestServer::frame(mb::ID_S2C_STAGES_INFO_RES, res)}};
}

// Refuses an unknown battle, then a locked one, then one out of attempts, then a lack of stamina.
// Nothing is paid on entry: stamina and elite attempts are taken in onPassBattle, and there only
// for a won battle.
Reply CampaignWorld::onEnterBattle(Session& session, const ClientFrame& frame) {
    const int32_t battle = frame.as<mb::PBMsgEnterBattle>()->battle_id();
    if (!known(battle)) {
        return Reply::refuse(err_code::ERR_NO_BATTLE, "no battle " + std::to_string(battle));
    }
    if (!unlocked(session.player, battle)) {
        return Reply::refuse(err_code::ERR_BATTLE_IS_NOT_ACTIVE,
                             "battle " + std::to_string(battle) + " is locked");
    }
    if (battle == kCampaignEliteBattle && attemptsLeft(session.player, battle) <= 0) {
        return Reply::refuse(err_code::ERR_JY_BATTLE_FIGHT_FULL,
                             "no attempts left of elite battle " + std::to_string(battle));
    }
    if (session.player.value(mp::NUMERICAL_ENERGY) < kCampaignBattleEnergy) {
        return Reply::refuse(err_code::ERR_ROLE_ENERGY_NOT_ENOUGH, "not enough stamina");
    }
    mb::PBMsgBattleInfo reply;
    reply.set_battle_id(battle);
    *reply.mutable_report() = fightReport(m_settings.playerWins);
    {
        // One battle is remembered for an account, so entering another replaces it. onPassBattle
        // takes the battle from here and not from the request.
        std::lock_guard lock(m_mutex);
        m_lastBattle[session.player.account] = battle;
    }
    return Reply{{TestServer::frame(mb::ID_S2C_SEND_BATTLE_INFO, reply)}};
}

// Runs the entered battle again on the server and compares the outcome with the client's
// verification record. The comparison is logged for passes that fail too, and rewards follow only
// for a matching, won battle that was entered before.
Reply CampaignWorld::onPassBattle(Session& session, const ClientFrame& frame) {
    auto pass = frame.as<mb::PBMsgPassBattle>();
    // The same battle, computed here from the teams the entry reply carried.
    battle::FLog log;
    battle::CSkillMgr skills(log);
    // The engine needs the skill table before the battle runs; it comes from the game world's
    // settings.
    skills.OnJsonLoadSkill(m_world.settings().skillLines);
    battle::SeededRandom random(7);
    // Copied to a local so that the callback handed to the engine holds a number and no reference
    // to the session.
    const int32_t roleId = session.player.roleId;
    battle::CFightManager engine(skills, random, log,
                                 battle::FightVerifySettings{m_world.settings().verifyPrefix,
                                                             [roleId] { return roleId; }});
    battle::FightReportProvider provider(fightReport(m_settings.playerWins), std::nullopt, engine);
    mf::PBFightEndReportList ends;
    // Reading runs the battle to its end. The verification record must be fetched after this, as
    // it describes the finished battle.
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
    // An empty server key is never a match. Without that test, a client that sent no key would
    // agree with a server that produced none.
    check.digestMatched = !check.serverKey.empty() && check.clientKey == check.serverKey &&
                          check.clientLoops == check.serverLoops &&
                          check.clientResult == check.serverResult;
    {
        // The lookup, the removal and the log entry share one lock, so two passes of the same
        // account cannot both take the battle.
        std::lock_guard lock(m_mutex);
        auto last = m_lastBattle.find(session.player.account);
        check.battleId = last == m_lastBattle.end() ? 0 : last->second;
        // An entry is good for one pass. A repeated request finds none, gets battle 0 and is
        // refused, so a win is not paid twice.
        if (last != m_lastBattle.end()) m_lastBattle.erase(last);
        m_checks.push(check);
    }
    if (check.battleId == 0) return Reply::refuse(err_code::ERR_BATTLE_ID_WRONG, "no battle entered");
    // A mismatch, a return code other than 0 or a lost battle gives an empty reply instead of a
    // refusal. The player is unchanged: no stamina and no attempt is taken, but the battle has to
    // be entered again.
    if (!check.digestMatched || pass->returncode() != 0 || expected.fight_result() != 1) return {};

    // A won pass: the stamina, the stars, the drop into the bag, the team's experience; then the
    // drop, the notice with the star and the next battle unlocked, and the notices of what changed.
    PlayerState& player = session.player;
    // The star count is the client's own and not computed here, so it is held to the valid range:
    // 5 becomes 3 and -1 becomes 0.
    const int32_t stars = std::clamp(pass->result_star(), 0, 3);
    // Must be read before passedBattles is written below, or no pass would look like the first.
    const bool firstPass = !passed(player, check.battleId);
    // Stamina was checked on entry but may have been spent since. The minimum takes what is left,
    // so a won battle is not refused for it.
    player.spend(mp::NUMERICAL_ENERGY,
                 std::min<int64_t>(kCampaignBattleEnergy, player.value(mp::NUMERICAL_ENERGY)));
    // Keeps the best result: a pass with 2 stars after one with 3 leaves 3.
    player.passedBattles[check.battleId] = std::max(stars, starsOf(player, check.battleId));
    if (check.battleId == kCampaignEliteBattle) {
        player.eliteAttemptsLeft[check.battleId] =
            std::max(0, attemptsLeft(player, check.battleId) - 1);
    }
    std::vector<BagItem> changed;
    // When the item cannot be added, the win still counts; the drop is then missing from both the
    // drop message and the bag notice.
    if (std::optional<BagItem> added = player.addItem(kCampaignDropItem, kCampaignDropCount))
        changed.push_back(*added);

    // With the growth world set so, the role gains experience and may reach its next level.
    const int64_t roleExpBefore = player.value(mp::NUMERICAL_EXP);
    // Taken before onBattleWon, which may raise experience and level; the drop's amounts and the
    // main heroine's old values are worked out from the two.
    const int32_t roleLevelBefore = player.level;
    std::vector<std::string> levelled;
    // The growth module may be absent or of another type; the cast then gives null and the role
    // gains no experience from the battle.
    auto* growth = dynamic_cast<GrowthWorld*>(m_world.module("growth"));
    if (growth != nullptr && growth->roleLevelAfterBattle()) levelled = GrowthWorld::onBattleWon(player);

    mb::PBMsgPassBattleDrop drop;
    drop.set_battle_id(check.battleId);
    drop.set_star(stars);
    mb::PBBattleDrop* battleDrop = drop.mutable_battle_drop();
    if (!changed.empty()) addProps(battleDrop->mutable_drop_list(), {kCampaignDropItem, kCampaignDropCount});
    // The difference is what the role really gained, so the entry appears only when the growth
    // world gave something.
    if (const int64_t roleExp = player.value(mp::NUMERICAL_EXP) - roleExpBefore; roleExp > 0)
        addNumerical(battleDrop->mutable_drop_list(), mp::NUMERICAL_EXP, roleExp);
    // Has to follow onBattleWon: the heroines' level cap is the role's level, and a level won in
    // this battle already raises it.
    const mh::PBMsgHeroNotify heroes = gainTeamExp(player, roleExpBefore, roleLevelBefore, *battleDrop);
    if (heroes.notify_size() > 0)
        addNumerical(battleDrop->mutable_drop_list(), mp::NUMERICAL_HERO_EXP, kCampaignHeroExp);

    // The first win of a stage's last battle: its first-clear drop, into the bag with the rest.
    std::optional<mb::PBMsgBattleFirstDropNotify> firstDrop;
    if (auto first = campaignFirstDrop(check.battleId); first && firstPass) {
        if (std::optional<BagItem> added = player.addItem(first->item, first->count)) {
            // One entry a grid: the first-clear drop may add to the grid the drop did.
            std::erase_if(changed, [&added](const BagItem& g) { return g.pos == added->pos; });
            changed.push_back(*added);
            firstDrop.emplace();
            addProps(firstDrop->mutable_drop_info(), {first->item, first->count});
        }
    }

    mb::PBMsgBattlePassInfoNotify notice;
    // Built after stars and attempts were stored. After a first win of 10101 the same notice
    // therefore shows 10102 as open, and the stage boxes too.
    addStage(player, stageOf(check.battleId), notice.add_stages());
    // The experience and the level-up notice come before the drop, as the victory screen the drop
    // opens looks for the level-up at once.
    std::vector<std::string> out = std::move(levelled);
    out.push_back(TestServer::frame(mb::ID_S2C_BATTLE_DROP, drop));
    out.push_back(TestServer::frame(mb::ID_S2C_BATTLE_PASS_NOTIFY, notice));
    out.push_back(GameWorld::numericalNotice(player, {mp::NUMERICAL_ENERGY}));
    if (heroes.notify_size() > 0) out.push_back(TestServer::frame(mh::ID_HERO_NOTIFY, heroes));
    if (firstDrop) out.push_back(TestServer::frame(mb::ID_S2C_FIRST_BATTLE_DROP_NOTIFY, *firstDrop));
    if (!changed.empty()) out.push_back(GameWorld::bagNotice(changed, {}));
    return Reply{std::move(out)};
}

// Gives the drops of several passes without running a battle. The refusals all come before the
// first change to the player, so a refused sweep costs nothing.
Reply CampaignWorld::onSweep(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mb::PBMsgBattleSDReq>();
    const int32_t battle = request->battle_id();
    const int32_t times = request->sd_num();
    PlayerState& player = session.player;
    if (!known(battle)) {
        return Reply::refuse(err_code::ERR_NO_BATTLE, "no battle " + std::to_string(battle));
    }
    // The lower bound matters for the payment: a count of 0 or below would make the cost zero or
    // negative and pass the stamina check.
    if (times < 1 || times > 10) {
        return Reply::refuse(err_code::ERR_INVALID_PARAME,
                             "sweep count " + std::to_string(times));
    }
    // Also keeps out locked battles that were never passed, as those have 0 stars; so there is no
    // separate unlocked() check.
    if (starsOf(player, battle) < 3) {
        return Reply::refuse(err_code::ERR_BATTLE_SD_STAR_NOT_ENOUGH,
                             "battle " + std::to_string(battle) + " has fewer than three stars");
    }
    // Every sweep of an elite battle spends one of its attempts.
    if (battle == kCampaignEliteBattle && attemptsLeft(player, battle) < times) {
        return Reply::refuse(err_code::ERR_JY_BATTLE_FIGHT_FULL,
                             std::to_string(times) + " sweeps of elite battle " +
                                 std::to_string(battle) + " with " +
                                 std::to_string(attemptsLeft(player, battle)) + " attempts left");
    }
    const int64_t cost = static_cast<int64_t>(kCampaignBattleEnergy) * times;
    if (player.value(mp::NUMERICAL_ENERGY) < cost) {
        return Reply::refuse(err_code::ERR_ROLE_ENERGY_NOT_ENOUGH, "not enough stamina");
    }
    // The drops need a grid: refused before anything is paid when the bag has none.
    if (!player.hasRoomFor(kCampaignDropItem)) {
        return Reply::refuse(err_code::ERR_PACK_AMOUNT_MAX_LIMIT, "the bag is full");
    }
    // The result needs no check, as the stamina was compared with this same cost above.
    player.spend(mp::NUMERICAL_ENERGY, cost);
    if (battle == kCampaignEliteBattle)
        player.eliteAttemptsLeft[battle] = attemptsLeft(player, battle) - times;
    // The bag gets the whole amount in one step, while the answer below lists the drop once for
    // each sweep. Five sweeps make one addition of five times the count and five drop entries.
    std::optional<BagItem> added = player.addItem(kCampaignDropItem, kCampaignDropCount * times);

    mb::PBMsgBattleSDRes res;
    res.set_battle_id(battle);
    res.set_sd_num(times);
    module_props::PBPropsInfo* paid = res.mutable_consume()->add_props_list();
    paid->set_props_type(mp::DROP_TYPE_NUMERICAL);
    paid->set_props_id(mp::NUMERICAL_ENERGY);
    paid->set_props_num(static_cast<int32_t>(cost));
    for (int32_t i = 0; i < times; ++i)
        addProps(res.add_battle_drop()->mutable_drop_list(), {kCampaignDropItem, kCampaignDropCount});
    *res.mutable_battle_info() = battleRecord(player, battle);
    return Reply{{TestServer::frame(mb::ID_S2C_BATTLE_SD_RES, res),
                  GameWorld::numericalNotice(player, {mp::NUMERICAL_ENERGY}),
                  GameWorld::bagNotice({*added}, {})}};
}

// Claims one star chest. The order of the refusals decides what the client is told: no such stage,
// no such chest, already claimed, too few stars, bag full.
Reply CampaignWorld::onStarAward(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mb::PBMsgGetAreaStarAwardReq>();
    const int32_t stage = request->stage_id();
    const int32_t star = request->get_award_star();
    PlayerState& player = session.player;
    if (battlesOf(stage).empty()) {
        return Reply::refuse(err_code::ERR_NO_STAGE, "no stage " + std::to_string(stage));
    }
    const StarChest* chest = nullptr;
    if (stage == kStage) {
        for (const StarChest& c : kStarChests)
            if (c.star == star) chest = &c;
    }
    // Reached for stages 2 and 11 too, which exist but have no chests, and for stage 1 with a
    // count other than 2, 4 or 6.
    if (chest == nullptr) {
        return Reply::refuse(err_code::ERR_STAR_AWARD_NOT_FOUND,
                             "stage " + std::to_string(stage) + " has no chest at " +
                                 std::to_string(star) + " stars");
    }
    if (taken(player, stage, star)) {
        return Reply::refuse(err_code::ERR_STAR_AWARD_IS_GET,
                             "the chest at " + std::to_string(star) + " stars is claimed");
    }
    if (stageStars(player, stage) < star) {
        return Reply::refuse(err_code::ERR_STAR_AWARD_NOT_ENOUGH,
                             "stage " + std::to_string(stage) + " has " +
                                 std::to_string(stageStars(player, stage)) + " of " +
                                 std::to_string(star) + " stars");
    }
    // Tested before the claim is recorded, so a full bag leaves the chest unclaimed and the player
    // can come back for it.
    if (!player.hasRoomFor(chest->award.item)) {
        return Reply::refuse(err_code::ERR_PACK_AMOUNT_MAX_LIMIT, "the bag is full");
    }
    std::optional<BagItem> added = player.addItem(chest->award.item, chest->award.count);
    std::vector<int32_t>& claimed = player.starAwardsTaken[stage];
    // Keeps the claimed list in rising order: with 2 and 6 claimed, 4 goes between them. The
    // taken() check above means no count is entered twice.
    claimed.insert(std::upper_bound(claimed.begin(), claimed.end(), star), star);

    mb::PBMsgGetAreaStarAwardRes res;
    res.set_stage_id(stage);
    // Filled after the claim is stored, so the list in the answer already names this chest as
    // received.
    fillStarAwards(player, res.mutable_star_award_list());
    res.set_star(star);
    return Reply{{TestServer::frame(mb::ID_S2C_BATTLE_GET_STAR_AWARD, res),
                  GameWorld::bagNotice({*added}, {})}};
}

// Opens one stage box. The award enters the bag and the box is marked before the answer is built,
// since boxRecord reads the mark from the player.
Reply CampaignWorld::onOpenBox(Session& session, const ClientFrame& frame) {
    const int32_t id = frame.as<mb::PBMsgOpenStageBoxReq>()->stage_box_id();
    PlayerState& player = session.player;
    const StageBox* box = nullptr;
    for (const StageBox& b : kStageBoxes)
        if (b.id == id) box = &b;
    if (box == nullptr) {
        return Reply::refuse(err_code::ERR_NO_STAGE_BOX, "no stage box " + std::to_string(id));
    }
    if (!passed(player, kFirstBattle)) {
        return Reply::refuse(err_code::ERR_STAGE_BOX_OPEN_NOT_ALLOWED,
                             "stage box " + std::to_string(id) + " opens once battle " +
                                 std::to_string(kFirstBattle) + " is passed");
    }
    if (opened(player, id)) {
        return Reply::refuse(err_code::ERR_STAGE_BOX_OPENED,
                             "stage box " + std::to_string(id) + " is opened");
    }
    // As with the chests, a full bag is refused before the box is marked, so the award is not
    // lost.
    if (!player.hasRoomFor(box->award.item)) {
        return Reply::refuse(err_code::ERR_PACK_AMOUNT_MAX_LIMIT, "the bag is full");
    }
    std::optional<BagItem> added = player.addItem(box->award.item, box->award.count);
    player.stageBoxesOpened.push_back(id);

    mb::PBMsgOpenStageBoxRes res;
    *res.mutable_stage_box() = boxRecord(player, *box);
    addProps(res.mutable_drop_list(), box->award);
    return Reply{{TestServer::frame(mb::ID_S2C_OPEN_STAGE_BOX_RES, res),
                  GameWorld::bagNotice({*added}, {})}};
}

// The checks shared by the reset price and the reset itself. Nothing returned means go on; battle
// 10101 is refused as the wrong type, an id outside the known ones as no battle.
std::optional<Reply> CampaignWorld::eliteRefusal(int32_t battle) {
    if (!known(battle)) return Reply::refuse(err_code::ERR_NO_BATTLE, "no battle " + std::to_string(battle));
    if (battle != kCampaignEliteBattle) {
        return Reply::refuse(err_code::ERR_BATTLE_TYPE,
                             "battle " + std::to_string(battle) + " is no elite battle");
    }
    return std::nullopt;
}

// Counts the resets used, not those left; a player without an entry has used none.
int32_t CampaignWorld::eliteResetsUsed(const PlayerState& player, int32_t battle) {
    auto it = player.eliteResets.find(battle);
    return it == player.eliteResets.end() ? 0 : it->second;
}

// Gives back the whole allowance of resets by dropping the counts. Attempts already spent stay
// spent.
void CampaignWorld::startEliteResetDay(PlayerState& player) { player.eliteResets.clear(); }

// Tells the price and the resets left without changing the player. It answers with 0 left instead
// of refusing; the refusal comes from resetElite.
Reply CampaignWorld::onEliteResetInfo(Session& session, const ClientFrame& frame) {
    const int32_t battle = frame.as<mb::PBMsgJYBattleResetInfoReq>()->battle_id();
    if (auto refusal = eliteRefusal(battle)) return *refusal;
    mb::PBMsgJYBattleResetInfoRes res;
    res.set_battle_id(battle);
    mp::PBPropsInfo* price = res.mutable_reset_consume()->add_props_list();
    price->set_props_type(mp::DROP_TYPE_NUMERICAL);
    price->set_props_id(mp::NUMERICAL_GOLD);
    price->set_props_num(kCampaignEliteResetGold);
    res.set_left_reset_num(resetsLeft(session.player, battle));
    return Reply{{TestServer::frame(mb::ID_S2C_JY_BATTLE_RESET_INFO_RES, res)}};
}

Reply CampaignWorld::onEliteReset(Session& session, const ClientFrame& frame) {
    return resetElite(session.player, frame.as<mb::PBMsgJYBattleResetReq>()->battle_id());
}

// Works on a player without a session, so it can be called apart from the message handler. The
// gold is the last test because spend() takes it at once: a refusal after it would keep the
// payment.
Reply CampaignWorld::resetElite(PlayerState& player, int32_t battle) {
    if (auto refusal = eliteRefusal(battle)) return *refusal;
    if (resetsLeft(player, battle) <= 0) {
        return Reply::refuse(err_code::ERR_JY_BATTLE_RESET_FAILED,
                             "no resets left of elite battle " + std::to_string(battle) +
                                 " at VIP level " + std::to_string(player.vipLevel));
    }
    // A reset restores spent attempts; with none spent it would take the gold for nothing.
    if (attemptsLeft(player, battle) >= kCampaignEliteAttempts) {
        return Reply::refuse(err_code::ERR_JY_BATTLE_RESET_FAILED,
                             "elite battle " + std::to_string(battle) + " has every attempt left");
    }
    // A result other than 0 is the error code of the failed payment, and it is passed on as the
    // refusal's code.
    if (const int32_t code = player.spend(mp::NUMERICAL_GOLD, kCampaignEliteResetGold); code != 0) {
        return Reply::refuse(code, "a reset costs " + std::to_string(kCampaignEliteResetGold) +
                                       " gold");
    }
    // Restores the full number instead of adding to what is left, so a reset made with one attempt
    // remaining gives no extra attempt.
    player.eliteAttemptsLeft[battle] = kCampaignEliteAttempts;
    // A first reset creates the entry at 0 and raises it to 1.
    ++player.eliteResets[battle];

    mb::PBMsgJYBattleResetRes res;
    *res.mutable_battle_info() = battleRecord(player, battle);
    return Reply{{TestServer::frame(mb::ID_S2C_JY_BATTLE_RESET_RES, res),
                  GameWorld::numericalNotice(player, {mp::NUMERICAL_GOLD})}};
}

// Answers in the order asked and skips unknown and repeated ids: 10102, 10102, 5 gives one record.
// Locked battles are included, with status 0.
Reply CampaignWorld::onBattlesInfo(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mb::PBMsgBattleInfoReq>();
    mb::PBMsgBattleInfoRes res;
    std::vector<int32_t> listed;
    for (int32_t id : request->battle_id()) {
        if (!known(id) || std::find(listed.begin(), listed.end(), id) != listed.end()) continue;
        listed.push_back(id);
        *res.add_battle_list() = battleRecord(session.player, id);
    }
    res.set_client_param(request->client_param());
    return Reply{{TestServer::frame(mb::ID_S2C_BATTLE_INFO_RES, res)}};
}

// Names those of the asked battles that may be fought now. Unlike onBattlesInfo it leaves out
// locked ones, so asking for 10101 and 10102 before the first win returns 10101 alone.
Reply CampaignWorld::onBattleStatus(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mb::PBMsgBattleStatusReq>();
    mb::PBMsgBattleStatusRes res;
    std::vector<int32_t> listed;
    for (int32_t id : request->battle_id()) {
        if (!known(id) || !unlocked(session.player, id) ||
            std::find(listed.begin(), listed.end(), id) != listed.end())
            continue;
        // Remembered so that a repeat of the id later in the request is skipped.
        listed.push_back(id);
        res.add_battle_id(id);
    }
    return Reply{{TestServer::frame(mb::ID_S2C_BATTLE_STATUS_RES, res)}};
}

}  // namespace testserver
