/*
 * Answers the plunder requests of the test game server, from entering and listing targets to
 * fighting, turning cards, compounding, protection and purchases. The constructor registers the
 * handlers, which look up the account's standing under m_mutex, change it together with the
 * session's bag and currencies, and return the notices ahead of the answer itself. Tokens and
 * fragments live in the player's bag, while the standing keeps the protection's end, the open
 * cards, the purchases and the challenge record. Fights are not simulated: the settings decide who
 * wins and whether the fragment is taken. The mutex is not recursive, so helpers that use a
 * standing expect it to be held already, and the public readers, which lock it themselves, must
 * not be called from a handler.
 */
#include "testing/server/world/plunder_world.h"

#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_plunder.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/server/campaign_world.h"
#include "testing/server/test_server.h"

namespace testserver {

namespace mp = module_plunder;
namespace mf = module_fight;

namespace {

// These ids serve both as the role ids a challenge may name and as the face ids shown. The order
// matters: onTargets marks the first as the high-probability target and the other as common.
constexpr std::int32_t kNpcTargets[] = {101, 102};
// The order matters here too: a card turn pays the first entry, and the five-at-once challenge
// walks the list by fight number, starting over after the third.
constexpr std::int32_t kCardPrizes[] = {120, 80, 40};  // silver on the three cards

// Level and power only dress the fixture team's side of the fight report; no outcome is worked out
// from them.
constexpr std::int32_t kNpcLevel = 20;
constexpr std::int64_t kNpcPower = 2400;

// The role's lead: the one chosen at the role's creation, else the heroine in the team's first
// position (a sample role made without the creation has none chosen).
std::int32_t leadHero(const PlayerState& p) {
    // Zero stands for no chosen lead, so only then is the team searched.
    if (p.leader != 0) return p.leader;
    for (const TeamSeat& seat : p.team) {
        // Position 0 is the team's first seat. The seat names its heroine by pack position, which
        // has to be matched against the owned heroes to get her id.
        if (seat.teamPos != 0) continue;
        for (const OwnedHero& hero : p.heroes)
            if (hero.packPos == seat.packPos) return hero.heroId;
    }
    // Reached when no lead was chosen and the first seat is missing or points at a pack position
    // no owned hero has; callers then show heroine id 0.
    return 0;
}

// A player's side of a fight: name, level, power and the lead in the worn face and fashion.
module_define::PBRoleDisplay roleDisplay(const PlayerState& p) {
    module_define::PBRoleDisplay d;
    d.set_role_id(p.roleId);
    d.set_role_name(p.roleName);
    d.set_role_lvl(p.level);
    d.set_main_hero_id(leadHero(p));
    d.set_face_id(p.curFaceId);
    d.set_fashion_id(p.fashionId);
    d.set_vip_lvl(p.vipLevel);
    // A fixed figure, whatever the team is made of; the fight's result does not depend on it.
    d.set_power(3200);
    return d;
}

// Only describes the award in a reply. The silver reaches the player through a separate gain call,
// so a caller has to keep the two amounts equal.
void addSilver(module_drop::PBDropList& list, std::int32_t amount) {
    module_props::PBPropsInfo* silver = list.add_props_list();
    silver->set_props_type(module_props::DROP_TYPE_NUMERICAL);
    silver->set_props_id(module_props::NUMERICAL_SILVER);
    silver->set_props_info_id(module_props::NUMERICAL_SILVER);
    silver->set_props_num(amount);
}

// The bag notice of a step that may have emptied a grid and filled its place again (a token
// spent, then the fragment won landing where it lay): such a place is reported as changed only.
std::string bagChanges(const std::vector<BagItem>& changed, std::vector<std::int32_t> removed) {
    // Example: the last token lay at position 3 and the fragment won lands there. Then removed
    // holds 3 and changed holds the fragment at 3, so 3 is struck from removed and the client is
    // not told to clear the grid it has just been given. The list is taken by value, so the
    // caller's own copy stays as it was.
    removed.erase(std::remove_if(removed.begin(), removed.end(),
                                 [&](std::int32_t pos) {
                                     return std::any_of(changed.begin(), changed.end(),
                                                        [pos](const BagItem& item) { return item.pos == pos; });
                                 }),
                  removed.end());
    return GameWorld::bagNotice(changed, removed);
}

}  // namespace

// The handlers registered here capture this object, so it has to stay alive and at the same
// address for as long as the world may call them.
PlunderWorld::PlunderWorld(GameWorld& world, PlunderWorldSettings settings)
    : m_world(world), m_settings(std::move(settings)) {
    // Every plunder request waits for the plunder's opening level; the shared purchase request
    // does not.
    auto gate = [](GameWorld::Handler handler) {
        return openFromLevel(kPlunderOpenLevel, err_code::ERR_PLUNDER_LEVEL_LIMIT, std::move(handler));
    };
    // Turns a member function into a level-gated handler, so that a request registered through it
    // cannot miss the level check. Handlers that need an extra argument, as onTargets does, call
    // gate directly.
    auto bind = [this, gate](Reply (PlunderWorld::*member)(Session&, const ClientFrame&)) {
        return gate([this, member](Session& s, const ClientFrame& f) { return (this->*member)(s, f); });
    };
    world.handle(mp::ID_PLUNDER_ENTER_REQ, bind(&PlunderWorld::onEnter));
    world.handle(mp::ID_PLUNDER_GET_CHALLENGE_LIST_REQ,
                 gate([this](Session& s, const ClientFrame& f) { return onTargets(s, f, false); }));
    // A refresh runs the same code as the plain list and gives the same targets; the flag only
    // picks the id of the answer.
    world.handle(mp::ID_PLUNDER_REFRESH_CHALLENGE_LIST_REQ,
                 gate([this](Session& s, const ClientFrame& f) { return onTargets(s, f, true); }));
    world.handle(mp::ID_PLUNDER_CHALLENG_INFO_REQ, bind(&PlunderWorld::onChallenge));
    world.handle(mp::ID_PLUNDER_CHALLENG_X_5_REQ, bind(&PlunderWorld::onMulti));
    world.handle(mp::ID_PLUNDER_CARD_TURN_OVER_REQ, bind(&PlunderWorld::onCardTurn));
    world.handle(mp::ID_PLUNDER_COMPOUND_REQ, bind(&PlunderWorld::onCompound));
    world.handle(mp::ID_PLUNDER_AVOID_WAR_REQ, bind(&PlunderWorld::onAvoid));
    world.handle(mp::ID_PLUNDER_TOKEN_GOODS_INFO_REQ, bind(&PlunderWorld::onTokenGoods));
    // Only the two plunder goods: a shop world installed later answers its own offers and
    // passes the rest on to this handler, which refuses them.
    world.handle(module_shop::ID_PROPS_GOODS_BUY_REQ,
                 [this](Session& s, const ClientFrame& f) { return onBuy(s, f); });
}

// Protection times are both set and compared on the world's clock, so they stay consistent with
// each other if that clock differs from the machine's.
std::int64_t PlunderWorld::nowSeconds() const {
    return m_world.nowSeconds();
}

// Reads only the settings, which do not change after construction, so handlers call it before
// taking the lock.
bool PlunderWorld::isFragment(std::int32_t id) const {
    return std::find(m_settings.fragmentIds.begin(), m_settings.fragmentIds.end(), id) !=
           m_settings.fragmentIds.end();
}

// Finds the account's record or creates it on first use, whichever request comes first. Creating
// it also changes the player's bag, so the call has a side effect even where the result is
// ignored. The caller holds m_mutex. The reference stays valid while other accounts are added,
// since a std::map does not move its elements.
PlunderWorld::Standing& PlunderWorld::standing(PlayerState& player) {
    auto it = m_standings.find(player.account);
    if (it != m_standings.end()) return it->second;
    Standing s;
    // The first entry hands out the tokens and the first fragments, as the tutorial does.
    if (m_settings.tokens > 0 && player.itemCount(m_settings.tokenItem) == 0)
        player.addItem(m_settings.tokenItem, m_settings.tokens);
    // The inner max turns a negative setting into 0 before the cast, which would otherwise make it
    // a huge unsigned number and hand out the whole set. The outer min stops at the list's end.
    // With the defaults, min(4, 1) gives 1, so only fragment 50101 is handed out.
    const auto held = std::min<size_t>(m_settings.fragmentIds.size(),
                                       static_cast<size_t>(std::max(0, m_settings.fragmentsHeld)));
    // A fragment the bag already holds is not topped up, so an account that arrives with some
    // keeps its count.
    for (size_t i = 0; i < held; ++i)
        if (player.itemCount(m_settings.fragmentIds[i]) == 0) player.addItem(m_settings.fragmentIds[i], 1);
    return m_standings.emplace(player.account, s).first->second;
}

// Returns a copy, so the caller can go through it after the lock is released while further fights
// are recorded. Asking about an unknown account gives an empty list and creates no record, which
// would hand out the opening items.
std::vector<PlunderWorld::Challenge> PlunderWorld::challenges(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_standings.find(account);
    return it == m_standings.end() ? std::vector<Challenge>{} : it->second.challenges.all();
}

std::size_t PlunderWorld::challengeCount(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_standings.find(account);
    return it == m_standings.end() ? 0 : it->second.challenges.total();
}

void PlunderWorld::keepChallenges(std::size_t count) {
    std::lock_guard lock(m_mutex);
    m_keptChallenges = count;
    // Applies the bound to the records that exist now; noteChallenge brings it to those created
    // later.
    for (auto& [account, s] : m_standings) s.challenges.keep(count);
}

void PlunderWorld::noteChallenge(Standing& s, Challenge challenge) {
    // A new standing starts with the window's default bound, so the current one is set before each
    // push. Without this, an account first seen after keepChallenges would not follow it.
    s.challenges.keep(m_keptChallenges);
    s.challenges.push(challenge);
}

std::int32_t PlunderWorld::bought(const std::string& account, std::int32_t goodsId) const {
    std::lock_guard lock(m_mutex);
    auto it = m_standings.find(account);
    // Uses find rather than the index operator, so a mere question leaves no empty entries behind.
    if (it == m_standings.end()) return 0;
    auto count = it->second.bought.find(goodsId);
    return count == it->second.bought.end() ? 0 : count->second;
}

// Any id other than the token goods is described as the avoid-war goods, so callers pass only one
// of the two. onBuy reads the item and the price from this same message, so what the client is
// shown is also what it is charged.
module_shop::PBShopGoodsInfo PlunderWorld::offer(std::int32_t goodsId, const Standing& s) const {
    const bool token = goodsId == m_settings.tokenGoods;
    module_shop::PBShopGoodsInfo goods;
    goods.set_goods_id(goodsId);
    goods.set_goods_num_limit(m_settings.buyLimit);
    auto count = s.bought.find(goodsId);
    goods.set_goods_buy_num(count == s.bought.end() ? 0 : count->second);
    goods.mutable_goods_props()->set_props_type(module_props::DROP_TYPE_PROPS);
    goods.mutable_goods_props()->set_props_id(token ? m_settings.tokenItem : m_settings.avoidItem);
    goods.mutable_goods_props()->set_props_info_id(token ? m_settings.tokenItem : m_settings.avoidItem);
    goods.mutable_goods_props()->set_props_num(1);
    module_props::PBPropsInfo* price = goods.mutable_goods_consume()->add_props_list();
    price->set_props_type(module_props::DROP_TYPE_NUMERICAL);
    price->set_props_id(module_props::NUMERICAL_GOLD);
    price->set_props_info_id(module_props::NUMERICAL_GOLD);
    price->set_props_num(token ? m_settings.tokenPrice : m_settings.avoidPrice);
    return goods;
}

// Carries the fragment counts as they stand in the bag at the time of the call, so it has to be
// built after the won fragment was added.
std::string PlunderWorld::updateNotice(const PlayerState& player) const {
    mp::PBPlunderUpdateNotify notice;
    *notice.mutable_props_list() = propsList(player);
    return TestServer::frame(mp::ID_PLUNDER_UPDATE_NOTIFY, notice);
}

std::int32_t PlunderWorld::cardsTurned(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_standings.find(account);
    return it == m_standings.end() ? 0 : it->second.cardsTurned;
}

mp::PBPlunderPropsList PlunderWorld::propsList(const PlayerState& player) const {
    mp::PBPlunderPropsList list;
    mp::PBPlunderFragListInfo* treasure = list.add_props_list();
    treasure->set_props_id(m_settings.treasureId);
    treasure->set_compound_props_id(m_settings.treasureId);
    // Every fragment of the set is listed, those with a count of 0 too, so the client sees the
    // whole treasure and what is still lacking.
    for (std::int32_t id : m_settings.fragmentIds) {
        mp::PBPlunderFragInfo* frag = treasure->add_frag_list();
        frag->set_plunder_frag_id(id);
        frag->set_plunder_frag_num(player.itemCount(id));
    }
    return list;
}

bool PlunderWorld::takeToken(PlayerState& player, std::vector<BagItem>& changed,
                             std::vector<std::int32_t>& removed) {
    for (const BagItem& item : player.bag) {
        if (item.itemId != m_settings.tokenItem || item.count < 1) continue;
        // The position is copied first because item refers into the bag that takeItem is about to
        // change. For the same reason the loop is left straight after the take and the grid is
        // looked up again by position.
        const std::int32_t pos = item.pos;
        player.takeItem(pos, 1);
        if (const BagItem* left = player.itemAt(pos)) {
            // A grid with tokens left is reported with its new count; one that is gone can only be
            // reported by its position.
            changed.push_back(*left);
        } else {
            removed.push_back(pos);
        }
        return true;
    }
    return false;
}

Reply PlunderWorld::onEnter(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mp::PBPlunderEnterReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an entry body");
    std::lock_guard lock(m_mutex);
    // Has to be read before standing is called, since that call creates the record and the answer
    // would then always be no.
    const bool first = m_standings.count(session.player.account) == 0;
    Standing& s = standing(session.player);
    s.entered = true;
    mp::PBPlunderEnterRes res;
    // A protection that was never used or has run out gives a negative difference, which is cut to
    // 0. With an end of 5000 and a clock of 4400 the client gets 600.
    res.set_avoid_war_remain_time(
        static_cast<std::int32_t>(std::max<std::int64_t>(0, s.avoidEnd - nowSeconds())));
    *res.mutable_props_list() = propsList(session.player);
    // A request that names no treasure carries 0 and gets the configured one; any other id is
    // echoed as it came.
    res.set_props_id(request->props_id() != 0 ? request->props_id() : m_settings.treasureId);
    *res.mutable_avoid_token() = offer(m_settings.avoidGoods, s);
    std::vector<std::string> frames;
    if (first) {
        // The opening items went into the bag without a notice, so the first entry reports the
        // grids that hold tokens or fragments ahead of its answer. Later entries have nothing new
        // to report.
        std::vector<BagItem> grids;
        for (const BagItem& item : session.player.bag)
            if (item.itemId == m_settings.tokenItem || isFragment(item.itemId)) grids.push_back(item);
        frames.push_back(GameWorld::bagNotice(grids, {}));
    }
    frames.push_back(TestServer::frame(mp::ID_PLUNDER_ENTER_RES, res));
    return Reply{frames};
}

Reply PlunderWorld::onTargets(Session& session, const ClientFrame& frame, bool refresh) {
    auto request = frame.as<mp::PBPlunderGetChallengeListReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a target body");
    // Checked before the standing is touched, so a request for an unknown fragment does not create
    // the account's record or hand out the opening items.
    if (!isFragment(request->plunder_frag_id()))
        return Reply::refuse(err_code::ERR_PLUNDER_FRAG_TYPE_ERROR, "no such fragment");
    std::lock_guard lock(m_mutex);
    Standing& s = standing(session.player);
    mp::PBPlunderGetChallengeListRes res;
    res.set_plunder_frag_id(request->plunder_frag_id());
    res.set_avoid_war_remain_time(
        static_cast<std::int32_t>(std::max<std::int64_t>(0, s.avoidEnd - nowSeconds())));
    res.set_continuous(m_settings.continuous ? 1 : 0);
    for (std::int32_t npc : kNpcTargets) {
        mp::PBPlunderRoleInfo* role = res.add_roles_info();
        role->set_target_type(mp::EM_NPC);
        role->set_probability(npc == kNpcTargets[0] ? mp::EM_HIGH : mp::EM_COMMON);
        role->add_heros_info()->set_hero_id(1002001);
        module_define::PBRoleDisplay* display = role->mutable_role_display();
        display->set_role_id(npc);
        display->set_face_id(npc);
        display->set_is_npc(true);
        display->set_role_lvl(20);
    }
    if (!m_settings.otherAccount.empty()) {
        PlayerState other;
        // The other player is copied out inside the callback, so the rows below are built from a
        // snapshot instead of a reference into the world's state.
        m_world.editAccount(m_settings.otherAccount, [&](PlayerState& p) { other = p; });
        // A role id still at 0 means that no created role was copied, so the list holds the
        // fixture teams alone.
        if (other.roleId != 0) {
            mp::PBPlunderRoleInfo* role = res.add_roles_info();
            role->set_target_type(mp::EM_ROLE);
            role->set_probability(mp::EM_LOW);
            // The player's team in position order, its lead first.
            for (const TeamSeat& seat : other.team)
                for (const OwnedHero& hero : other.heroes)
                    if (hero.packPos == seat.packPos) role->add_heros_info()->set_hero_id(hero.heroId);
            module_define::PBRoleDisplay* display = role->mutable_role_display();
            display->set_role_id(other.roleId);
            display->set_role_name(other.roleName);
            display->set_role_lvl(other.level);
            display->set_vip_lvl(other.vipLevel);
            // An account may have no seated heroine; reading entry 0 of an empty repeated field is
            // not allowed, so lead and face are then left unset.
            if (role->heros_info_size() > 0) {
                display->set_main_hero_id(role->heros_info(0).hero_id());
                display->set_face_id(role->heros_info(0).hero_id());
            }
            display->set_fashion_id(other.fashionId);
            display->set_is_month_active(m_settings.otherMonthCard ? 1 : 0);
            if (m_settings.otherTitle != 0) display->mutable_title_display()->set_title_id(m_settings.otherTitle);
        }
    }
    const auto id = refresh ? mp::ID_PLUNDER_REFRESH_CHALLENGE_LIST_RES : mp::ID_PLUNDER_GET_CHALLENGE_LIST_RES;
    return Reply{{TestServer::frame(id, res)}};
}

Reply PlunderWorld::onChallenge(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mp::PBPlunderChallengeResultReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a challenge body");
    if (!isFragment(request->plunder_frag_id()))
        return Reply::refuse(err_code::ERR_PLUNDER_FRAG_TYPE_ERROR, "no such fragment");
    // Type and id must both fit: id 101 sent with the player type is not taken for a fixture team.
    const bool npc = request->target_type() == mp::EM_NPC &&
                     std::find(std::begin(kNpcTargets), std::end(kNpcTargets), request->role_id()) !=
                         std::end(kNpcTargets);
    bool player = false;
    // Only the role of the configured second account counts as a player target. With no such
    // account set, player stays false and the request is refused below.
    if (request->target_type() == mp::EM_ROLE && !m_settings.otherAccount.empty()) {
        m_world.editAccount(m_settings.otherAccount,
                            [&](PlayerState& p) { player = p.roleId == request->role_id(); });
    }
    if (!npc && !player) return Reply::refuse(err_code::ERR_PLUNDER_TARGET_ERROR, "no such target");
    std::lock_guard lock(m_mutex);
    Standing& s = standing(session.player);
    if (player && s.avoidEnd > nowSeconds()) {
        // Challenging a player ends the own protection, as the live server does.
        s.avoidEnd = 0;
    }
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    // The token is paid before anything is awarded, so a player without one gets neither silver
    // nor fragment, and no challenge is recorded.
    if (!takeToken(session.player, changed, removed))
        return Reply::refuse(err_code::ERR_NOT_ENOUGH_PLUNDER_FRAG, "no plunder token");

    const bool won = m_settings.playerWins;
    // Winning and taking are separate results. With playerWins on and fragmentOnWin off, the
    // report shows a won fight while plunder_result says failed.
    const bool took = won && m_settings.fragmentOnWin;
    if (took) {
        // The fragment's grid goes into the notice only when addItem hands one back.
        if (auto grid = session.player.addItem(request->plunder_frag_id(), 1)) changed.push_back(*grid);
    }
    // Paid for a lost fight as well; the amount matches the award written into the answer below.
    session.player.gain(module_props::NUMERICAL_SILVER, m_settings.silverPerFight);

    const mf::PBFightReport sample = sampleFightReport(won);
    mp::PBPlunderChallengeResultRes res;
    res.set_plunder_frag_id(request->plunder_frag_id());
    res.set_role_id(request->role_id());
    res.set_target_type(request->target_type());
    res.set_plunder_result(took ? mp::EM_SUCCESS : mp::EM_FAILED);
    addSilver(*res.mutable_challenge_award(), m_settings.silverPerFight);
    mf::PBFightEndReport* report = res.mutable_end_report();
    // The sample may have no entry for a side, and reading index 0 of an empty field is not
    // allowed, so each side is copied only if present.
    if (sample.square().src_size() > 0) *report->mutable_src() = sample.square().src(0);
    if (sample.square().dec_size() > 0) *report->mutable_dec() = sample.square().dec(0);
    // In the report 1 stands for a fight the challenger won and 2 for one it lost.
    report->set_fight_result(won ? 1 : 2);
    report->set_map_id(sample.map_id());
    // Both sides as the result popup shows them: the challenger first.
    PlayerState other;
    // The earlier lookup kept only whether the role id matched, so the player's data is fetched
    // here for the display.
    if (player) m_world.editAccount(m_settings.otherAccount, [&](PlayerState& p) { other = p; });
    module_define::PBRoleDisplay mine = roleDisplay(session.player);
    module_define::PBRoleDisplay theirs;
    if (player) {
        theirs = roleDisplay(other);
    } else {
        theirs.set_role_id(request->role_id());
        theirs.set_face_id(request->role_id());
        theirs.set_is_npc(true);
        theirs.set_role_lvl(kNpcLevel);
        theirs.set_power(kNpcPower);
    }
    *report->mutable_role_display1() = mine;
    *report->mutable_role_display2() = theirs;

    // Set rather than added to, so cards left unturned do not pile up: two fights without a turn
    // still leave one. The five-at-once challenge does not touch this, since its rows already
    // carry their cards.
    s.cardsLeft = 1;
    noteChallenge(s, {request->plunder_frag_id(), request->role_id(),
                      static_cast<std::int32_t>(request->target_type()), won, took, false});
    // The silver notice is built after the gain above, so it reports the balance with this fight's
    // award in it.
    std::vector<std::string> frames{bagChanges(changed, removed),
                                    GameWorld::numericalNotice(session.player, {module_props::NUMERICAL_SILVER})};
    if (took) frames.push_back(updateNotice(session.player));
    frames.push_back(TestServer::frame(mp::ID_PLUNDER_CHALLENG_RESULT_RES, res));
    return Reply{frames};
}

// Fights up to five times in one request and sends one answer with a row for each fight. Unlike
// onChallenge it turns the cards itself and leaves out the fight reports.
Reply PlunderWorld::onMulti(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mp::PBPlunderChallengeX5Req>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a challenge body");
    if (!m_settings.continuous)
        return Reply::refuse(err_code::ERR_PLUNDER_CONTINUOUS_NOT_OPEN, "five at once is closed");
    if (!isFragment(request->plunder_frag_id()))
        return Reply::refuse(err_code::ERR_PLUNDER_FRAG_TYPE_ERROR, "no such fragment");
    if (request->target_type() != mp::EM_NPC)
        return Reply::refuse(err_code::ERR_PLUNDER_TARGET_ERROR, "five at once only against teams");
    std::lock_guard lock(m_mutex);
    Standing& s = standing(session.player);
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    mp::PBPlunderChallengeX5Res res;
    res.set_plunder_frag_id(request->plunder_frag_id());
    // Up to five fights, each for a token, until the fragment is taken. The first fights of
    // a run miss the fragment, so the list shows several rows.
    for (int i = 0; i < 5; ++i) {
        // Running out of tokens ends the run without an error: with two tokens the player gets two
        // rows. Only a run without a single fight is refused, after the loop.
        if (!takeToken(session.player, changed, removed)) break;
        // Index 2 is the third fight. With the default settings and five tokens the run stops
        // there, with two tokens left and rows worth 50+120, 50+80 and 50+40, so 390 silver in
        // all. With fragmentOnWin off all five fights are fought and the cards go 120, 80, 40,
        // 120, 80.
        const bool took = m_settings.playerWins && m_settings.fragmentOnWin && i == 2;
        mp::PBPlunderX5Result* row = res.add_results();
        row->set_plunder_result(took ? mp::EM_SUCCESS : mp::EM_FAILED);
        addSilver(*row->mutable_challenge_award(), m_settings.silverPerFight);
        module_props::PBPropsInfo* card = row->add_cards_turn_over();
        card->set_props_type(module_props::DROP_TYPE_NUMERICAL);
        card->set_props_id(module_props::NUMERICAL_SILVER);
        card->set_props_num(kCardPrizes[i % 3]);
        // Award and card are credited together for each row, so the sum over the rows equals what
        // the player received; the one silver notice after the loop covers the whole run.
        session.player.gain(module_props::NUMERICAL_SILVER, m_settings.silverPerFight + kCardPrizes[i % 3]);
        noteChallenge(s, {request->plunder_frag_id(), request->role_id(), mp::EM_NPC,
                          m_settings.playerWins, took, true});
        if (took) {
            if (auto grid = session.player.addItem(request->plunder_frag_id(), 1)) changed.push_back(*grid);
            break;
        }
    }
    if (res.results_size() == 0) return Reply::refuse(err_code::ERR_NOT_ENOUGH_PLUNDER_FRAG, "no plunder token");
    // The run stops at the first success, so only the last row can hold one. The refusal above
    // makes sure that there is a last row.
    const bool took = res.results(res.results_size() - 1).plunder_result() == mp::EM_SUCCESS;
    std::vector<std::string> frames{bagChanges(changed, removed),
                                    GameWorld::numericalNotice(session.player, {module_props::NUMERICAL_SILVER})};
    if (took) frames.push_back(updateNotice(session.player));
    frames.push_back(TestServer::frame(mp::ID_PLUNDER_CHALLENG_X_5_RES, res));
    return Reply{frames};
}

Reply PlunderWorld::onCardTurn(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Standing& s = standing(session.player);
    // Each single challenge opens one turn, so a second request without another fight ends here,
    // as does one from an account that has not fought yet.
    if (s.cardsLeft < 1) return Reply::refuse(err_code::ERR_CAN_NOT_CARD_TURN_OVER, "no card to turn");
    s.cardsLeft -= 1;
    s.cardsTurned += 1;
    mp::PBPlunderCardTurnOverRes res;
    // All three cards are sent so that the client can show them, but only the first is paid below:
    // the balance rises by 120, not by 240.
    for (std::int32_t prize : kCardPrizes) {
        module_props::PBPropsInfo* card = res.add_cards_turn_over();
        card->set_props_type(module_props::DROP_TYPE_NUMERICAL);
        card->set_props_id(module_props::NUMERICAL_SILVER);
        card->set_props_info_id(module_props::NUMERICAL_SILVER);
        card->set_props_num(prize);
    }
    session.player.gain(module_props::NUMERICAL_SILVER, kCardPrizes[0]);
    return Reply{{GameWorld::numericalNotice(session.player, {module_props::NUMERICAL_SILVER}),
                  TestServer::frame(mp::ID_PLUNDER_CARD_TURN_OVER_RES, res)}};
}

Reply PlunderWorld::onCompound(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mp::PBPlunderCompoundReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a compound body");
    if (request->props_id() != m_settings.treasureId)
        return Reply::refuse(err_code::ERR_FIND_PROSP_ID_ERROR, "no such treasure");
    std::lock_guard lock(m_mutex);
    // Called for its side effect: if this is the account's first request, the opening fragments
    // must be in the bag before the set is counted.
    standing(session.player);
    mp::PBPlunderCompoundRes res;
    const bool complete = std::all_of(m_settings.fragmentIds.begin(), m_settings.fragmentIds.end(),
                                      [&](std::int32_t id) { return session.player.itemCount(id) > 0; });
    std::vector<std::string> frames;
    if (complete) {
        std::vector<BagItem> changed;
        std::vector<std::int32_t> removed;
        // Takes one of each fragment, so spares stay for a later compound: a bag with two of 50101
        // keeps one.
        for (std::int32_t id : m_settings.fragmentIds) {
            for (const BagItem& item : session.player.bag) {
                if (item.itemId != id) continue;
                const std::int32_t pos = item.pos;
                session.player.takeItem(pos, 1);
                if (const BagItem* left = session.player.itemAt(pos)) changed.push_back(*left);
                else removed.push_back(pos);
                // Leaves the bag loop after one piece. This stops a second grid of the same
                // fragment from being used up, and the loop could not go on anyway, since takeItem
                // has changed the bag it runs over.
                break;
            }
        }
        // Added after the fragments are gone, so the treasure can use a grid they freed;
        // bagChanges then reports that grid as changed only.
        if (auto grid = session.player.addItem(m_settings.treasureId, 1)) changed.push_back(*grid);
        module_props::PBPropsInfo* drop = res.mutable_compound_drop()->add_props_list();
        drop->set_props_type(module_props::DROP_TYPE_PROPS);
        drop->set_props_id(m_settings.treasureId);
        drop->set_props_info_id(m_settings.treasureId);
        drop->set_props_num(1);
        res.set_result(mp::EM_SUCCESS);
        // Only a finished compound changes the bag, so an incomplete set is answered without a bag
        // notice.
        frames.push_back(bagChanges(changed, removed));
    } else {
        // The live server answers an incomplete set with a failed result, not a refusal.
        res.set_result(mp::EM_FAILED);
    }
    *res.mutable_props_list() = propsList(session.player);
    frames.push_back(TestServer::frame(mp::ID_PLUNDER_COMPOUND_RES, res));
    return Reply{frames};
}

// Uses up one avoid-war item and lengthens the protection. Without such an item the loop finds
// nothing, the protection stays as it was and the request is refused.
Reply PlunderWorld::onAvoid(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Standing& s = standing(session.player);
    for (const BagItem& item : session.player.bag) {
        if (item.itemId != m_settings.avoidItem || item.count < 1) continue;
        const std::int32_t pos = item.pos;
        session.player.takeItem(pos, 1);
        std::vector<BagItem> changed;
        std::vector<std::int32_t> removed;
        if (const BagItem* left = session.player.itemAt(pos)) changed.push_back(*left);
        else removed.push_back(pos);
        // Adds to whatever protection is still running, and starts from now once it has ended. At
        // clock 1000 with 3600 seconds per item, an end of 1600 moves to 5200, leaving 4200
        // seconds, while an old end of 400 gives 4600, leaving 3600.
        s.avoidEnd = std::max(s.avoidEnd, nowSeconds()) + m_settings.avoidSeconds;
        mp::PBPlunderAvoidWarRes res;
        res.set_avoid_war_remain_time(static_cast<std::int32_t>(s.avoidEnd - nowSeconds()));
        return Reply{{bagChanges(changed, removed),
                      TestServer::frame(mp::ID_PLUNDER_AVOID_WAR_RES, res)}};
    }
    return Reply::refuse(err_code::ERR_AVOID_WAR_TOKEN_NO_ENOUGH, "no avoid-war item");
}

// Shows the token goods with the account's purchases so far; buying them goes through onBuy.
Reply PlunderWorld::onTokenGoods(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    mp::PBMsgPlunderTokenGoodsInfoRes res;
    *res.mutable_shop_goods() = offer(m_settings.tokenGoods, standing(session.player));
    return Reply{{TestServer::frame(mp::ID_PLUNDER_TOKEN_GOODS_INFO_RES, res)}};
}

// Runs all its checks before it changes anything, with the spending of gold as the last step that
// can refuse. A refused purchase therefore costs nothing and leaves the purchase count as it was.
Reply PlunderWorld::onBuy(Session& session, const ClientFrame& frame) {
    auto request = frame.as<module_shop::PBMsgPropsGoodsBuyReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a purchase body");
    const std::int32_t goodsId = request->goods_id();
    if (goodsId != m_settings.tokenGoods && goodsId != m_settings.avoidGoods)
        return Reply::refuse(err_code::ERR_SHOP_CANN_FIND_GOODS, "no such goods");
    // Stops zero and negative amounts, which would otherwise give a price of zero or below and
    // lower the purchase count.
    if (request->num() < 1) return Reply::refuse(err_code::ERR_INVALID_PARAME, "a purchase of none");
    std::lock_guard lock(m_mutex);
    Standing& s = standing(session.player);
    // The limit counts pieces, not requests: after three pieces, a purchase of two more stores 5.
    // The index operator may create an entry of 0, which offer shows just as it shows a missing
    // one.
    const std::int32_t done = s.bought[goodsId];
    if (!countFits(done, request->num(), m_settings.buyLimit))
        return Reply::refuse(err_code::ERR_SHOP_BUY_NUM_FULL, "bought up");
    const module_shop::PBShopGoodsInfo before = offer(goodsId, s);
    const std::int32_t item = before.goods_props().props_id();
    // Asked before the gold is spent, so that a full bag does not cost the player the price.
    if (!session.player.hasRoomFor(item)) return Reply::refuse(err_code::ERR_PROPS_PUSH_INTO_PACK, "bag full");
    // One factor is widened first so that the product is formed in 64 bits; a large amount times
    // the price could overflow 32 bits. Three tokens at 20 gold cost 60.
    const std::int64_t price = static_cast<std::int64_t>(before.goods_consume().props_list(0).props_num()) * request->num();
    // The currency's own error code is passed on to the client as the reason for the refusal.
    if (const std::int32_t code = session.player.spend(module_props::NUMERICAL_GOLD, price); code != err_code::ERR_NO_ERROR)
        return Reply::refuse(code, "not enough gold");
    std::vector<BagItem> changed;
    if (auto grid = session.player.addItem(item, before.goods_props().props_num() * request->num())) changed.push_back(*grid);
    // Written before the offer is built again for the answer, so the client sees the count with
    // this purchase in it.
    s.bought[goodsId] = done + request->num();
    module_shop::PBMsgPropsGoodsBuyRes res;
    res.set_code(0);
    module_props::PBPropsInfo* gained = res.mutable_drop_list()->add_props_list();
    *gained = before.goods_props();
    // The copied entry describes a single unit, so its number is multiplied by the amount bought:
    // three tokens show as 3.
    gained->set_props_num(before.goods_props().props_num() * request->num());
    *res.mutable_shop_goods() = offer(goodsId, s);
    return Reply{{GameWorld::bagNotice(changed, {}),
                  GameWorld::numericalNotice(session.player, {module_props::NUMERICAL_GOLD}),
                  TestServer::frame(module_shop::ID_PROPS_GOODS_BUY_RES, res)}};
}

}  // namespace testserver
