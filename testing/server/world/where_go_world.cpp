/*
 * Keeps one hunt per account in m_hunts and answers the client's six hunt requests from it. A
 * fight request records which battle was handed out; the result request must match that record,
 * which it uses up, and a won node adds its piece and moves the hunt one node on. The boss follows
 * the same two steps, gated by the pieces instead of the node. Each entry point takes m_mutex
 * itself, so huntOf and fillNodes expect it held and lock nothing.
 */
#include "testing/server/world/where_go_world.h"

#include "protocol/err_code.pb.h"
#include "protocol/module_find_emperor.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/campaign_world.h"
#include "testing/server/test_server.h"

namespace testserver {

namespace {

namespace fe = module_find_emperor;

void addPiece(module_drop::PBDropList& list, std::int32_t id, std::int32_t count) {
    auto* props = list.add_props_list();
    props->set_props_type(module_props::DROP_TYPE_PROPS);
    props->set_props_id(id);
    props->set_props_info_id(id);
    props->set_props_num(count);
}

// Winning the boss counts pieces down but leaves their keys in the map, so entries at zero are
// skipped here rather than sent as pieces held.
void fillPieces(const WhereGoWorld::Hunt& h, module_drop::PBDropList& list) {
    for (const auto& [id, count] : h.pieces)
        if (count > 0) addPiece(list, id, count);
}

}  // namespace

WhereGoWorld::WhereGoWorld(GameWorld& world, WhereGoWorldSettings settings) : m_settings(settings) {
    // Turns a member function into a handler. The handlers keep `this`, so this object has to
    // outlive their use by the world.
    auto bind = [this](Reply (WhereGoWorld::*member)(Session&, const ClientFrame&)) {
        return [this, member](Session& s, const ClientFrame& f) { return (this->*member)(s, f); };
    };
    world.handle(fe::ID_ENTER_EMPEROR_REQ, bind(&WhereGoWorld::onEnter));
    world.handle(fe::ID_EMPEROR_FIGHT_BATTLE_REQ, bind(&WhereGoWorld::onFight));
    world.handle(fe::ID_EMPEROR_FIGHT_BATTLE_RESULT_REQ, bind(&WhereGoWorld::onResult));
    world.handle(fe::ID_EMPEROR_FIGHT_BOSS_REQ, bind(&WhereGoWorld::onBoss));
    world.handle(fe::ID_EMPEROR_FIGHT_BOSS_RESULT_REQ, bind(&WhereGoWorld::onBossResult));
    world.handle(fe::ID_EMPEROR_RESET_REQ, bind(&WhereGoWorld::onReset));
}

// Call with m_mutex held. An account's first request creates its hunt with the configured resets,
// since a plain Hunt starts with none. The reference stays valid while other accounts are added,
// as std::map does not move its entries.
WhereGoWorld::Hunt& WhereGoWorld::huntOf(const PlayerState& player) {
    auto it = m_hunts.find(player.account);
    if (it == m_hunts.end()) {
        Hunt h;
        h.resets = m_settings.resets;
        it = m_hunts.emplace(player.account, h).first;
    }
    return it->second;
}

// Returns a copy and creates nothing: an unknown account reads as a default Hunt, with 0 resets
// rather than the configured number.
WhereGoWorld::Hunt WhereGoWorld::hunt(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_hunts.find(account);
    return it == m_hunts.end() ? Hunt{} : it->second;
}

// Nodes before `current` are passed and `current` itself is new; at nodes + 1 all are passed and
// none is new. With the default settings node 3 offers battles 2030 and 2031 and shows piece
// 50003.
void WhereGoWorld::fillNodes(const Hunt& h, fe::PBEmperorBattleStatusList& list) const {
    for (std::int32_t i = 1; i <= m_settings.nodes; ++i) {
        fe::PBEmperorBattleStatus* node = list.add_battle_status();
        node->set_map_index(i);
        for (std::int32_t d = 0; d <= m_settings.maxDifficulty; ++d) {
            fe::PBOptionalNode* option = node->add_optional_node_list();
            option->set_battle_id(battleIdOf(i, d));
            option->set_difficulty(d);
        }
        node->set_is_new(i == h.current ? 1 : 0);
        node->set_is_pass(i < h.current ? 1 : 0);
        addPiece(*node->mutable_drop_list(), m_settings.firstPiece + i - 1, 1);
    }
}

Reply WhereGoWorld::addResets(Session& session, std::int32_t count) {
    {
        // The inner block frees m_mutex before onEnter locks it again; std::mutex is not
        // recursive, so holding it across the call would hang. onEnter does not read its frame, so
        // an empty one will do.
        std::lock_guard lock(m_mutex);
        huntOf(session.player).resets += count;
    }
    return onEnter(session, ClientFrame{});
}

void WhereGoWorld::finishHunt(const std::string& account) {
    std::lock_guard lock(m_mutex);
    // Built afresh and stored over the old hunt, so boss wins, extra resets and any battle handed
    // out are dropped as well. It also works for an account that has no hunt yet.
    Hunt h;
    h.resets = m_settings.resets;
    h.current = m_settings.nodes + 1;
    for (std::int32_t i = 1; i <= m_settings.nodes; ++i) h.pieces[m_settings.firstPiece + i - 1] = 1;
    m_hunts[account] = h;
}

Reply WhereGoWorld::onEnter(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    const Hunt& h = huntOf(session.player);
    fe::PBEnterEmperorRes res;
    fillPieces(h, *res.mutable_frag_list());
    fillNodes(h, *res.mutable_battle_status_list());
    res.set_remain_reset_num(h.resets);
    res.set_next_reset_cost(m_settings.resetCost);
    res.set_boss_battle_id(m_settings.bossBattleId);
    res.set_max_open_difficulty(m_settings.maxDifficulty);
    return Reply{{TestServer::frame(fe::ID_ENTER_EMPEROR_RES, res)}};
}

Reply WhereGoWorld::onFight(Session& session, const ClientFrame& frame) {
    auto request = frame.as<fe::PBEmperorFightBattleReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a fight body");
    std::lock_guard lock(m_mutex);
    Hunt& h = huntOf(session.player);
    // Tested first because at nodes + 1 there is no current node whose battle id the request could
    // match.
    if (h.current > m_settings.nodes) return Reply::refuse(err_code::ERR_EMPEROR_HAS_PASSED, "every node is passed");
    if (request->difficulty() < 0 || request->difficulty() > m_settings.maxDifficulty)
        return Reply::refuse(err_code::ERR_EMPEROR_DIFFICULTY, "that difficulty is not open");
    // The id has to fit both the node and the difficulty: at node 3 with difficulty 1 only 2031
    // passes, and 2030 is refused.
    if (request->battle_id() != battleIdOf(h.current, request->difficulty()))
        return Reply::refuse(err_code::ERR_EMPEROR_BATTLE_ID, "not the current node's battle");
    // One fight is open at a time: a new handout replaces the earlier one and cancels a boss
    // fight. `current` stays put, so the same node can be asked for again before its result.
    h.handedBattle = request->battle_id();
    h.handedDifficulty = request->difficulty();
    h.handedBoss = false;
    fe::PBEmperorFightBattleRes res;
    res.set_battle_id(request->battle_id());
    res.set_difficulty(request->difficulty());
    *res.mutable_report() = sampleFightReport(true);
    return Reply{{TestServer::frame(fe::ID_EMPEROR_FIGHT_BATTLE_RES, res)}};
}

Reply WhereGoWorld::onResult(Session& session, const ClientFrame& frame) {
    auto request = frame.as<fe::PBEmperorFightBattleResultReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a result body");
    std::lock_guard lock(m_mutex);
    Hunt& h = huntOf(session.player);
    // The outcome is the client's word: it holds only for the battle handed out.
    if (h.handedBattle == 0 || request->battle_id() != h.handedBattle ||
        request->difficulty() != h.handedDifficulty)
        return Reply::refuse(err_code::ERR_EMPEROR_BATTLE_ID, "that battle was not handed out");
    // Cleared on a win and on a loss alike, so a repeated result is refused and brings no second
    // piece. After a loss the client has to request the fight again.
    h.handedBattle = 0;
    fe::PBEmperorFightBattleResultRes res;
    res.set_difficulty(request->difficulty());
    res.set_fight_result(request->fight_result() == 1 ? 1 : 2);
    res.set_cur_battle_id(request->battle_id());
    // Kept because a win moves `current` on, while the piece and the node sent back belong to the
    // battle just fought.
    const std::int32_t fought = h.current;
    if (request->fight_result() == 1) {
        ++h.pieces[m_settings.firstPiece + fought - 1];
        if (h.current <= m_settings.nodes) ++h.current;
        addPiece(*res.mutable_drop_list(), m_settings.firstPiece + fought - 1, 1);
    }
    fe::PBEmperorBattleStatusList nodes;
    // Filled after the win is booked, so the fought node already shows as passed. Node numbers
    // start at 1 and list positions at 0, hence fought - 1.
    fillNodes(h, nodes);
    *res.mutable_cur_battle() = nodes.battle_status(fought - 1);
    // After the last of nine nodes `current` is 10, which is no node, so 9 is sent.
    res.set_map_index(std::min(h.current, m_settings.nodes));
    fillPieces(h, *res.mutable_frag_list());
    return Reply{{TestServer::frame(fe::ID_EMPEROR_FIGHT_BATTLE_RESULT_RES, res)}};
}

Reply WhereGoWorld::onBoss(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Hunt& h = huntOf(session.player);
    std::int32_t kinds = 0;
    // Counts kinds, not pieces: three copies of one piece count once.
    for (const auto& [id, count] : h.pieces) kinds += count > 0 ? 1 : 0;
    if (kinds < 9) return Reply::refuse(err_code::ERR_EMPEROR_FRAG_NOT_ENOUGH, "the jigsaw is not whole");
    h.handedBoss = true;
    // Drops an open node battle, so its result can no longer arrive during the boss fight. No
    // piece is spent yet; that waits for a won result.
    h.handedBattle = 0;
    fe::PBEmperorFightBossRes res;
    *res.mutable_report() = sampleFightReport(true);
    return Reply{{TestServer::frame(fe::ID_EMPEROR_FIGHT_BOSS_RES, res)}};
}

Reply WhereGoWorld::onBossResult(Session& session, const ClientFrame& frame) {
    auto request = frame.as<fe::PBEmperorFightBossResultReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a result body");
    std::lock_guard lock(m_mutex);
    Hunt& h = huntOf(session.player);
    if (!h.handedBoss) return Reply::refuse(err_code::ERR_EMPEROR_FIGHT_OVER, "no boss fight was handed out");
    h.handedBoss = false;
    fe::PBEmperorFightBossResultRes res;
    res.set_fight_result(request->fight_result() == 1 ? 1 : 2);
    if (request->fight_result() == 1) {
        ++h.bossWins;
        // Only a win uses up the pieces, one of each; a lost boss fight leaves the jigsaw whole.
        // Spares from an earlier round remain: a count of 2 becomes 1.
        for (auto& [id, count] : h.pieces) --count;
        auto* silver = res.mutable_drop_list()->add_props_list();
        silver->set_props_type(module_props::DROP_TYPE_NUMERICAL);
        silver->set_props_id(module_props::NUMERICAL_SILVER);
        silver->set_props_num(500);
    }
    fillPieces(h, *res.mutable_frag_list());
    return Reply{{TestServer::frame(fe::ID_EMPEROR_FIGHT_BOSS_RESULT_RES, res)}};
}

Reply WhereGoWorld::onReset(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Hunt& h = huntOf(session.player);
    if (h.resets < 1) return Reply::refuse(err_code::ERR_EMPEROR_NO_RESET_NUM, "no resets left today");
    --h.resets;
    // Only the chain starts over; pieces and boss wins are kept, so winning node 1 again makes a
    // second copy of its piece. Clearing both handouts keeps a result from before the reset from
    // counting on the new chain.
    h.current = 1;
    h.handedBattle = 0;
    h.handedBoss = false;
    fe::PBEmperorResetRes res;
    fillNodes(h, *res.mutable_battle_status_list());
    res.set_remain_reset_num(h.resets);
    res.set_next_reset_cost(m_settings.resetCost);
    res.set_max_open_difficulty(m_settings.maxDifficulty);
    return Reply{{TestServer::frame(fe::ID_EMPEROR_RESET_RES, res)}};
}

}  // namespace testserver
