/*
 * Runs one boss whose hit points all accounts share, and keeps a Fighter per account with its
 * damage, inspirations and cooldown. A fight turns the inspirations into damage, lowers the shared
 * hit points, starts the cooldown, and tells the other online accounts about the hit points and,
 * if it moved, the ranking. Inspirations and the end of a cooldown are paid for in gold or tokens.
 * m_mutex guards the hit points, the fighters and the clock offset; the request handlers and
 * public accessors lock it, while now, fighterOf, rankOf, ranking and fillRankOf rely on the
 * caller holding it.
 */
#include "testing/server/world/world_boss_world.h"

#include <algorithm>
#include <vector>

#include "protocol/err_code.pb.h"
#include "protocol/module_boss.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/campaign_world.h"
#include "testing/server/test_server.h"

namespace testserver {

namespace {
namespace mb = module_boss;
}  // namespace

// The boss starts at full hit points, and the fights below only lower them. The handlers keep
// `this`, so this object has to outlive their use by the world.
WorldBossWorld::WorldBossWorld(GameWorld& world, WorldBossWorldSettings settings)
    : m_world(world), m_settings(settings), m_hp(settings.bossHp) {
    auto bind = [this](Reply (WorldBossWorld::*member)(Session&, const ClientFrame&)) {
        return [this, member](Session& s, const ClientFrame& f) { return (this->*member)(s, f); };
    };
    world.handle(mb::ID_ENTER_WORLD_BOSS_REQ, bind(&WorldBossWorld::onEnter));
    world.handle(mb::ID_WORLD_BOSS_FIGHT_REQ, bind(&WorldBossWorld::onFight));
    world.handle(mb::ID_WORLD_BOSS_INSPIRE_REQ, bind(&WorldBossWorld::onInspire));
    world.handle(mb::ID_WORLD_BOSS_CLEAR_CD_REQ, bind(&WorldBossWorld::onClearCd));
    world.handle(mb::ID_WORLD_BOSS_DAMAGE_RANK_REQ, bind(&WorldBossWorld::onRank));
    world.handle(mb::ID_LEAVE_WORLD_BOSS_REQ, bind(&WorldBossWorld::onLeave));
}

// The world's clock plus the offset that advance() adds up, so a cooldown can be run out without
// waiting and without touching the world's own clock. Cooldown ends are moments on this clock.
std::int64_t WorldBossWorld::now() const {
    return m_world.nowSeconds() + m_offset;
}

void WorldBossWorld::advance(std::int32_t seconds) {
    std::lock_guard lock(m_mutex);
    m_offset += seconds;
}

std::int32_t WorldBossWorld::bossHp() const {
    std::lock_guard lock(m_mutex);
    return m_hp;
}

std::int64_t WorldBossWorld::damageOf(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_fighters.find(account);
    return it == m_fighters.end() ? 0 : it->second.damage;
}

// Creates the fighter on first use and copies the role id and name on every call, so a changed
// name reaches the ranking with the account's next request that comes through here.
WorldBossWorld::Fighter& WorldBossWorld::fighterOf(const PlayerState& player) {
    Fighter& f = m_fighters[player.account];
    f.roleId = player.roleId;
    f.name = player.roleName;
    return f;
}

std::int32_t WorldBossWorld::rankOf(const std::string& account) const {
    auto it = m_fighters.find(account);
    // Place 0 means no damage yet, which is also the answer for an account that never took part.
    if (it == m_fighters.end() || it->second.damage == 0) return 0;
    std::int32_t rank = 1;
    // Only strictly greater damage pushes a place down, so equals share one: damages of 500, 300,
    // 300 and 100 give places 1, 2, 2 and 4.
    for (const auto& [name, f] : m_fighters)
        if (name != account && f.damage > it->second.damage) ++rank;
    return rank;
}

// Tops the tokens up to three: a player with one gets two more, and a player with three or more is
// left as is, so repeated calls do not pile them up.
void addWorldBossSample(PlayerState& player) {
    if (player.itemCount(kWorldBossInspireToken) < 3)
        player.addItem(kWorldBossInspireToken, 3 - player.itemCount(kWorldBossInspireToken));
}

// Checks and takes the gold within one edit of the account, and returns false with the gold
// untouched when it falls short. Callers change the fighter only after a true.
bool WorldBossWorld::spendGold(const std::string& account, std::int32_t amount) {
    bool paid = false;
    m_world.editAccount(account, [&](PlayerState& p) {
        std::int64_t& gold = p.values[module_props::NUMERICAL_GOLD];
        if (gold >= amount) {
            gold -= amount;
            paid = true;
        }
    });
    return paid;
}

namespace {

// `rank` and `own` are passed in apart from the rows, so an account below the top ten still sees
// its place and damage.
void fillRank(const std::map<std::string, std::int64_t>& damages,
              const std::map<std::string, std::pair<std::int32_t, std::string>>& roles,
              std::int32_t rank, std::int64_t own, mb::PBWorldBossDamageRank& out) {
    out.set_rank(rank);
    out.set_damage(own);
    std::vector<std::pair<std::int64_t, std::string>> order;
    for (const auto& [name, damage] : damages)
        if (damage > 0) order.emplace_back(damage, name);
    // Equal damage is ordered by account name, which keeps the rows in a fixed order; without that
    // the comparison of rows in onFight could see a move where there was none.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (std::size_t i = 0; i < order.size() && i < 10; ++i) {
        mb::PBBossDamage* row = out.mutable_damage_list()->add_boss_damage();
        row->set_damage(order[i].first);
        // `at` throws on a missing name; fillRankOf fills both maps from the same fighters, so
        // each name in the order has its role.
        row->mutable_role_display()->set_role_id(roles.at(order[i].second).first);
        row->mutable_role_display()->set_role_name(roles.at(order[i].second).second);
    }
}

}  // namespace

// Creates no fighter: an account that never entered gets place 0 and damage 0 along with the top
// rows, which is what onFight sends to online accounts that have not taken part.
void WorldBossWorld::fillRankOf(const std::string& account, mb::PBWorldBossDamageRank& out) const {
    std::map<std::string, std::int64_t> damages;
    std::map<std::string, std::pair<std::int32_t, std::string>> roles;
    for (const auto& [name, fighter] : m_fighters) {
        damages[name] = fighter.damage;
        roles[name] = {fighter.roleId, fighter.name};
    }
    auto it = m_fighters.find(account);
    fillRank(damages, roles, rankOf(account), it == m_fighters.end() ? 0 : it->second.damage, out);
}

// Places come in the map's account order, so two results can be compared entry by entry as long as
// no fighter was added between them.
std::vector<std::int32_t> WorldBossWorld::ranking() const {
    std::vector<std::int32_t> ranks;
    for (const auto& [name, f] : m_fighters) ranks.push_back(rankOf(name));
    return ranks;
}

Reply WorldBossWorld::onEnter(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mb::PBMsgEnterWorldBossReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an enter body");
    std::lock_guard lock(m_mutex);
    Fighter& f = fighterOf(session.player);
    mb::PBMsgEnterWorldBossRes res;
    res.set_param(request->param());
    // Status 1 while the boss stands, 2 once its hit points are gone.
    res.set_status(m_hp > 0 ? 1 : 2);
    res.set_version(1);
    res.mutable_boss_info()->set_boss_id(m_settings.bossId);
    res.mutable_boss_info()->set_cur_hp(m_hp);
    res.mutable_boss_info()->set_max_hp(m_settings.bossHp);
    mb::PBCurrPlayerInfo* player = res.mutable_player_info();
    // The moment the cooldown ends, not the seconds left; 0 when none was started or it was
    // cleared.
    player->set_waiting_cd(static_cast<std::int32_t>(f.cooldownEnd));
    player->set_clear_cd_cost(m_settings.clearCdCost);
    player->set_gold_inspire_num(f.inspired);
    // The buff sent is the total so far, the count times the buff of a single inspiration; the
    // token line below works the same way.
    player->set_gold_inspire_buff(f.inspired * m_settings.inspireBuff);
    player->set_gold_inspire_max_num(m_settings.inspireMax);
    player->set_props_inspire_num(f.tokenInspired);
    player->set_props_inspire_buff(f.tokenInspired * m_settings.tokenInspireBuff);
    player->set_props_inspire_max_num(m_settings.tokenInspireMax);
    auto* price = player->mutable_gold_consume()->add_props_list();
    price->set_props_type(module_props::DROP_TYPE_NUMERICAL);
    price->set_props_id(module_props::NUMERICAL_GOLD);
    price->set_props_num(m_settings.inspirePrice);
    fillRankOf(session.player.account, *res.mutable_damage_info());
    return Reply{{TestServer::frame(mb::ID_ENTER_WORLD_BOSS_RES, res)}};
}

Reply WorldBossWorld::onFight(Session& session, const ClientFrame&) {
    // Taken once, before the lock; both rounds of notices below go to this same list.
    std::vector<std::string> online = m_world.onlineAccounts();
    std::lock_guard lock(m_mutex);
    // Has to come before the ranking snapshot: a first-time fighter added after it would make the
    // two lists differ in length and pass for a move.
    Fighter& f = fighterOf(session.player);
    if (m_hp <= 0) return Reply::refuse(err_code::ERR_WORLD_BOSS_DEAD, "the boss has fallen");
    if (now() < f.cooldownEnd) return Reply::refuse(err_code::ERR_WORLD_BOSS_IN_WAITING_CD, "cooling down");
    // The rows and all places are recorded before the damage is booked, to tell afterwards whether
    // the ranking moved.
    mb::PBWorldBossDamageRank before;
    fillRankOf(session.player.account, before);
    const std::vector<std::int32_t> ranksBefore = ranking();
    // Buffs are ten-thousandths added together: 1000 base damage with two inspirations of 500
    // gives 1000 * 11000 / 10000 = 1100. The product is taken in 64 bits because it can outgrow 32
    // even when the result fits. Capping at m_hp keeps the hit points from going below zero and
    // credits the last hit only with what was left.
    const std::int64_t damage = std::min<std::int64_t>(
        m_hp, static_cast<std::int64_t>(m_settings.damagePerFight) *
                  (10000 + f.inspired * m_settings.inspireBuff + f.tokenInspired * m_settings.tokenInspireBuff) / 10000);
    m_hp -= static_cast<std::int32_t>(damage);
    f.damage += damage;
    f.cooldownEnd = now() + m_settings.cooldownSeconds;
    mb::PBMsgWorldBossFightRes res;
    // True only for the fight that brings the boss down; later fights are refused above.
    res.set_fight_win(m_hp <= 0);
    res.set_role_rank(rankOf(session.player.account));
    // The damage of this fight alone; the running total goes out with the ranking.
    res.set_role_damage(damage);
    // The two sides shown come from the sample report, with the player's role id set as the
    // attacker; the damage computed above does not depend on it.
    const module_fight::PBFightReport fought = sampleFightReport(true);
    module_fight::PBFightEndReport* report = res.mutable_fight_report();
    *report->mutable_src() = fought.square().src(0);
    *report->mutable_dec() = fought.square().dec(0);
    report->set_src_id(session.player.roleId);
    report->set_fight_result(1);
    // Everyone online hears of the shared hit points.
    mb::PBMsgWorldBossHpRefreshNotify hp;
    hp.mutable_boss_info()->set_boss_id(m_settings.bossId);
    hp.mutable_boss_info()->set_cur_hp(m_hp);
    hp.mutable_boss_info()->set_max_hp(m_settings.bossHp);
    const std::string hpFrame = TestServer::frame(mb::ID_WORLD_BOSS_HP_REFRESH_NOTIFY, hp);
    // The fighter is skipped because the reply carries the same frame.
    for (const std::string& account : online)
        if (account != session.player.account) m_world.notify(account, hpFrame);
    Reply reply{{TestServer::frame(mb::ID_WORLD_BOSS_FIGHT_RES, res), hpFrame}};
    // A fight that moved the ranking (the top ten's rows, or anyone's place) is told to everyone
    // online, each with their own place and damage; the fighter hears it after the fight.
    mb::PBWorldBossDamageRank after;
    fillRankOf(session.player.account, after);
    // Both tests are needed. A leader who extends the lead keeps every place, but the rows change;
    // a fighter passing from place 14 to 12 changes places, but not the rows. Someone at 12 who
    // stays at 12 moves neither, and no notice goes out. The rows are compared as bytes because
    // protobuf messages have no operator==.
    const bool moved = ranking() != ranksBefore ||
                       before.damage_list().SerializeAsString() !=
                           after.damage_list().SerializeAsString();
    if (moved) {
        for (const std::string& account : online) {
            if (account == session.player.account) continue;
            mb::PBMsgWorldBossDamageRankRefreshNoitfy note;
            fillRankOf(account, *note.mutable_damage_rank());
            m_world.notify(account, TestServer::frame(mb::ID_WORLD_BOSS_RANK_REFRESH_NOTIFY, note));
        }
        mb::PBMsgWorldBossDamageRankRefreshNoitfy own;
        *own.mutable_damage_rank() = after;
        reply.frames.push_back(TestServer::frame(mb::ID_WORLD_BOSS_RANK_REFRESH_NOTIFY, own));
    }
    return reply;
}

Reply WorldBossWorld::onInspire(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mb::PBMsgInspireReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an inspiration body");
    const std::int32_t type = request->inspire_type();
    // Type 1 is paid in gold and type 2 with a token; another type is refused before a fighter is
    // created.
    if (type != 1 && type != 2)
        return Reply::refuse(err_code::ERR_WORLD_BOSS_INSPIRE_TYPE, "no inspiration of type " + std::to_string(type));
    std::lock_guard lock(m_mutex);
    Fighter& f = fighterOf(session.player);
    mb::PBMsgInspireRes res;
    res.set_inspire_type(type);
    std::vector<std::string> frames;
    if (type == 1) {
        // The limit is tested before the payment, so a refused inspiration costs nothing. Gold and
        // token inspirations have separate counts and limits, and their buffs add up in onFight.
        if (f.inspired >= m_settings.inspireMax)
            return Reply::refuse(err_code::ERR_WORLD_BOSS_GOLD_INSPIRE_LIMIT, "inspired enough");
        if (!spendGold(session.player.account, m_settings.inspirePrice))
            return Reply::refuse(err_code::ERR_WORLD_BOSS_GOLD_INSPIRE_CONSUME, "not enough gold");
        ++f.inspired;
        res.set_inspire_num(f.inspired);
        res.set_inspire_buff(f.inspired * m_settings.inspireBuff);
        frames.push_back(GameWorld::numericalNotice(session.player, {module_props::NUMERICAL_GOLD}));
    } else {
        if (f.tokenInspired >= m_settings.tokenInspireMax)
            return Reply::refuse(err_code::ERR_WORLD_BOSS_PROPS_INSPIRE_LIMIT, "inspired enough with tokens");
        // takeItems reports here which bag entries changed or went away, and the bag notice is
        // built from both lists.
        std::vector<BagItem> changed;
        std::vector<std::int32_t> removed;
        if (!session.player.takeItems(kWorldBossInspireToken, 1, changed, removed))
            return Reply::refuse(err_code::ERR_WORLD_BOSS_PROPS_INSPIRE_CONSUME, "no inspiration token");
        ++f.tokenInspired;
        res.set_inspire_num(f.tokenInspired);
        res.set_inspire_buff(f.tokenInspired * m_settings.tokenInspireBuff);
        frames.push_back(GameWorld::bagNotice(changed, removed));
    }
    // The notice of what was paid goes first and the answer second, for both types.
    frames.push_back(TestServer::frame(mb::ID_WORLD_BOSS_INSPIRE_RES, res));
    return Reply{std::move(frames)};
}

Reply WorldBossWorld::onClearCd(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Fighter& f = fighterOf(session.player);
    // Refused before any gold is taken. This and the lack of gold share one error code, so only
    // the text tells them apart.
    if (now() >= f.cooldownEnd) return Reply::refuse(err_code::ERR_WORLD_BOSS_CD_CONSUME, "no cooldown");
    if (!spendGold(session.player.account, m_settings.clearCdCost))
        return Reply::refuse(err_code::ERR_WORLD_BOSS_CD_CONSUME, "not enough gold");
    // Zero lies before any moment of the clock, so the next fight passes the cooldown test at
    // once.
    f.cooldownEnd = 0;
    return Reply{{TestServer::frame(mb::ID_WORLD_BOSS_CLEAR_CD_RES, mb::PBMsgWorldBossClearCDRes{})}};
}

Reply WorldBossWorld::onRank(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    // Called for its effect: it adds the account or refreshes its name before the rows are built.
    // A new fighter has no damage and so gets no row.
    fighterOf(session.player);
    mb::PBMsgWorldBossDamageRankRes res;
    fillRankOf(session.player.account, *res.mutable_damage_rank());
    return Reply{{TestServer::frame(mb::ID_WORLD_BOSS_DAMAGE_RANK_RES, res)}};
}

// Leaving changes nothing: damage, inspirations and a running cooldown are still there on the next
// entry, so no lock is needed.
Reply WorldBossWorld::onLeave(Session&, const ClientFrame&) {
    return Reply{{TestServer::frame(mb::ID_LEAVE_WORLD_BOSS_RES, mb::PBMsgLeaveWorldBossRes{})}};
}

}  // namespace testserver
