/*
 * Runs a ladder of exam fights from one record per account, kept in memory and created when first
 * needed. The constructor ties the exam's request ids to handlers; a handler that touches a record
 * takes the mutex, fetches the record, refuses before changing anything, then updates it and
 * builds the reply from the new state. Asking for a fight marks it as handed out, and only then
 * can a result move the ladder on, open a chest and refill the opponent. Cures, resets and
 * purchases work on counters in the same record, with gold taken through the game world. Private
 * helpers that read or change records rely on the caller holding the mutex.
 */
#include "testing/server/world/kungfu_world.h"

#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_arena.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_kungfuexam.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/campaign_world.h"
#include "testing/server/test_server.h"
#include "testing/server/world/chat_world.h"
#include "testing/server/world/hero_stats.h"

namespace testserver {

namespace {

namespace mk = module_kungfuexam;
// The current fight number passes this by one after the final win, so a test for greater than this
// means the ladder is finished. It is also the chest chosen when a request names none.
constexpr std::int32_t kLastFight = 15;

// The index written here is the slot number the client quotes back in its result, and checkClaim
// and apply find the hero by it. Current and maximum hit points travel together, so a wounded hero
// shows as wounded.
void addHero(mk::PBKungfuRoleInfo& side, const KungfuWorld::Hero& h, std::int32_t level) {
    mk::PBKungfuHeroInfo* hero = side.mutable_hero_list()->add_hero_list();
    hero->mutable_simple_info()->set_hero_id(h.heroId);
    hero->mutable_simple_info()->set_hero_level(level);
    hero->set_hero_index(h.index);
    hero->set_hp(h.hp);
    hero->set_max_hp(h.maxHp);
}

// Only adds an entry to a reply's drop list; no account balance is touched here.
void silver(module_drop::PBDropList& list, std::int32_t amount) {
    auto* props = list.add_props_list();
    props->set_props_type(module_props::DROP_TYPE_NUMERICAL);
    props->set_props_id(2);
    props->set_props_num(amount);
}

// One side's claim against the heroes this world sent: every hero known, no hit points above
// what it had nor below 0. Empty when the claim holds, else why not.
std::string checkClaim(const mk::PBKungfuHpList& claim, const std::vector<KungfuWorld::Hero>& sent) {
    // Only slots named in the claim are looked at. An empty claim therefore holds, and apply then
    // leaves the hit points as they were.
    for (const mk::PBKungfuHp& hp : claim.cur_hp()) {
        const KungfuWorld::Hero* hero = nullptr;
        for (const auto& h : sent)
            if (h.index == hp.hero_index()) hero = &h;
        // This has to come before the hit point test below, which reads through the pointer.
        if (hero == nullptr) return "hero slot " + std::to_string(hp.hero_index()) + " is not in the exam";
        // The upper bound is the current hit points, not the maximum, so a fight can wound a hero
        // but not heal one. With 300 left, 0 to 300 is accepted while -1 and 301 are refused.
        if (hp.cur_hp() < 0 || hp.cur_hp() > hero->hp)
            return "hero slot " + std::to_string(hp.hero_index()) + " claims " +
                   std::to_string(hp.cur_hp()) + " hit points, it had " + std::to_string(hero->hp);
    }
    return {};
}

// The price of the next reset bought, in gold.
void goldPrice(module_drop::PBConsume& consume, std::int32_t gold) {
    auto* price = consume.add_props_list();
    price->set_props_type(module_props::DROP_TYPE_NUMERICAL);
    price->set_props_id(module_props::NUMERICAL_GOLD);
    price->set_props_num(gold);
}

// Does no checking of its own: onFightResult calls it only after checkClaim has accepted both
// sides. Slots the claim leaves out keep their hit points.
void apply(const mk::PBKungfuHpList& claim, std::vector<KungfuWorld::Hero>& heroes) {
    for (const mk::PBKungfuHp& hp : claim.cur_hp())
        for (auto& h : heroes)
            if (h.index == hp.hero_index()) h.hp = hp.cur_hp();
}

}  // namespace

KungfuWorld::KungfuWorld(GameWorld& world, KungfuWorldSettings settings)
    : m_world(world), m_settings(settings) {
    // Turns a member function into a handler that captures this object's address, so the object
    // must stay alive and in place for as long as the world may call the handlers.
    auto bind = [this](Reply (KungfuWorld::*member)(Session&, const ClientFrame&)) {
        return [this, member](Session& s, const ClientFrame& f) { return (this->*member)(s, f); };
    };
    world.handle(mk::ID_ENTER_KUNGFU_REQ, bind(&KungfuWorld::onEnter));
    world.handle(mk::ID_KUNGFU_FIGHT_INFO_REQ, bind(&KungfuWorld::onFightInfo));
    world.handle(mk::ID_KUNGFU_FIGHT_RESULT_REQ, bind(&KungfuWorld::onFightResult));
    world.handle(mk::ID_KUNGFU_GET_BOX_AWARD_REQ, bind(&KungfuWorld::onBox));
    world.handle(mk::ID_KUNGFU_CURE_HERO_REQ, bind(&KungfuWorld::onCure));
    world.handle(mk::ID_KUNGFU_CURE_HERO_INFO_REQ, bind(&KungfuWorld::onCurePrice));
    world.handle(mk::ID_KUNGFU_RESET_REQ, bind(&KungfuWorld::onReset));
    world.handle(mk::ID_KUNGFU_SET_SQUARE_REQ, bind(&KungfuWorld::onSquare));
    world.handle(mk::ID_CONFIRM_KUNGFU_SQUARE_REQ, bind(&KungfuWorld::onConfirm));
    world.handle(mk::ID_KUNGFU_BUY_CURE_INFO_REQ, bind(&KungfuWorld::onBuyCureInfo));
    world.handle(mk::ID_KUNGFU_BUY_CURE_REQ, bind(&KungfuWorld::onBuyCure));
    world.handle(mk::ID_BUY_RESET_NUM_REQ, bind(&KungfuWorld::onBuyReset));
}

// Builds the starting state for a new account and for a reset. What is not set here keeps the
// struct's defaults: fight 1, nothing handed out, no cures bought, no wins.
KungfuWorld::Exam KungfuWorld::fresh() const {
    Exam e;
    // The values are hero id, slot 0, current and maximum hit points, so both sides start unhurt.
    // Other code reads element 0 of each list without a size check, so neither list may be left
    // empty.
    e.own.push_back({m_settings.heroId, 0, m_settings.heroHp, m_settings.heroHp});
    e.enemy.push_back({m_settings.enemyHeroId, 0, m_settings.enemyHp, m_settings.enemyHp});
    // Having a key here is what gives a fight a chest: onFightResult and onBox both look the
    // number up before using it. The map's order also makes replies list the chests as 5, 10, 15.
    for (std::int32_t n : {5, 10, 15}) e.chests[n] = 0;
    e.cures = m_settings.cures;
    e.resets = m_settings.resets;
    e.resetPurchases = m_settings.resetPurchases;
    return e;
}

// Reads the count at the moment of the call, so callers change the record first and build the
// notice afterwards.
std::string KungfuWorld::resetsNotice(const Exam& e) {
    constexpr std::int32_t kExamActivity = 30;
    module_core::PBMsgActiveListNotify list;
    module_core::PBActiveOpen* open = list.add_active_list();
    open->set_active_id(kExamActivity);
    open->set_open(1);
    open->set_red_point(e.resets);
    return TestServer::frame(module_core::ID_S2C_ACTIVE_LIST_NOTIFY, list);
}

// The caller must hold the mutex for as long as it uses the returned reference. Adding other
// accounts does not invalidate it, since map entries stay in place.
KungfuWorld::Exam& KungfuWorld::examOf(const PlayerState& player) {
    auto it = m_exams.find(player.account);
    if (it == m_exams.end()) it = m_exams.emplace(player.account, fresh()).first;
    return it->second;
}

// Takes the mutex itself, which is not recursive, so it must not be called by code that already
// holds it. An account without a record gets a fresh one first, and the count is added on top of
// its starting resets.
std::string KungfuWorld::addResets(const PlayerState& player, std::int32_t count) {
    std::lock_guard lock(m_mutex);
    Exam& e = examOf(player);
    e.resets += count;
    return resetsNotice(e);
}

// Looks the account up without examOf, so asking about an account that never entered stores
// nothing.
KungfuWorld::Exam KungfuWorld::exam(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_exams.find(account);
    return it == m_exams.end() ? fresh() : it->second;
}

// With a role at level 20, a hero at 35 is shown at 20, one at 0 is shown at 1, and one the
// account lacks is shown at 20.
std::int32_t KungfuWorld::ownLevel(const PlayerState& player, std::int32_t heroId) {
    // The upper bound is raised to at least 1 because clamp is undefined when its upper bound lies
    // below its lower one.
    for (const OwnedHero& h : player.heroes)
        if (h.heroId == heroId) return std::clamp(h.level, 1, std::max(player.level, 1));
    return std::max(player.level, 1);
}

std::int64_t KungfuWorld::examinerPower(std::int32_t level) const {
    // The power the hero table gives the exam's own heroine at the examiner's level, in the
    // proportion of the examiner's hit points to hers.
    const std::int64_t own = heroFightInfo(OwnedHero{0, m_settings.heroId, level}).power();
    // Multiplies before dividing, as dividing the two hit point values first would truncate to 0
    // whenever the examiner has fewer. With the default 300 against 1000, a power of 5000 gives
    // 1500. Hero hit points of 0 or less give 0 instead of a division by zero.
    return m_settings.heroHp > 0 ? own * m_settings.enemyHp / m_settings.heroHp : 0;
}

// Shared by the enter, result and reset replies. It copies the record as it stands, so callers
// finish their changes before calling it.
void KungfuWorld::fillRecord(const Exam& e, const PlayerState& role, mk::PBKungfuInfo& info) const {
    info.set_cur_battle_num(e.fight);
    mk::PBKungfuRoleInfo* player = info.mutable_player();
    player->mutable_role()->set_role_type(module_define::E_ARENA_ROLE);
    player->mutable_role()->set_role_id(role.roleId);
    // The player's own card: the role as others see it, with its max power.
    module_define::PBRoleDisplay* mine = player->mutable_role_display();
    fillDisplay(role, mine);
    // Set after fillDisplay so that this power is the one sent, whatever the display fill wrote.
    mine->set_power(m_world.maxPower(role));
    for (const Hero& h : e.own) addHero(*player, h, ownLevel(role, h.heroId));
    // The examiners stand at the role's level.
    const std::int32_t examinerLevel = std::max(role.level, 1);
    // After the last win the fight number is 16, and the record goes out with no enemy side at
    // all.
    if (e.fight <= kLastFight) {
        mk::PBKungfuRoleInfo* enemy = info.mutable_enemy();
        enemy->mutable_role()->set_role_type(module_define::E_ARENA_NPC);
        // The opponent's id is derived from the fight number, so fight 7 gives 3007. onFightResult
        // expects the same sum back as the owner id, so the two places must change together.
        enemy->mutable_role()->set_role_id(3000 + e.fight);
        enemy->set_owner_id(3000 + e.fight);
        enemy->mutable_role_display()->set_is_npc(true);
        // A non-player team's face is its team record: the exam panel shows that team's leader.
        enemy->mutable_role_display()->set_face_id(3000 + e.fight);
        enemy->mutable_role_display()->set_role_name("Examiner " + std::to_string(e.fight));
        enemy->mutable_role_display()->set_role_lvl(examinerLevel);
        // Scales one examiner's power by the number of heroes on the enemy side; fresh() puts one
        // there, so the factor is 1.
        enemy->mutable_role_display()->set_power(examinerPower(examinerLevel) * static_cast<std::int64_t>(e.enemy.size()));
        for (const Hero& h : e.enemy) addHero(*enemy, h, examinerLevel);
    }
    for (const auto& [n, state] : e.chests) {
        auto* box = info.mutable_box_state()->add_box_state();
        box->set_battle_num(static_cast<std::uint32_t>(n));
        box->set_box_state(state);
    }
}

// The first visit creates the record through examOf; later visits show the ladder where it was
// left.
Reply KungfuWorld::onEnter(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    const Exam& e = examOf(session.player);
    mk::PBMsgEnterKungfuRes res;
    fillRecord(e, session.player, *res.mutable_kungfu_info());
    // Each hero is placed on the square that matches its slot number. These positions come from
    // the record alone, not from an earlier formation request.
    for (const Hero& h : e.own) {
        auto* square = res.mutable_square()->add_square_list();
        square->set_hero_index(h.index);
        square->set_square_index(h.index);
        square->set_pack_pos(h.index);
    }
    // One drop list for each chest key that fresh() creates, all with the same content. If the set
    // of chest fights changes, this count must change with it.
    for (int i = 0; i < 3; ++i) {
        auto* chest = res.add_drop_list()->add_props_list();
        chest->set_props_type(module_props::DROP_TYPE_PROPS);
        chest->set_props_id(m_settings.chestItem);
        chest->set_props_info_id(m_settings.chestItem);
        chest->set_props_num(m_settings.chestCount);
    }
    res.set_next_cure_cost(m_settings.cureCost);
    res.set_remain_cure_num(e.cures);
    res.set_remain_reset_num(e.resets);
    res.set_remain_buy_reset_num(e.resetPurchases);
    goldPrice(*res.mutable_buy_reset_consume(), m_settings.resetPrice);
    return Reply{{resetsNotice(e), TestServer::frame(mk::ID_ENTER_KUNGFU_RES, res)}};
}

// Hands out the current fight without using anything up, so asking twice before a result gives the
// same fight with the same hit points.
Reply KungfuWorld::onFightInfo(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Exam& e = examOf(session.player);
    if (e.fight > kLastFight) return Reply::refuse(err_code::ERR_KUNGFU_NO_ENEMY, "the exam is done");
    // One hero with hit points left is enough. When all are at 0, a cure or a reset has to come
    // first.
    bool standing = false;
    for (const Hero& h : e.own) standing = standing || h.hp > 0;
    if (!standing) return Reply::refuse(err_code::ERR_KUNGFU_ROLE_DEAD, "every hero has fallen");
    // The sample battle with the exam's kept hit points on both sides.
    module_fight::PBFightReport report = sampleFightReport(true);
    // Only the first hero on each side of the sample is overwritten, which matches the single hero
    // per side in fresh(). The sample must already hold that first entry, because indexed access
    // does not create one.
    auto* own = report.mutable_square()->mutable_src(0)->mutable_herolist(0)->mutable_heroclient();
    own->set_heroid(e.own[0].heroId);
    own->set_armycount(e.own[0].hp);
    own->set_armycountmax(e.own[0].maxHp);
    auto* foe = report.mutable_square()->mutable_dec(0)->mutable_herolist(0)->mutable_heroclient();
    foe->set_heroid(e.enemy[0].heroId);
    foe->set_armycount(e.enemy[0].hp);
    foe->set_armycountmax(e.enemy[0].maxHp);
    // Marks this fight as open for a result. It stands after the refusals, so a refused request
    // hands nothing out.
    e.handedOut = e.fight;
    mk::PBMsgKungfuFightInfoRes res;
    *res.mutable_fight_report() = report;
    return Reply{{TestServer::frame(mk::ID_KUNGFU_FIGHT_INFO_RES, res)}};
}

// All checks come before the first change. A refused result leaves the record as it was and the
// fight still handed out, so a corrected result can follow.
Reply KungfuWorld::onFightResult(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mk::PBMsgKungfuFightResultReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a fight result body");
    std::lock_guard lock(m_mutex);
    Exam& e = examOf(session.player);
    // The two numbers agree only between handing a fight out and accepting its result. A repeated
    // result fails here, because the first one cleared the mark, and so does one sent after a
    // reset.
    if (e.handedOut == 0 || e.handedOut != e.fight)
        return Reply::refuse(err_code::ERR_KUNGFU_FIGHT_INDEX_ERROR, "no fight was handed out");
    // Ties the result to the opponent shown: in fight 4 only owner id 3004 passes.
    if (request->owner_id() != 3000 + e.fight)
        return Reply::refuse(err_code::ERR_KUNGFU_FIGHT_INDEX_ERROR, "not the opponent handed out");
    // Both sides are checked before either is applied; otherwise a bad enemy claim would be
    // refused after the player's heroes had already lost hit points.
    if (std::string why = checkClaim(request->role_hp(), e.own); !why.empty())
        return Reply::refuse(err_code::ERR_INVALID_PARAME, why);
    if (std::string why = checkClaim(request->enemy_hp(), e.enemy); !why.empty())
        return Reply::refuse(err_code::ERR_INVALID_PARAME, why);
    apply(request->role_hp(), e.own);
    apply(request->enemy_hp(), e.enemy);
    bool enemyStanding = false;
    for (const Hero& h : e.enemy) enemyStanding = enemyStanding || h.hp > 0;
    // A win the opponent's hit points contradict is a loss.
    const bool won = request->fight_result() == 1 && !enemyStanding;
    // Cleared after a loss as well, so each new attempt starts with another fight info request.
    e.handedOut = 0;
    mk::PBMsgKungfuFightResultRes res;
    res.set_fight_result(won ? 1 : 2);
    // A loss skips this block: the fight number stays and the enemy keeps its wounds. An examiner
    // brought from 300 down to 120 starts the next attempt at 120.
    if (won) {
        ++e.won;
        // Must run before the number moves on, so that winning fight 5 opens chest 5. The count
        // test stops the map from creating an entry for a fight without a chest, such as 4.
        if (e.chests.count(e.fight)) e.chests[e.fight] = 1;
        ++e.fight;
        // The next opponent reuses the same hero entries, so they are refilled. The player's own
        // heroes are not, and carry their wounds into the next fight.
        for (Hero& h : e.enemy) h.hp = h.maxHp;
        silver(*res.mutable_kungfu_drop(), m_settings.winSilver);
    }
    fillRecord(e, session.player, *res.mutable_kungfu_info());
    return Reply{{TestServer::frame(mk::ID_KUNGFU_FIGHT_RESULT_RES, res)}};
}

Reply KungfuWorld::onBox(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mk::PBMsgKungfuGetBoxAwardReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a chest body");
    std::lock_guard lock(m_mutex);
    Exam& e = examOf(session.player);
    // 0 is the pass window's chest: the last one.
    const std::int32_t n = request->exam_num() == 0 ? kLastFight : request->exam_num();
    // Covers both a number without a chest, such as 7, and a chest in the wrong state: 0 is not
    // yet earned, 2 is already taken.
    auto it = e.chests.find(n);
    if (it == e.chests.end() || it->second != 1)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "the chest is not earned or taken");
    // Changed before the states are listed below, so the reply shows the chest as taken and a
    // second request is refused.
    it->second = 2;
    mk::PBMsgKungfuGetBoxAwardRes res;
    auto* props = res.mutable_drop_list()->add_props_list();
    props->set_props_type(module_props::DROP_TYPE_PROPS);
    props->set_props_id(m_settings.chestItem);
    props->set_props_info_id(m_settings.chestItem);
    props->set_props_num(m_settings.chestCount);
    for (const auto& [fight, state] : e.chests) {
        auto* box = res.mutable_box_state()->add_box_state();
        box->set_battle_num(static_cast<std::uint32_t>(fight));
        box->set_box_state(state);
    }
    return Reply{{TestServer::frame(mk::ID_KUNGFU_GET_BOX_AWARD_RES, res)}};
}

// One count restores all of the player's heroes to their maximum, fallen ones included. The
// examiner's hit points and the fight number do not change.
Reply KungfuWorld::onCure(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Exam& e = examOf(session.player);
    if (e.cures < 1) return Reply::refuse(err_code::ERR_KUNGFU_NO_CURE_NUM, "no cures left");
    --e.cures;
    for (Hero& h : e.own) h.hp = h.maxHp;
    mk::PBMsgKungfuCureHeroRes res;
    res.set_remain_cure_num(e.cures);
    res.set_next_cure_cost(m_settings.cureCost);
    return Reply{{TestServer::frame(mk::ID_KUNGFU_CURE_HERO_RES, res)}};
}

Reply KungfuWorld::onCurePrice(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mk::PBMsgKungfuCureHeroInfoReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a cure price body");
    std::lock_guard lock(m_mutex);
    const Exam& e = examOf(session.player);
    mk::PBMsgKungfuCureHeroInfoRes res;
    res.set_need_gold(m_settings.cureCost);
    res.set_remain_cure_num(e.cures);
    // The cure type and hero slot are only echoed; the price is the same whichever the client asks
    // about.
    res.set_cure_type(request->cure_type());
    res.set_hero_index(request->hero_index());
    res.set_has_cure_num(m_settings.cures - e.cures);
    res.set_can_buy_num(0);
    return Reply{{TestServer::frame(mk::ID_KUNGFU_CURE_HERO_INFO_RES, res)}};
}

Reply KungfuWorld::onReset(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Exam& e = examOf(session.player);
    if (e.resets < 1) return Reply::refuse(err_code::ERR_KUNGFU_RESET_NOT_ENOUGH, "no resets left today");
    // A reset starts the ladder again; today's counts of resets and cure counts bought stay.
    const std::int32_t resets = e.resets - 1, purchases = e.resetPurchases, curesBought = e.curesBought;
    // Also clears the handed-out mark, so a fight taken before the reset can no longer be settled.
    e = fresh();
    e.resets = resets;
    e.resetPurchases = purchases;
    e.curesBought = curesBought;
    mk::PBMsgKungfuResetRes res;
    fillRecord(e, session.player, *res.mutable_kungfu_info());
    res.set_remain_reset_num(e.resets);
    res.set_next_cure_cost(m_settings.cureCost);
    res.set_remain_cure_num(e.cures);
    return Reply{{resetsNotice(e), TestServer::frame(mk::ID_KUNGFU_RESET_RES, res)}};
}

Reply KungfuWorld::onSquare(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mk::PBMsgKungfuSetSquareReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a formation body");
    std::lock_guard lock(m_mutex);
    const Exam& e = examOf(session.player);
    // Checks each entry on its own: the slot must belong to one of the player's heroes and the
    // square must lie from -1 to 5. An empty list passes.
    for (const mk::PBKungfuSquare& square : request->square().square_list()) {
        bool known = false;
        for (const Hero& h : e.own) known = known || h.index == square.hero_index();
        if (!known || square.square_index() < -1 || square.square_index() > 5)
            return Reply::refuse(err_code::ERR_KUNGFU_HERO_POS, "no such hero or square");
    }
    return Reply{{TestServer::frame(mk::ID_KUNGFU_SET_SQUARE_RES, mk::PBMsgKungfuSetSquareRes{})}};
}

// Reads no record, so it needs no lock.
Reply KungfuWorld::onConfirm(Session&, const ClientFrame&) {
    return Reply{{TestServer::frame(mk::ID_CONFIRM_KUNGFU_SQUARE_RES, mk::PBMsgConfirmKungfuSquareRes{})}};
}

Reply KungfuWorld::onBuyCureInfo(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    const Exam& e = examOf(session.player);
    // The buy popup reads "bought n of m": the counts bought today of the daily limit.
    mk::PBMsgKungfuBuyCureInfoRes res;
    res.set_need_gold(m_settings.cureBuyPrice);
    res.set_can_buy_num(m_settings.cureBuys);
    res.set_had_cure_num(e.curesBought);
    return Reply{{TestServer::frame(mk::ID_KUNGFU_BUY_CURE_INFO_RES, res)}};
}

// Runs with this world's mutex held, so nothing reached through editAccount may call back into a
// method here that locks it.
bool KungfuWorld::payGold(Session& session, std::int32_t price, std::string& goldNotice) {
    // Stays false unless the edit below really takes the gold, so an edit that does not run counts
    // as unpaid.
    bool paid = false;
    m_world.editAccount(session.player.account, [&](PlayerState& p) {
        std::int64_t& gold = p.values[module_props::NUMERICAL_GOLD];
        // The test and the deduction belong to the same edit, and a balance equal to the price is
        // enough. On this early return the notice string stays untouched.
        if (gold < price) return;
        gold -= price;
        paid = true;
        // Built after the deduction, so it carries the new balance.
        goldNotice = GameWorld::numericalNotice(p, {module_props::NUMERICAL_GOLD});
    });
    return paid;
}

// Payment is the last thing that can fail, so gold is taken only when both counters then go up.
// With a limit of 2, the third purchase is refused before any gold is touched.
Reply KungfuWorld::onBuyCure(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Exam& e = examOf(session.player);
    if (e.curesBought >= m_settings.cureBuys)
        return Reply::refuse(err_code::ERR_KUNGFU_BUY_CURE_NUM_NOT_ENOUGH, "no cure counts left to buy today");
    std::string goldNotice;
    if (!payGold(session, m_settings.cureBuyPrice, goldNotice))
        return Reply::refuse(err_code::ERR_GOLD_NOT_ENOUGH, "not enough gold for a cure count");
    ++e.curesBought;
    // Can lift the cures left above the starting number, as the limit applies to purchases and not
    // to the cures held.
    ++e.cures;
    mk::PBMsgKungfuBuyCureRes res;
    res.set_remain_cure_num(e.cures);
    return Reply{{goldNotice, TestServer::frame(mk::ID_KUNGFU_BUY_CURE_RES, res)}};
}

// As with cures, the gold goes last among the checks. From 0 resets and 1 purchase left, success
// gives 1 and 0; another purchase is then refused, first because a reset is left and, once that is
// used, because no purchases are.
Reply KungfuWorld::onBuyReset(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Exam& e = examOf(session.player);
    // A reset is sold only to one who has none left, while purchases are left, for its price.
    if (e.resets > 0)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "a reset is still left today");
    if (e.resetPurchases < 1)
        return Reply::refuse(err_code::ERR_KUNGFU_RESET_NOT_ENOUGH, "no resets left to buy today");
    std::string goldNotice;
    if (!payGold(session, m_settings.resetPrice, goldNotice))
        return Reply::refuse(err_code::ERR_GOLD_NOT_ENOUGH, "not enough gold for a reset");
    ++e.resets;
    --e.resetPurchases;
    mk::PBMsgBuyResetNumRes res;
    res.set_remain_reset_num(e.resets);
    res.set_remain_buy_reset_num(e.resetPurchases);
    goldPrice(*res.mutable_buy_reset_consume(), m_settings.resetPrice);
    return Reply{{resetsNotice(e), goldNotice, TestServer::frame(mk::ID_BUY_RESET_NUM_RES, res)}};
}

}  // namespace testserver
