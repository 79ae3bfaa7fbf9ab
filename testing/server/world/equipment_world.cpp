/*
 * Answers the wear, upgrade, evolve, refine and compose requests by changing the session's
 * PlayerState. A worn piece stays in the bag: equipWorn only maps a team position to pairs of wear
 * index and bag position, and the handlers follow such a pair to the grid that holds level and
 * stars. Requests are checked before anything is spent, so a refusal leaves the player unchanged.
 * Where the bag or the silver changed, their notices go out ahead of the reply frame. Scripted
 * crits are shared behind a mutex and used up by the single-piece upgrade.
 */
#include "testing/server/world/equipment_world.h"

#include <algorithm>

#include <set>

#include "protocol/err_code.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"

namespace testserver {

namespace mh = module_hero;
namespace mp = module_props;

namespace {

// The level of a piece is bounded by this and by the role's level, whichever is lower.
constexpr std::int32_t kMaxLevel = 60;
// How many steps one automatic upgrade takes at most.
constexpr int kAutoSteps = 10;

// Null means that the item is not equipment, which is how onWear tells a piece from other things
// in the bag.
const EquipKind* kindOf(std::int32_t id) {
    for (const EquipKind& kind : equipKinds())
        if (kind.id == id) return &kind;
    return nullptr;
}

bool hasSeat(const PlayerState& player, std::int32_t teamPos) {
    return std::any_of(player.team.begin(), player.team.end(),
                       [&](const TeamSeat& seat) { return seat.teamPos == teamPos; });
}

// The pointer leads into the bag's vector, so it must be looked up again after anything that adds
// or removes a grid.
BagItem* mutableItemAt(PlayerState& player, std::int32_t pos) {
    for (BagItem& item : player.bag)
        if (item.pos == pos) return &item;
    return nullptr;
}

// An entry with position 0 is a cleared place and counts as nothing worn. The pointer leads into
// equipWorn, not the bag, so it survives changes to the bag.
mh::PBHeroPropsPos* wornEntry(PlayerState& player, std::int32_t teamPos, std::int32_t index) {
    auto worn = player.equipWorn.find(teamPos);
    if (worn == player.equipWorn.end()) return nullptr;
    for (mh::PBHeroPropsPos& e : *worn->second.mutable_props_list())
        if (e.props_index() == index && e.props_pos() >= 1) return &e;
    return nullptr;
}

// A pos of 0 reports the place as emptied.
void addTeamProps(mh::PBMsgWearEquipRes& reply, std::int32_t teamPos, std::int32_t index, std::int32_t pos) {
    mh::PBTeamProps* props = reply.add_team_props_list();
    props->set_team_pos(teamPos);
    props->set_props_type(1);
    props->mutable_hero_props()->set_props_index(index);
    props->mutable_hero_props()->set_props_pos(pos);
}

// Finds the lowest position from 1 up that no grid uses: with 1, 2 and 4 taken it gives 3. It does
// not look at the bag limit, so the caller has to check for room.
std::int32_t freePos(const PlayerState& player) {
    std::set<std::int32_t> used;
    for (const BagItem& item : player.bag) used.insert(item.pos);
    std::int32_t pos = 1;
    while (used.count(pos) != 0) ++pos;
    return pos;
}

}  // namespace

// One step: 61001 becomes 61005 for two of 40101 and 500 silver. 61005 starts no step itself, so
// it cannot evolve further.
const std::vector<EquipEvoStep>& equipEvoSteps() {
    static const std::vector<EquipEvoStep> steps = {{61001, 61005, 40101, 2, 500}};
    return steps;
}

// Zero doubles as the sign that an item is no refining material, and onRefine refuses on it.
std::int32_t refineExpOf(std::int32_t itemId) {
    switch (itemId) {
        case 40001: return 5;
        case 40002: return 15;
        default: return 0;
    }
}

// The argument is the number of stars already held: the first star takes 100 experience, the
// second 200, the third 300.
std::int32_t refineExpForStar(std::int32_t stars) { return 100 * (stars + 1); }

// Ten of fragment 50001 make one piece 60001.
const std::vector<EquipComposeRule>& equipComposeRules() {
    static const std::vector<EquipComposeRule> rules = {{50001, 10, 60001}};
    return rules;
}

// The second number is the wear index, 1 to 4, that a piece fits. 61005 shares index 1 with 61001,
// so a piece stays validly worn when it evolves. An id absent from this list cannot be worn.
const std::vector<EquipKind>& equipKinds() {
    static const std::vector<EquipKind> kinds = {
        {61001, 1}, {61002, 2}, {61003, 3}, {61004, 4}, {61005, 1}, {60001, 1},
    };
    return kinds;
}

// The price of leaving the given level, so going from 9 to 10 costs 900. The widening comes before
// the multiplication to keep it in 64 bits.
std::int64_t equipUpgradeSilver(std::int32_t level) { return 100 * static_cast<std::int64_t>(level); }

// A fresh piece at a level: no stars, no refining experience, the first star's experience to go.
BagItem equipPiece(std::int32_t pos, std::int32_t itemId, std::int32_t level) {
    // For equipment, param1 holds the level and param2 the stars; the count is 1.
    BagItem piece{pos, mp::DROP_TYPE_EQUIP, itemId, 1, level, 0, {}};
    piece.extend.mutable_equip()->set_max_refine_degree(refineExpForStar(0));
    return piece;
}

// Fills positions 40 to 46, which the caller's bag has to have free. The pieces are only put in
// the bag, not worn.
void addEquipmentSample(PlayerState& player) {
    std::int32_t pos = 40;
    for (std::int32_t id : {61001, 61002, 61003, 61004}) player.bag.push_back(equipPiece(pos++, id, 9));
    player.bag.push_back(equipPiece(pos++, 61005, 1));
    // Twelve fragments allow one composition and leave 2 over; the three of 40101 below cover one
    // evolution and leave 1.
    player.bag.push_back({pos++, mp::DROP_TYPE_PROPS, 50001, 12});
    player.bag.push_back({pos, mp::DROP_TYPE_PROPS, 40101, 3});
}

// The handlers capture this, so the object has to outlive their use by the world.
EquipmentWorld::EquipmentWorld(GameWorld& world) {
    world.handle(mh::ID_WEAR_EQUIP_REQ, [this](Session& s, const ClientFrame& f) { return onWear(s, f); });
    world.handle(mh::ID_UPGRADE_EQUIP_REQ, [this](Session& s, const ClientFrame& f) { return onUpgrade(s, f); });
    world.handle(mh::ID_UPGRADE_EQUIP_ALL_REQ, [this](Session& s, const ClientFrame& f) { return onUpgradeAll(s, f); });
    world.handle(mh::ID_EQUIP_ADVANCED_REQ, [this](Session& s, const ClientFrame& f) { return onEvolve(s, f); });
    world.handle(mh::ID_EQUIP_REFINE_REQ, [this](Session& s, const ClientFrame& f) { return onRefine(s, f); });
    world.handle(mh::ID_EQUIP_FRAGMENT_COMPOSE_REQ, [this](Session& s, const ClientFrame& f) { return onCompose(s, f); });
}

// Replaces what is left of an earlier script instead of adding to it.
void EquipmentWorld::scriptCrits(std::vector<std::int32_t> crits) {
    std::lock_guard lock(m_mutex);
    m_crits = std::move(crits);
}

// Takes the next scripted value off the front. With the script used up the answer is 0, and a
// negative entry is consumed but counts as 0, so a crit never lowers a level.
std::int32_t EquipmentWorld::nextCrit() {
    std::lock_guard lock(m_mutex);
    if (m_crits.empty()) return 0;
    const std::int32_t c = m_crits.front();
    m_crits.erase(m_crits.begin());
    return std::max(c, 0);
}

// Works in two passes: the first only validates, the second applies the entries in request order,
// so a later entry for the same index replaces an earlier one.
Reply EquipmentWorld::onWear(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgWearEquipReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a wear body");
    PlayerState& player = session.player;
    const std::int32_t teamPos = request->team_pos();
    if (!hasSeat(player, teamPos))
        return Reply::refuse(err_code::ERR_EQUIP_CANNOT_WEAR_NO_HERO, "no hero at team position " + std::to_string(teamPos));
    if (request->equip_list_size() == 0) return Reply::refuse(err_code::ERR_EQUIP_LIST_EMPTY, "nothing to wear");
    // Every entry is checked before anything changes.
    for (const mh::PBHeroPropsPos& e : request->equip_list()) {
        if (e.props_index() < 1 || e.props_index() > 4)
            return Reply::refuse(err_code::ERR_EQUIP_POS, "wear position " + std::to_string(e.props_index()));
        const BagItem* grid = player.itemAt(e.props_pos());
        const EquipKind* kind = grid ? kindOf(grid->itemId) : nullptr;
        if (!kind) return Reply::refuse(err_code::ERR_EQUIP_NOT_IN_PACK, "no equipment at " + std::to_string(e.props_pos()));
        // Each piece fits one index only: 61002 is accepted at 2 and refused at 1, 3 and 4.
        if (kind->part != e.props_index())
            return Reply::refuse(err_code::ERR_EQUIP_TYPE, "a piece of position " + std::to_string(kind->part));
    }
    mh::PBMsgWearEquipRes reply;
    for (const mh::PBHeroPropsPos& e : request->equip_list()) {
        // The piece leaves the place it was worn at; the reply clears that place after it lists
        // the new one.
        std::vector<std::pair<std::int32_t, std::int32_t>> cleared;
        // Every team position is searched, since one bag grid may be worn in just one place at a
        // time.
        for (auto& [t, list] : player.equipWorn) {
            for (mh::PBHeroPropsPos& worn : *list.mutable_props_list()) {
                // The target place itself is skipped, so wearing a piece where it already sits
                // does not report it as cleared. Moving grid 40 from team position 1 to 2 at index
                // 1 replies with (2, 1, 40) and then (1, 1, 0).
                if (worn.props_pos() != e.props_pos() || (t == teamPos && worn.props_index() == e.props_index())) continue;
                // The entry is zeroed, not erased, because the loop is still walking this list;
                // the erasing waits until all entries are applied.
                worn.set_props_pos(0);
                cleared.emplace_back(t, worn.props_index());
            }
        }
        // Creates the list when this team position wears its first piece.
        mh::PBHeroPropsPosList& list = player.equipWorn[teamPos];
        mh::PBHeroPropsPos* place = nullptr;
        // Reuses the entry for this index, even one just cleared, so that an index appears once
        // per list. A piece that was worn there simply stays in the bag.
        for (mh::PBHeroPropsPos& worn : *list.mutable_props_list())
            if (worn.props_index() == e.props_index()) place = &worn;
        if (!place) {
            place = list.add_props_list();
            place->set_props_index(e.props_index());
        }
        place->set_props_pos(e.props_pos());
        addTeamProps(reply, teamPos, e.props_index(), e.props_pos());
        for (const auto& [t, index] : cleared) addTeamProps(reply, t, index, 0);
    }
    // Cleared places leave the lists, as a fresh login would show them.
    for (auto& [t, list] : player.equipWorn) {
        auto* entries = list.mutable_props_list();
        entries->erase(std::remove_if(entries->begin(), entries->end(),
                                      [](const mh::PBHeroPropsPos& e) { return e.props_pos() < 1; }),
                       entries->end());
    }
    return Reply{{TestServer::frame(mh::ID_WEAR_EQUIP_RES, reply)}};
}

// The checks up front are the same as the loop's stopping conditions, so once they pass at least
// one step is taken and the reply is never without a crit entry.
Reply EquipmentWorld::onUpgrade(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgUpgradeEquipReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an upgrade body");
    PlayerState& player = session.player;
    const mh::PBHeroPropsPos* worn = wornEntry(player, request->team_pos(), request->equip_index());
    BagItem* grid = worn ? mutableItemAt(player, worn->props_pos()) : nullptr;
    if (!grid) return Reply::refuse(err_code::ERR_HERO_NO_EQUIP, "nothing worn at " + std::to_string(request->equip_index()));
    if (grid->param1 >= kMaxLevel) return Reply::refuse(err_code::ERR_EQUIP_MAX_LEVEL, "at the last level");
    if (grid->param1 >= player.level)
        return Reply::refuse(err_code::ERR_EQUIP_LEVEL_CANNOT_BEYOND_ROLE, "at the role's level");
    if (player.value(mp::NUMERICAL_SILVER) < equipUpgradeSilver(grid->param1))
        return Reply::refuse(notEnoughCode(mp::NUMERICAL_SILVER), "not enough silver");
    const bool automatic = request->type() == mh::E_UPGRADE_EQUIP_AUTO;
    mh::PBMsgUpgradeEquipRes reply;
    reply.set_type(request->type());
    reply.set_team_pos(request->team_pos());
    reply.set_equip_index(request->equip_index());
    // Each step is priced at the level reached so far. From level 9 with a role at 12 and no
    // crits, an automatic upgrade pays 900, 1000 and 1100, then stops at 12 after three of its ten
    // steps.
    for (int step = 0; step < (automatic ? kAutoSteps : 1); ++step) {
        const std::int64_t cost = equipUpgradeSilver(grid->param1);
        // Running out of silver or reaching the cap part way is not an error: the levels gained so
        // far are kept and reported.
        if (grid->param1 >= std::min(player.level, kMaxLevel) || player.value(mp::NUMERICAL_SILVER) < cost) break;
        player.spend(mp::NUMERICAL_SILVER, cost);
        const std::int32_t crit = nextCrit();
        // A crit adds levels at no extra cost, but the caps still hold: level 9 with a crit of 2
        // would reach 12, and a role at level 11 keeps it at 11.
        grid->param1 = std::min({grid->param1 + 1 + crit, player.level, kMaxLevel});
        // Zero is recorded too, so the number of entries equals the number of steps taken.
        reply.mutable_crit()->add_crit_num(crit);
    }
    return Reply{{GameWorld::bagNotice({*grid}, {}), GameWorld::numericalNotice(player, {mp::NUMERICAL_SILVER}),
                  TestServer::frame(mh::ID_UPGRADE_EQUIP_RES, reply)}};
}

// Raises all pieces worn at one team position evenly. No crits are drawn here, so a script set for
// single upgrades is left untouched.
Reply EquipmentWorld::onUpgradeAll(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgUpgradeEquipAllReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an upgrade-all body");
    PlayerState& player = session.player;
    auto worn = player.equipWorn.find(request->team_pos());
    // Pointers into the bag are kept through the rounds; that holds because only levels and silver
    // change, and no grid is added or removed.
    std::vector<BagItem*> pieces;
    if (worn != player.equipWorn.end())
        for (const mh::PBHeroPropsPos& e : worn->second.props_list())
            if (BagItem* grid = e.props_pos() >= 1 ? mutableItemAt(player, e.props_pos()) : nullptr) pieces.push_back(grid);
    if (pieces.empty()) return Reply::refuse(err_code::ERR_HERO_NO_EQUIP, "nothing worn");
    mh::PBMsgUpgradeEquipAllRes reply;
    reply.set_team_pos(request->team_pos());
    // The old levels in the order the position's list holds its pieces.
    for (const BagItem* grid : pieces) reply.add_equip_old_level(grid->param1);
    // Rounds of one level each, piece by piece, while silver lasts and below the role's level.
    bool raised = true;
    std::vector<BagItem> changed;
    // A round that raises nothing ends the loop. With pieces at 9 and 5, a higher role level and
    // 1500 silver, the first round pays 900 and 500; the remaining 100 buys neither the 1000 nor
    // the 600 of the next.
    while (raised) {
        raised = false;
        for (BagItem* grid : pieces) {
            const std::int64_t cost = equipUpgradeSilver(grid->param1);
            // Goes on to the next piece instead of stopping, since a piece of lower level may
            // still be affordable.
            if (grid->param1 >= std::min(player.level, kMaxLevel) || player.value(mp::NUMERICAL_SILVER) < cost) continue;
            player.spend(mp::NUMERICAL_SILVER, cost);
            ++grid->param1;
            raised = true;
        }
    }
    // pieces and the old levels share one order, so comparing by index finds the raised ones, and
    // each is listed once however many rounds it rose.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i]->param1 != reply.equip_old_level(static_cast<int>(i))) changed.push_back(*pieces[i]);
    if (changed.empty()) {
        // If even one piece is still below its cap, silver was what stopped the upgrade, and the
        // refusal says so.
        const bool top = std::all_of(pieces.begin(), pieces.end(),
                                     [&](const BagItem* g) { return g->param1 >= std::min(player.level, kMaxLevel); });
        return top ? Reply::refuse(err_code::ERR_EQUIP_LEVEL_CANNOT_BEYOND_ROLE, "every piece at the role's level")
                   : Reply::refuse(notEnoughCode(mp::NUMERICAL_SILVER), "not enough silver");
    }
    return Reply{{GameWorld::bagNotice(changed, {}), GameWorld::numericalNotice(player, {mp::NUMERICAL_SILVER}),
                  TestServer::frame(mh::ID_UPGRADE_EQUIP_ALL_RES, reply)}};
}

// Turns the worn piece into its next kind within the same grid, so its bag position and the worn
// entry stay valid.
Reply EquipmentWorld::onEvolve(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgEquipAdvancedReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an evolve body");
    PlayerState& player = session.player;
    const mh::PBHeroPropsPos* worn = wornEntry(player, request->team_pos(), request->equip_index());
    BagItem* grid = worn ? mutableItemAt(player, worn->props_pos()) : nullptr;
    if (!grid) return Reply::refuse(err_code::ERR_HERO_NO_EQUIP, "nothing worn at " + std::to_string(request->equip_index()));
    const auto& steps = equipEvoSteps();
    auto step = std::find_if(steps.begin(), steps.end(), [&](const EquipEvoStep& e) { return e.from == grid->itemId; });
    if (step == steps.end()) return Reply::refuse(err_code::ERR_EQUIP_MAX_ADVANCED, "no next step for " + std::to_string(grid->itemId));
    if (player.value(mp::NUMERICAL_SILVER) < step->silver)
        return Reply::refuse(notEnoughCode(mp::NUMERICAL_SILVER), "not enough silver");
    if (player.itemCount(step->materialId) < step->materialNum)
        return Reply::refuse(err_code::ERR_PROPS_NOT_ENOUGH, "not enough of " + std::to_string(step->materialId));
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    player.takeItems(step->materialId, step->materialNum, changed, removed);
    player.spend(mp::NUMERICAL_SILVER, step->silver);
    // Taking the material may remove a grid and shift the others in the vector, so the earlier
    // pointer is not reused; the position still finds the piece.
    grid = mutableItemAt(player, worn->props_pos());
    grid->itemId = step->to;
    // Only the level starts over. Stars and refining experience are left alone: a 61001 at level 9
    // with 3 stars becomes a 61005 at level 1 with 3 stars.
    grid->param1 = 1;
    changed.push_back(*grid);
    mh::PBMsgEquipAdvancedRes reply;
    reply.set_team_pos(request->team_pos());
    reply.set_equip_index(request->equip_index());
    return Reply{{GameWorld::bagNotice(changed, removed), GameWorld::numericalNotice(player, {mp::NUMERICAL_SILVER}),
                  TestServer::frame(mh::ID_EQUIP_ADVANCED_RES, reply)}};
}

// Turns the picked materials into experience for the worn piece, with a silver price that follows
// the total experience, and raises stars as far as it reaches.
Reply EquipmentWorld::onRefine(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgEquipRefineReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a refine body");
    PlayerState& player = session.player;
    const mh::PBHeroPropsPos* worn = wornEntry(player, request->team_pos(), request->equip_index());
    const BagItem* piece = worn ? player.itemAt(worn->props_pos()) : nullptr;
    if (!piece) return Reply::refuse(err_code::ERR_HERO_NO_EQUIP, "nothing worn at " + std::to_string(request->equip_index()));
    if (piece->param2 >= kEquipMaxStars) return Reply::refuse(err_code::ERR_EQUIP_NOT_REFINE, "at the star cap");
    const auto& list = request->drop_list().props_list();
    if (list.empty()) return Reply::refuse(err_code::ERR_EQUIP_REFINE_NOT_PROPS, "no material");
    // Every entry is checked before anything is spent.
    std::int64_t exp = 0;
    // A repeated item is refused because each entry is compared with the full stock: two entries
    // of 3 would both pass with only 3 in the bag.
    std::set<std::int32_t> seen;
    for (const mp::PBPropsInfo& e : list) {
        if (e.props_type() != mp::DROP_TYPE_PROPS || e.props_num() < 1 || refineExpOf(e.props_info_id()) == 0 ||
            !seen.insert(e.props_info_id()).second)
            return Reply::refuse(err_code::ERR_EQUIP_REFINE_NOT_PROPS, "not a refining pick: " + std::to_string(e.props_info_id()));
        if (player.itemCount(e.props_info_id()) < e.props_num())
            return Reply::refuse(err_code::ERR_PROPS_NOT_ENOUGH, "not enough of " + std::to_string(e.props_info_id()));
        // Three of 40001 and two of 40002 give 15 + 30 = 45 experience. The sum is kept in 64 bits
        // because the counts come from the client.
        exp += static_cast<std::int64_t>(refineExpOf(e.props_info_id())) * e.props_num();
    }
    if (player.value(mp::NUMERICAL_SILVER) < exp * kRefineSilverPerExp)
        return Reply::refuse(notEnoughCode(mp::NUMERICAL_SILVER), "not enough silver");
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    for (const mp::PBPropsInfo& e : list) player.takeItems(e.props_info_id(), e.props_num(), changed, removed);
    player.spend(mp::NUMERICAL_SILVER, exp * kRefineSilverPerExp);
    // Looked up only now, as taking the materials may have moved the grids; piece must not be used
    // beyond that point.
    BagItem* grid = mutableItemAt(player, worn->props_pos());
    module_props::PBEquipObj2* equip = grid->extend.mutable_equip();
    std::int64_t degree = equip->refine_degree() + exp;
    // One request can give several stars, each at a higher price. With no stars, 80 experience
    // held and 250 added, 330 pays 100 and then 200, which leaves two stars and 30 towards the
    // next, if the cap allows that many.
    while (grid->param2 < kEquipMaxStars && degree >= refineExpForStar(grid->param2)) {
        degree -= refineExpForStar(grid->param2);
        ++grid->param2;
    }
    // At the cap both numbers become 0, and experience beyond the last star is not kept.
    equip->set_refine_degree(grid->param2 >= kEquipMaxStars ? 0 : static_cast<std::int32_t>(degree));
    equip->set_max_refine_degree(grid->param2 >= kEquipMaxStars ? 0 : refineExpForStar(grid->param2));
    changed.push_back(*grid);
    // The reply body is empty; the new stars and experience reach the client through the bag
    // notice.
    return Reply{{GameWorld::bagNotice(changed, removed), GameWorld::numericalNotice(player, {mp::NUMERICAL_SILVER}),
                  TestServer::frame(mh::ID_EQUIP_REFINE_RES, mh::PBMsgEquipRefineRes{})}};
}

Reply EquipmentWorld::onCompose(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgEquipFragmentComposeReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a compose body");
    PlayerState& player = session.player;
    // The request names a bag position, and the pile there has to hold enough by itself: other
    // piles of the same fragment are not counted.
    const BagItem* fragment = player.itemAt(request->pos());
    const auto& rules = equipComposeRules();
    auto rule = fragment ? std::find_if(rules.begin(), rules.end(),
                                        [&](const EquipComposeRule& r) { return r.fragmentId == fragment->itemId; })
                         : rules.end();
    if (rule == rules.end()) return Reply::refuse(err_code::ERR_PLUNDER_FRAG_TYPE_ERROR, "no fragment at " + std::to_string(request->pos()));
    if (fragment->count < rule->need) return Reply::refuse(err_code::ERR_PROPS_NOT_ENOUGH, "too few fragments");
    // A full bag is acceptable only when the pile is used up exactly, since its grid then makes
    // room for the piece: with a need of 10, a pile of 10 passes and one of 12 is refused.
    if (static_cast<std::int32_t>(player.bag.size()) >= player.bagLimit && fragment->count > rule->need)
        return Reply::refuse(err_code::ERR_PROPS_NOT_ENOUGH, "the bag is full");
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    const std::int32_t pos = request->pos();
    // Worked out before the fragments are taken, because fragment may point at a removed grid
    // afterwards.
    const bool emptied = fragment->count == rule->need;
    player.takeItem(pos, rule->need);
    if (emptied)
        removed.push_back(pos);
    else
        changed.push_back(*player.itemAt(pos));
    // Equipment never stacks: each composed piece takes a grid of its own.
    const BagItem piece = equipPiece(freePos(player), rule->equipId, 1);
    player.bag.push_back(piece);
    changed.push_back(piece);
    mh::PBMsgEquipFragmentComposeRes reply;
    mp::PBPropsInfo* drop = reply.mutable_drop_list()->add_props_list();
    drop->set_props_type(mp::DROP_TYPE_EQUIP);
    drop->set_props_info_id(rule->equipId);
    drop->set_props_num(1);
    return Reply{{GameWorld::bagNotice(changed, removed), TestServer::frame(mh::ID_EQUIP_FRAGMENT_COMPOSE_RES, reply)}};
}

}  // namespace testserver
