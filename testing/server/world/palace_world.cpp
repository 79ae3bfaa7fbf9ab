/*
 * Serves palaces where heroes produce xinji experience in timed runs that other players can rob,
 * and an attending service with timed awards. Handlers wrapped by locked share one mutex and fetch
 * the player's record through stateOf, while palaces are turned into replies by record and
 * attendings by shiqinRecord. A run goes from assigning a hero to producing to harvesting, and the
 * periods done are worked out from the clock at each request rather than stored. Robbing needs a
 * search first, because the search sets the target that the rob is checked against. The rival is
 * either a built-in fixture or an account named in the settings, so its state is read through
 * rivalState.
 */
#include "testing/server/world/palace_world.h"

#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/campaign_world.h"

namespace testserver {

namespace mp = module_palace;

namespace {

// The sample production table: heroes 1001 to 1005, 60-second periods, period n of hero h
// yielding 10 n (h - 1000) xinji experience to a robber.
constexpr std::int32_t kPeriod = 60;
// A run stops growing after this many periods, so a full run takes 5 * 60 = 300 seconds.
constexpr std::int32_t kPeriods = 5;
// Palace ids run from 1 to this number and sit at index id - 1, so the range checks in the
// handlers rest on each account being filled with exactly this many.
constexpr std::int32_t kPalaces = 5;

// Zero doubles as the answer "no": an empty palace (hero 0), a hero outside the table or a period
// below 1 gives 0, which callers read as not assignable or nothing to rob. Hero 1003 in period 2
// gives 10 * 2 * 3 = 60.
std::int32_t externAward(std::int32_t hero, std::int32_t period) {
    if (hero < 1001 || hero > 1005 || period < 1 || period > kPeriods) return 0;
    return 10 * period * (hero - 1000);
}

Reply one(std::string frame) { return Reply{{std::move(frame)}}; }

// Attending: the sample servants are the series 1 to 5; service type t lasts 60 t seconds.
namespace ms = module_shiqin;
constexpr std::int32_t kDefaultCustomer = 1;
constexpr std::int32_t kStartItem = 40002;
constexpr std::int32_t kDrawSilver = 100;
constexpr std::int32_t kCustomerSilver = 200;
constexpr std::int32_t kAwardItem = 40001;
std::int32_t serviceSeconds(std::int32_t type) {
    return 60 * type;
}
// The series of a sample hero (hero 1012 is a second hero of series 2).
std::int32_t sampleSeries(std::int32_t heroId) {
    // Hero 1003 maps to series 3 by the subtraction; 1012 would come out as 12, so it needs its
    // own case to land on series 2.
    return heroId == 1012 ? 2 : heroId - 1000;
}

// For a numerical price the info id field carries the kind of currency, not an item id.
void addConsume(module_drop::PBConsume* consume, std::int32_t type, std::int32_t num) {
    module_props::PBPropsInfo* item = consume->add_props_list();
    item->set_props_type(module_props::DROP_TYPE_NUMERICAL);
    item->set_props_info_id(type);
    item->set_props_num(num);
}

// What one run of a palace gives: two souls of its heroine (soul 3000 + n of hero 1000 + n).
void addRunAward(mp::PBPalace& record) {
    // With no hero the sum below would name soul 2000, so an empty palace gets no award entry.
    // Hero 1003 gives soul 3003.
    if (record.hero_id() == 0) return;
    module_props::PBPropsInfo* soul = record.mutable_soul_award()->add_props_list();
    soul->set_props_type(module_props::DROP_TYPE_PROPS);
    soul->set_props_info_id(record.hero_id() - 1000 + 3000);
    soul->set_props_num(2);
}

}  // namespace

// Counts whole periods only: 130 seconds give 2, and 1000 seconds are capped at 5. The cap is
// applied in 64 bits before the cast, so a very long run cannot overflow the result.
std::int32_t PalaceWorld::periods(std::int64_t elapsed) {
    if (elapsed <= 0) return 0;
    return static_cast<std::int32_t>(std::min<std::int64_t>(elapsed / kPeriod, kPeriods));
}

// Wraps a member function as a request handler that holds m_mutex for the whole answer. The
// handlers therefore use stateOf directly and must not call accountOf, addPalaceDemo or
// shieldRival, which lock the same mutex themselves. The wrapper keeps this, so the object has to
// outlive the registration.
GameWorld::Handler PalaceWorld::locked(Reply (PalaceWorld::*answer)(Session&, const ClientFrame&)) {
    return [this, answer](Session& s, const ClientFrame& f) {
        std::lock_guard lock(m_mutex);
        return (this->*answer)(s, f);
    };
}

PalaceWorld::PalaceWorld(GameWorld& world, PalaceWorldSettings settings)
    : m_world(world), m_settings(std::move(settings)) {
    // The clock has to be in place before the loop below, which already calls now() to date the
    // rival's runs.
    if (!m_settings.now) m_settings.now = [&world] { return world.nowSeconds(); };
    // The rival: three producing palaces with two periods done, two palaces locked.
    m_fixture = sampleAccount(kPalaceRival, "Consort Li", kPalaceRivalRoleId);
    m_fixture.level = 40;
    // The key under which the rival's palaces are kept. Handlers compare account names with it to
    // decide whether the player state comes from rivalState or from the game world.
    m_rivalKey = m_settings.rival.empty() ? std::string(kPalaceRival) : m_settings.rival;
    Account& r = m_accounts[m_rivalKey];
    for (std::int32_t id = 1; id <= kPalaces; ++id) {
        Palace p;
        p.id = id;
        p.opened = id <= 3;
        if (p.opened) {
            p.hero = 1000 + id;
            // 130 seconds ago: two periods are complete and the third has 50 seconds to go, which
            // leaves a test time before the numbers change.
            p.start = now() - 2 * kPeriod - 10;  // two periods done
        }
        // Because the list is filled here, stateOf leaves it alone and the rival keeps these three
        // open palaces whatever its level.
        r.palaces.push_back(p);
    }

    world.handle(mp::ID_C2S_PLAYER_PALACE_INFO_REQ, locked(&PalaceWorld::onEnter));
    world.handle(mp::ID_C2S_PALACE_REQ, locked(&PalaceWorld::onPalace));
    world.handle(mp::ID_C2S_ASSIGN_PALACE_HERO_LIST_REQ, locked(&PalaceWorld::onHeroList));
    world.handle(mp::ID_C2S_ASSIGN_PALACE_HERO_REQ, locked(&PalaceWorld::onAssign));
    world.handle(mp::ID_C2S_BEGIN_PRODUCE_REQ, locked(&PalaceWorld::onProduce));
    world.handle(mp::ID_C2S_IMMEDIATELY_OBTAIN_REQ, locked(&PalaceWorld::onHarvest));
    // The free look at the current target and the paid search share one handler, which tells them
    // apart by the frame id.
    world.handle(mp::ID_C2S_CUR_TARGET_REQ, locked(&PalaceWorld::onSearch));
    world.handle(mp::ID_C2S_EXPLORE_REQ, locked(&PalaceWorld::onSearch));
    world.handle(mp::ID_C2S_PLUNDER_REQ, locked(&PalaceWorld::onRob));
    world.handle(mp::ID_C2S_OPERA_INFO_REQ, locked(&PalaceWorld::onLog));
    world.handle(mp::ID_C2S_PLUNDER_CD_REQ, locked(&PalaceWorld::onCd));
    world.handle(module_shiqin::ID_MODULE_SHIQIN_INFO_REQ, locked(&PalaceWorld::onShiqinInfo));
    world.handle(module_shiqin::ID_MODULE_SHIQIN_SELECT_CUSTOMER_REQ,
                 locked(&PalaceWorld::onShiqinCustomer));
    world.handle(module_shiqin::ID_MODULE_SHIQIN_RANDOM_SERVANT_REQ,
                 locked(&PalaceWorld::onShiqinDraw));
    world.handle(module_shiqin::ID_MODULE_SHIQIN_REQ, locked(&PalaceWorld::onShiqinStart));
    world.handle(module_shiqin::ID_MODULE_SHIQIN_OBTAIN_AWARD_REQ,
                 locked(&PalaceWorld::onShiqinAward));
    handleIntrigue(world);
}

std::int64_t PalaceWorld::now() const { return m_settings.now(); }

// Gives a copy taken under the lock, so the caller can read it while requests go on. An unknown
// name yields an empty account, which stateOf fills with palaces when that player first needs
// them.
PalaceWorld::Account PalaceWorld::accountOf(const std::string& account) {
    std::lock_guard lock(m_mutex);
    return m_accounts[account];
}

// Expects the mutex to be held, since it returns a reference into the shared map. Palaces are
// created on first use; an account that already has some, such as the rival or a demo account,
// keeps them.
PalaceWorld::Account& PalaceWorld::stateOf(const PlayerState& player) {
    Account& a = m_accounts[player.account];
    if (a.palaces.empty()) {
        for (std::int32_t id = 1; id <= kPalaces; ++id) {
            Palace p;
            p.id = id;
            // Palace 2 opens at level 20, palace 3 at 30, palace 4 at 40 and palace 5 at 50.
            // Palace 1 is named separately because the formula would ask level 10 for it.
            p.opened = id == 1 || player.level >= 20 + 10 * (id - 2);
            a.palaces.push_back(p);
        }
    }
    return a;
}

// Finds the account by walking the world's accounts, so a real account wins over the fixture if
// both have the role id. The result is empty when nobody has it, and callers have to test for that
// or for a missing state.
std::string PalaceWorld::accountWithRole(GameWorld& world, std::int32_t roleId) const {
    for (const std::string& name : world.accountNames())
        if (auto state = world.account(name); state && state->roleId == roleId) return name;
    // The fixture is not looked up in the world but known to this class alone, and it counts only
    // while no rival account is configured.
    if (m_settings.rival.empty() && roleId == m_fixture.roleId) return m_fixture.account;
    return {};
}

// Returns nothing when a rival is configured but the world has no such account; the fixture is
// available without any lookup.
std::optional<PlayerState> PalaceWorld::rivalState(GameWorld& world) const {
    if (m_settings.rival.empty()) return m_fixture;
    return world.account(m_settings.rival);
}

// Builds the palace as one viewer sees it: the plundered and blessed marks and the curse id depend
// on the viewer's role, while the other fields are the same for everyone. The gain is computed
// from the clock, so two calls at different times can differ.
mp::PBPalace PalaceWorld::record(const Palace& palace, std::int32_t viewer) const {
    mp::PBPalace p;
    p.set_palace_id(palace.id);
    p.set_is_opened(palace.opened);
    p.set_hero_id(palace.hero);
    p.set_produce_begin_time(static_cast<std::int32_t>(palace.start));
    p.set_left_produce_num(palace.left);
    p.set_max_produce_num(3);
    p.set_plundered_num(palace.robbed);
    p.set_avoid_war(shieldedNow(palace));
    // A start of 0 means no run. Without this test the time since zero would count as a finished
    // run of five periods.
    const std::int32_t done = palace.start ? periods(now() - palace.start) : 0;
    std::int32_t gain = 0;
    // The owner earns ten times the robber's figure, summed over the periods done. Hero 1002 after
    // two periods has (20 + 40) * 10 = 600.
    for (std::int32_t n = 1; n <= done; ++n) gain += externAward(palace.hero, n) * 10;
    p.set_gain(gain);
    p.set_plundered(std::find(palace.robbers.begin(), palace.robbers.end(), viewer) !=
                    palace.robbers.end());
    // Has to follow set_hero_id, because the soul is derived from the hero id already in the
    // record.
    addRunAward(p);
    p.set_blessed(std::find(palace.blessers.begin(), palace.blessers.end(), viewer) !=
                  palace.blessers.end());
    p.set_blessed_num(static_cast<std::int32_t>(palace.blessers.size()));
    p.set_cursed_num(static_cast<std::int32_t>(palace.curses.size()));
    // The count above covers the curses of all players, but the id is filled in only for the
    // viewer's own curse.
    if (auto laid = palace.curses.find(viewer); laid != palace.curses.end())
        p.set_curse_debuff_id(laid->second);
    return p;
}

// The gain of a run left to its end, whatever the clock says: hero 1001 gives (10 + 20 + 30 + 40 +
// 50) * 10 = 1500, and an empty palace gives 0.
std::int32_t PalaceWorld::finishedGain(const Palace& palace) {
    std::int32_t gain = 0;
    for (std::int32_t n = 1; n <= kPeriods; ++n) gain += externAward(palace.hero, n) * 10;
    return gain;
}

// Both the price quoted in onEnter and the one charged in onProduce come from here, so they cannot
// drift apart.
module_props::PBPropsInfo PalaceWorld::shieldPrice() {
    // One shield item, which the palace shop sells.
    module_props::PBPropsInfo shield;
    shield.set_props_type(module_props::DROP_TYPE_PROPS);
    shield.set_props_info_id(kShieldItem);
    shield.set_props_num(1);
    return shield;
}

// Besides the player's own palaces, the reply carries the prices of a shield, a blessing and a
// search, and the end of the robbing cooldown.
Reply PalaceWorld::onEnter(Session& session, const ClientFrame&) {
    Account& a = stateOf(session.player);
    mp::PBMsgEnterPalaceRes res;
    for (const Palace& p : a.palaces)
        *res.mutable_palace_info()->add_palace_list() = record(p, session.player.roleId);
    res.mutable_palace_info()->set_plunder_cd(static_cast<std::int32_t>(a.plunderCdEnd));
    res.mutable_palace_info()->set_plunder_cd_overflow(inPlunderCd(a));
    *res.mutable_avoid_war_consume()->add_props_list() = shieldPrice();
    module_props::PBPropsInfo* bless = res.mutable_bless_consume()->add_props_list();
    bless->set_props_type(module_props::DROP_TYPE_PROPS);
    bless->set_props_info_id(kPalaceBlessItem);
    bless->set_props_num(1);
    // Quoted from the same setting that onSearch spends, so a changed price shows up in both.
    addConsume(res.mutable_explore_consume(), module_props::NUMERICAL_SILVER, m_settings.searchPrice);
    return one(TestServer::frame(mp::ID_S2C_PLAYER_PALACE_INFO_RES, res));
}

// Shows one palace of any known role. The owner's record is used for the palace, but the marks are
// computed for the asking player.
Reply PalaceWorld::onPalace(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mp::PBMsgPalaceReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a palace request body");
    const std::string owner = req->role_id() == session.player.roleId
                                  ? session.player.account
                                  : accountWithRole(session.world, req->role_id());
    if (owner.empty()) return Reply::refuse(err_code::ERR_INVALID_PARAME, "no such role");
    // The rival needs its own path because the fixture's state is held here and not fetched from
    // the game world.
    auto ownerState = owner == m_rivalKey ? rivalState(session.world) : session.world.account(owner);
    if (!ownerState) return Reply::refuse(err_code::ERR_INVALID_PARAME, "no such role");
    Account& a = stateOf(*ownerState);
    // Ids start at 1, so this check must come before the index id - 1 is used.
    if (req->palace_id() < 1 || req->palace_id() > static_cast<std::int32_t>(a.palaces.size()))
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "no such palace");
    mp::PBMsgPalaceRes res;
    *res.mutable_palace() = record(a.palaces[req->palace_id() - 1], session.player.roleId);
    res.set_req_role_id(req->role_id());
    return one(TestServer::frame(mp::ID_S2C_PALACE_RES, res));
}

// Offers the heroes the player owns that sit in none of its palaces and have an entry in the
// production table.
Reply PalaceWorld::onHeroList(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mp::PBMsgAssignPalaceHeroListReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a hero list body");
    Account& a = stateOf(session.player);
    mp::PBMsgAssignPalaceHeroListRes res;
    res.set_palace_id(req->palace_id());
    for (const OwnedHero& h : session.player.heroes) {
        // Looks through all the player's palaces, not just the requested one, so a hero at work
        // elsewhere is left out.
        const bool placed = std::any_of(a.palaces.begin(), a.palaces.end(),
                                        [&](const Palace& p) { return p.hero == h.heroId; });
        if (!placed && externAward(h.heroId, 1) > 0) res.add_hero_id_list(h.heroId);
    }
    return one(TestServer::frame(mp::ID_S2C_ASSIGN_PALACE_HERO_LIST_RES, res));
}

Reply PalaceWorld::onAssign(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mp::PBMsgAssignPalaceHeroReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an assignment body");
    Account& a = stateOf(session.player);
    if (req->palace_id() < 1 || req->palace_id() > kPalaces)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "no such palace");
    Palace& p = a.palaces[req->palace_id() - 1];
    // A palace takes a hero only while it is empty; this request does not replace one already
    // placed.
    if (!p.opened || p.hero != 0) return Reply::refuse(err_code::ERR_INVALID_PARAME, "palace not free");
    const bool owned = std::any_of(session.player.heroes.begin(), session.player.heroes.end(),
                                   [&](const OwnedHero& h) { return h.heroId == req->hero_id(); });
    // A yield of 0 in the first period marks a hero the production table does not know, such as
    // 1012.
    if (!owned || externAward(req->hero_id(), 1) == 0)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "hero not assignable");
    p.hero = req->hero_id();
    mp::PBMsgAssignPalaceHeroRes res;
    *res.mutable_palace() = record(p, session.player.roleId);
    return one(TestServer::frame(mp::ID_S2C_ASSIGN_PALACE_HERO_RES, res));
}

// Starts a run, and uses up one of the palace's remaining runs. The optional shield is paid after
// all the checks, so a request refused by them costs nothing.
Reply PalaceWorld::onProduce(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mp::PBMsgBeginProduceReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a production body");
    Account& a = stateOf(session.player);
    if (req->palace_id() < 1 || req->palace_id() > kPalaces)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "no such palace");
    Palace& p = a.palaces[req->palace_id() - 1];
    // Needs a hero, no run under way and at least one run left. A finished run still blocks a new
    // one until it is harvested, since only then does start return to 0.
    if (p.hero == 0 || p.start != 0 || p.left < 1)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "palace cannot produce");
    std::vector<std::string> frames;
    if (req->avoid_war()) {
        // A code other than 0 is the reason the payment failed and becomes the refusal; the run
        // has not been touched at that point.
        if (std::int32_t code = pay(session.player, shieldPrice(), frames))
            return Reply::refuse(code, "no shield for a shielded run");
    }
    p.shielded = req->avoid_war();
    p.start = now();
    // Robberies are counted per run. If these were kept, the new run would start with fewer
    // periods to rob and earlier robbers would be turned away as having robbed already.
    p.robbed = 0;
    p.robbers.clear();
    p.takes.clear();
    --p.left;
    mp::PBMsgBeginProduceRes res;
    *res.mutable_palace() = record(p, session.player.roleId);
    frames.push_back(TestServer::frame(mp::ID_S2C_BEGIN_PRODUCE_RES, res));
    return Reply{std::move(frames)};
}

// Ends a run at any time after its first full period and pays for the whole periods done. Hero
// 1001 harvested after 150 seconds brings (10 + 20) * 10 = 300, and the 30 seconds of the third
// period are lost.
Reply PalaceWorld::onHarvest(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mp::PBMsgImmediatelyObtainReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a harvest body");
    Account& a = stateOf(session.player);
    if (req->palace_id() < 1 || req->palace_id() > kPalaces)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "no such palace");
    Palace& p = a.palaces[req->palace_id() - 1];
    if (p.start == 0 || periods(now() - p.start) < 1)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "no period complete");
    // Must be read before start is cleared, because record works the gain out from the start time
    // and would give 0 afterwards.
    const std::int32_t gain = record(p, session.player.roleId).gain();
    p.start = 0;
    session.player.gain(module_props::NUMERICAL_XINJI_EXP, gain);
    mp::PBMsgImmediatelyObtainRes res;
    *res.mutable_palace() = record(p, session.player.roleId);
    module_props::PBPropsInfo* item = res.mutable_drop()->add_props_list();
    item->set_props_type(module_props::DROP_TYPE_NUMERICAL);
    item->set_props_info_id(module_props::NUMERICAL_XINJI_EXP);
    item->set_props_num(gain);
    return Reply{{GameWorld::numericalNotice(session.player, {module_props::NUMERICAL_XINJI_EXP}),
                  TestServer::frame(mp::ID_S2C_IMMEDIATELY_OBTAIN_RES, res)}};
}

// Describes a target to a viewer: who it is, its palaces and what robbing it brought or could
// bring. Returns an empty message when the role has no state, so callers look the rival up first.
// Runs under the caller's lock.
mp::PBMsgExploreRes PalaceWorld::targetInfo(GameWorld& world, std::int32_t roleId, std::int32_t viewer) {
    mp::PBMsgExploreRes res;
    const std::string name = accountWithRole(world, roleId);
    auto state = name == m_rivalKey ? rivalState(world) : world.account(name);
    if (!state) return res;
    Account& a = stateOf(*state);
    module_define::PBRoleDisplay* role = res.mutable_role_display();
    role->set_role_id(state->roleId);
    role->set_role_name(state->roleName);
    role->set_role_lvl(state->level);
    role->set_main_hero_id(state->leader);
    role->set_vip_lvl(state->vipLevel);
    role->set_power(3200);
    res.set_target_type(mp::E_TARGET_TYPE_PLAYER);
    // What the viewer robbed from this target's palaces this run; while it has robbed none, what
    // robbing the richest of them would bring now.
    std::int32_t robbed = 0, robbable = 0;
    for (const Palace& p : a.palaces) {
        if (auto took = p.takes.find(viewer); took != p.takes.end()) robbed += took->second;
        // Each successful rob takes one period off what the next robber can reach. Two periods
        // done and one rob leave 1, which for hero 1003 is worth 30; at 0 or below externAward
        // gives 0.
        const std::int32_t stars = (p.start ? periods(now() - p.start) : 0) - p.robbed;
        robbable = std::max(robbable, externAward(p.hero, stars));
    }
    res.set_plundered_gain(robbed > 0 ? robbed : robbable);
    res.set_curse_gain(kPalaceCurseGain);
    res.set_bless_gain(kPalaceBlessGain);
    for (const Palace& p : a.palaces) *res.mutable_palace_list()->add_palace_list() = record(p, viewer);
    return res;
}

// Both the free and the paid request offer the one rival and record it as the target; they differ
// in the silver spent, the notice about it and the reply's id.
Reply PalaceWorld::onSearch(Session& session, const ClientFrame& frame) {
    Account& a = stateOf(session.player);
    const bool paid = frame.id == mp::ID_C2S_EXPLORE_REQ;
    if (paid) {
        if (std::int32_t code = session.player.spend(module_props::NUMERICAL_SILVER, m_settings.searchPrice))
            return Reply::refuse(code, "silver for the search");
    }
    auto rival = rivalState(session.world);
    if (!rival) return Reply::refuse(err_code::ERR_INVALID_PARAME, "no rival to offer");
    // Remembered per player, because onRob refuses a target other than this one.
    a.target = rival->roleId;
    const mp::PBMsgExploreRes res = targetInfo(session.world, a.target, session.player.roleId);
    std::vector<std::string> frames;
    if (paid) frames.push_back(GameWorld::numericalNotice(session.player, {module_props::NUMERICAL_SILVER}));
    frames.push_back(TestServer::frame(paid ? mp::ID_S2C_EXPLORE_RES : mp::ID_S2C_CUR_TARGET_RES, res));
    return Reply{frames};
}

// Runs a robbery from checks to announcement. The refusals come first and change nothing; after
// them the fight's outcome is applied, the cooldown starts, the victim's log grows and the players
// concerned are told.
Reply PalaceWorld::onRob(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mp::PBMsgPlunderReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a rob body");
    Account& robber = stateOf(session.player);
    if (req->target_role_id() != robber.target)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "not the searched target");
    if (inPlunderCd(robber)) return Reply::refuse(err_code::ERR_PALACE_PLUNDER_IN_CD, "plunder cooldown");
    const std::string victimName = accountWithRole(session.world, req->target_role_id());
    auto victimState = victimName == m_rivalKey ? rivalState(session.world) : session.world.account(victimName);
    if (!victimState) return Reply::refuse(err_code::ERR_INVALID_PARAME, "no such target");
    Account& victim = stateOf(*victimState);
    if (req->palace_id() < 1 || req->palace_id() > static_cast<std::int32_t>(victim.palaces.size()))
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "no such palace");
    Palace& p = victim.palaces[req->palace_id() - 1];
    if (shieldedNow(p)) return Reply::refuse(err_code::ERR_PALACE_AVOID_WAR, "the run is shielded");
    // The same figure as in targetInfo, so the amount offered by the search matches what is taken
    // if no period ends and nobody else robs in between.
    const std::int32_t stars = (p.start ? periods(now() - p.start) : 0) - p.robbed;
    // The award of the single period reached, not a sum. The rival's palace 2 (hero 1002, two
    // periods, not yet robbed) gives 10 * 2 * 2 = 40, and the next robber gets 10 * 1 * 2 = 20.
    const std::int32_t take = externAward(p.hero, stars);
    if (take < 1) return Reply::refuse(err_code::ERR_INVALID_PARAME, "nothing to rob");
    // One successful rob per player and run. The list is emptied by onProduce, so the next run is
    // open to the same robber again.
    if (std::find(p.robbers.begin(), p.robbers.end(), session.player.roleId) != p.robbers.end())
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "already robbed");
    // The winner comes from the settings and not from the strength of the two sides, which lets a
    // test choose either ending.
    const bool won = m_settings.robberWins;
    mp::PBMsgPlunderRes res;
    fillRobReport(*res.mutable_fight_report(), won, session.player, *victimState);
    if (won) {
        ++p.robbed;
        p.robbers.push_back(session.player.roleId);
        // Kept by role so that targetInfo can later show this viewer what it took during the run.
        p.takes[session.player.roleId] = take;
        session.player.gain(module_props::NUMERICAL_XINJI_EXP, take);
        module_props::PBPropsInfo* item = res.mutable_fight_drop()->add_props_list();
        item->set_props_type(module_props::DROP_TYPE_NUMERICAL);
        item->set_props_info_id(module_props::NUMERICAL_XINJI_EXP);
        item->set_props_num(take);
    }
    // Set after a lost fight too, and before the reply is filled, since the cooldown fields below
    // read it.
    robber.plunderCdEnd = now() + m_settings.plunderCd;
    *res.mutable_palace() = record(p, session.player.roleId);
    addConsume(res.mutable_explore_consume(), module_props::NUMERICAL_SILVER, m_settings.searchPrice);
    res.set_plunder_cd(static_cast<std::int32_t>(robber.plunderCdEnd));
    res.set_plunder_cd_overflow(inPlunderCd(robber));
    // The robbed player's log, and its notice when it is online.
    mp::PBPalaceOperaLog entry;
    entry.set_opera_type(mp::E_PALACE_OPERA_TYPE_PLUNDER);
    entry.set_time(static_cast<std::int32_t>(now()));
    entry.set_gain(-take);
    entry.set_palace_id(p.id);
    entry.set_success(won);
    // Numbers the entries from 1 in the order they are added; the size is read before the push
    // below.
    entry.set_link_id(static_cast<std::int64_t>(victim.log.size()) + 1);
    module_define::PBRoleDisplay* who = entry.mutable_role_display();
    who->set_role_id(session.player.roleId);
    who->set_role_name(session.player.roleName);
    who->set_role_lvl(session.player.level);
    who->set_face_id(session.player.leader);
    victim.log.push_back(entry);
    mp::PBMsgBeOperaNotify notice;
    *notice.mutable_opera_log() = entry;
    session.world.notify(victimName, TestServer::frame(mp::ID_S2C_BE_OPERA_NOTIFY, notice));
    Reply reply{{GameWorld::numericalNotice(session.player, {module_props::NUMERICAL_XINJI_EXP}),
                 TestServer::frame(mp::ID_S2C_PLUNDER_RES, res)}};
    // A rob that carried xinji off is told to the whole server on the system lane.
    if (won) {
        module_core::PBMsgBroadCast banner;
        banner.set_key(kRobBroadcastKey);
        banner.set_info1(session.player.roleName);
        banner.set_info2(victimState->roleName);
        banner.set_value1(take);
        banner.set_value3(victimState->roleId);
        banner.set_broadcast_type(0);
        const std::string frame = TestServer::frame(module_core::ID_S2C_BROADCAST_GLOBAL, banner);
        // The robber is skipped here because the banner is appended to its own reply, where it
        // arrives after the result of the rob.
        for (const std::string& account : session.world.onlineAccounts())
            if (account != session.player.account) session.world.notify(account, frame);
        reply.frames.push_back(frame);
    }
    return reply;
}

// Entries go out in the order they were added, and sending them does not clear the log.
Reply PalaceWorld::onLog(Session& session, const ClientFrame&) {
    Account& a = stateOf(session.player);
    mp::PBMsgOperaInfoRes res;
    for (const auto& entry : a.log) *res.add_opera_log() = entry;
    return one(TestServer::frame(mp::ID_S2C_OPERA_INFO_RES, res));
}

Reply PalaceWorld::onCd(Session& session, const ClientFrame&) {
    Account& a = stateOf(session.player);
    mp::PBMsgPlunderCDRes res;
    // Sent as the moment the cooldown ends, not as the seconds left.
    res.set_plunder_cd(static_cast<std::int32_t>(a.plunderCdEnd));
    res.set_plunder_cd_overflow(inPlunderCd(a));
    return one(TestServer::frame(mp::ID_S2C_PLUNDER_CD_RES, res));
}

// ---- the palace demo ----

void PalaceWorld::addPalaceDemo(const std::string& account) {
    std::lock_guard lock(m_mutex);
    Account& a = m_accounts[account];
    // Replaces whatever palaces the account had. The log is not cleared, so entries already there
    // stay in front of the two added below.
    a.palaces.clear();
    for (std::int32_t id = 1; id <= kPalaces; ++id) {
        Palace p;
        p.id = id;
        p.opened = id <= 2;
        a.palaces.push_back(p);
    }
    a.palaces[0].hero = 1001;
    // 90 seconds ago: one period is done, worth 100 for hero 1001, and the second is half way.
    a.palaces[0].start = now() - kPeriod - kPeriod / 2;
    // One of the three runs counts as used by the production under way.
    a.palaces[0].left = 2;
    // Adds a robbery on palace 1. The gain is passed as a positive loss and stored negated, so 40
    // becomes -40, and the age is in seconds before now.
    auto logEntry = [&](std::int32_t roleId, const std::string& name, std::int32_t level, std::int32_t face,
                        bool npc, bool success, std::int32_t gain, std::int64_t age) {
        mp::PBPalaceOperaLog entry;
        entry.set_opera_type(mp::E_PALACE_OPERA_TYPE_PLUNDER);
        entry.set_time(static_cast<std::int32_t>(now() - age));
        entry.set_gain(-gain);
        entry.set_palace_id(1);
        entry.set_success(success);
        entry.set_link_id(static_cast<std::int64_t>(a.log.size()) + 1);
        module_define::PBRoleDisplay* who = entry.mutable_role_display();
        who->set_role_id(roleId);
        who->set_role_name(name);
        who->set_role_lvl(level);
        who->set_face_id(face);
        who->set_main_hero_id(npc ? 0 : face);
        who->set_is_npc(npc);
        a.log.push_back(entry);
    };
    // This one is two hours old and the next thirty hours old, so the log shows both a recent and
    // an older entry, one won and one lost.
    logEntry(m_fixture.roleId, m_fixture.roleName, m_fixture.level, m_fixture.leader ? m_fixture.leader : 1002, false,
             true, 40, 2 * 3600);
    // A non-player's face id names its team (of the non-player table).
    logEntry(0, "Head Maid Qin", 30, 103, true, false, 0, 30 * 3600);
}

void PalaceWorld::shieldRival() {
    std::lock_guard lock(m_mutex);
    // Palaces without a run are passed over, since a shield belongs to a run and onProduce sets
    // the flag anew when one starts.
    for (Palace& p : m_accounts[m_rivalKey].palaces)
        if (p.start != 0) p.shielded = true;
}

void addPalaceSample(PlayerState& player) {
    // One shield is charged per shielded run, so these pay for three.
    player.addItem(PalaceWorld::kShieldItem, 3);
    player.addItem(PalaceWorld::kBlessItem, 5);
    player.addItem(PalaceWorld::kSecretKeyItem, 2);
}

// ---- attending ----

ms::PBShiqinInfo PalaceWorld::shiqinRecord(const Attending& at) const {
    ms::PBShiqinInfo info;
    info.set_customer_id(at.customer);
    info.set_default_customer_id(kDefaultCustomer);
    addConsume(info.mutable_consume_select_customer(), module_props::NUMERICAL_SILVER,
               kCustomerSilver);
    addConsume(info.mutable_consume_rand_servant(), module_props::NUMERICAL_SILVER, kDrawSilver);
    module_props::PBPropsInfo* start = info.mutable_consume_shiqin()->add_props_list();
    start->set_props_type(module_props::DROP_TYPE_PROPS);
    start->set_props_info_id(kStartItem);
    start->set_props_num(1);
    if (at.start == 0) {
        for (auto [series, type] : at.servants) {
            ms::PBServant* s = info.add_servants();
            s->set_servant_id(series);
            s->set_service_type(type);
        }
        return info;
    }
    ms::PBServant* s = info.add_servants();
    s->set_servant_id(at.servant);
    s->set_service_type(at.type);
    const std::int32_t total = serviceSeconds(at.type);
    info.set_service_time(total);
    // Held at 0 once the time is up. Type 2 lasts 120 seconds, so 50 seconds after the start 70
    // are left.
    info.set_left_time(
        static_cast<std::int32_t>(std::max<std::int64_t>(0, at.start + total - now())));
    module_props::PBPropsInfo* award = info.mutable_award()->add_props_list();
    award->set_props_type(module_props::DROP_TYPE_PROPS);
    award->set_props_info_id(kAwardItem);
    // The award grows with the length of the service: type 3 takes 180 seconds and gives three
    // items.
    award->set_props_num(at.type);
    return info;
}

Reply PalaceWorld::onShiqinInfo(Session& session, const ClientFrame&) {
    Attending& at = stateOf(session.player).attending;
    // The first visit draws the first servants for free.
    if (at.servants.empty() && at.start == 0) at.servants = {{2, 1}, {3, 2}, {4, 3}};
    ms::PBMsgShiqinInfoRes res;
    *res.mutable_shiqin_info() = shiqinRecord(at);
    return one(TestServer::frame(ms::ID_MODULE_SHIQIN_INFO_RES, res));
}

// Changes the customer between services. The silver is spent after the checks, so a refused choice
// is free.
Reply PalaceWorld::onShiqinCustomer(Session& session, const ClientFrame& frame) {
    auto req = frame.as<ms::PBMsgShiqinSelectCustomerReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a customer body");
    Attending& at = stateOf(session.player).attending;
    if (at.start != 0) return Reply::refuse(err_code::ERR_SHIQIN_NOT_END, "attending under way");
    const std::int32_t series = req->customer_id();
    const bool owned =
        std::any_of(session.player.heroes.begin(), session.player.heroes.end(),
                    [series](const OwnedHero& h) { return sampleSeries(h.heroId) == series; });
    // Series 1 is open to everyone, and another series needs an owned hero that maps to it; hero
    // 1012 is enough for series 2. The two numbers named here are refused even when owned.
    if (series == 3001 || series == 3002 || (series != kDefaultCustomer && !owned))
        return Reply::refuse(err_code::ERR_SHIQIN_FORBIDDEN_TOBE_CUSTOMER, "not a customer");
    if (std::int32_t code = session.player.spend(module_props::NUMERICAL_SILVER, kCustomerSilver))
        return Reply::refuse(code, "customer change unpaid");
    at.customer = series;
    ms::PBMsgShiqinSelectCustomerRes res;
    *res.mutable_shiqin_info() = shiqinRecord(at);
    return Reply{{GameWorld::numericalNotice(session.player, {module_props::NUMERICAL_SILVER}),
                  TestServer::frame(ms::ID_MODULE_SHIQIN_SELECT_CUSTOMER_RES, res)}};
}

Reply PalaceWorld::onShiqinDraw(Session& session, const ClientFrame&) {
    Attending& at = stateOf(session.player).attending;
    if (at.start != 0) return Reply::refuse(err_code::ERR_SHIQIN_NOT_END, "attending under way");
    if (std::int32_t code = session.player.spend(module_props::NUMERICAL_SILVER, kDrawSilver))
        return Reply::refuse(code, "draw unpaid");
    // A fixed rotation through the sample servants, so that roads know what they get.
    ++at.draws;
    at.servants.clear();
    for (std::int32_t i = 0; i < 3; ++i) {
        // The first draw (draws = 1) gives series 3, 4, 5 with types 2, 3, 1; the second gives 4,
        // 5, 2 with types 3, 1, 2. Three steps in a cycle of four never meet the same series
        // twice, and the whole pattern repeats after 12 draws.
        const std::int32_t series = 2 + (at.draws + i) % 4;
        at.servants.emplace_back(series, 1 + (at.draws + i) % 3);
    }
    ms::PBMsgShiqinRandomServantRes res;
    *res.mutable_shiqin_info() = shiqinRecord(at);
    return Reply{{GameWorld::numericalNotice(session.player, {module_props::NUMERICAL_SILVER}),
                  TestServer::frame(ms::ID_MODULE_SHIQIN_RANDOM_SERVANT_RES, res)}};
}

// Starts a service with one of the servants drawn, at the cost of one start item. The servant and
// the item are both checked before anything is taken.
Reply PalaceWorld::onShiqinStart(Session& session, const ClientFrame& frame) {
    auto req = frame.as<ms::PBMsgShiqinReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a start body");
    Attending& at = stateOf(session.player).attending;
    if (at.start != 0) return Reply::refuse(err_code::ERR_SHIQIN_NOT_END, "attending under way");
    auto drawn = std::find_if(at.servants.begin(), at.servants.end(),
                              [&req](const auto& s) { return s.first == req->servant_id(); });
    if (drawn == at.servants.end())
        return Reply::refuse(err_code::ERR_SHIQIN_SERVANT_NOT_EXISTS, "servant not drawn");
    const BagItem* grid = nullptr;
    // The loop does not stop at the first match, so with several stacks the last one in the bag
    // pays.
    for (const BagItem& item : session.player.bag)
        if (item.itemId == kStartItem && item.count >= 1) grid = &item;
    if (!grid) return Reply::refuse(err_code::ERR_PROPS_NOT_ENOUGH, "no start item");
    // Copied before takeItem changes the bag, because grid points into it and may not be usable
    // afterwards.
    const std::int32_t pos = grid->pos;
    session.player.takeItem(pos, 1);
    // The choice has to be copied before the list is cleared below, since drawn points into that
    // list.
    at.servant = drawn->first;
    at.type = drawn->second;
    at.start = now();
    at.servants.clear();
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    // If the stack still holds items the client is sent its new count; if it is used up, its
    // position is reported as removed.
    if (const BagItem* left = session.player.itemAt(pos))
        changed.push_back(*left);
    else
        removed.push_back(pos);
    ms::PBMsgShiqinRes res;
    *res.mutable_shiqin_info() = shiqinRecord(at);
    return Reply{
        {GameWorld::bagNotice(changed, removed), TestServer::frame(ms::ID_MODULE_SHIQIN_RES, res)}};
}

// Pays out a finished service and makes the player ready for the next one.
Reply PalaceWorld::onShiqinAward(Session& session, const ClientFrame&) {
    Attending& at = stateOf(session.player).attending;
    if (at.start == 0) return Reply::refuse(err_code::ERR_SHIQIN_NOT_SHIQIN, "no attending");
    // Ready from the exact second the time is up: a type 2 service started at 1000 can be
    // collected from 1120.
    if (now() < at.start + serviceSeconds(at.type))
        return Reply::refuse(err_code::ERR_SHIQIN_NOT_END, "not ended");
    ms::PBMsgShiqinObtainAwardRes res;
    *res.mutable_award() = shiqinRecord(at).award();
    std::vector<BagItem> changed;
    if (auto grid = session.player.addItem(kAwardItem, at.type)) changed.push_back(*grid);
    // The customer and the draw count survive, so the rotation goes on where it was. The servants
    // are the same free three as on a first visit, and the zeros mark that no service is running.
    at = Attending{at.customer, {{2, 1}, {3, 2}, {4, 3}}, 0, 0, 0, at.draws};
    *res.mutable_shiqin_info() = shiqinRecord(at);
    return Reply{{GameWorld::bagNotice(changed, {}),
                  TestServer::frame(ms::ID_MODULE_SHIQIN_OBTAIN_AWARD_RES, res)}};
}

}  // namespace testserver
