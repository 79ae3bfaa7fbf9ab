// The jewel world's keepsakes, refining stones and jewel shop.
#include <algorithm>
#include <array>
#include <set>

#include "protocol/err_code.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_jewel.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/world/jewel_world.h"

namespace testserver {

namespace mh = module_hero;
namespace mj = module_jewel;
namespace props = module_props;

namespace {

// Written into each team-props entry of the wear reply, both for a slot that was emptied and for
// the one that was filled.
constexpr std::int32_t kKeepsakeProps = 2;  // the team-props kind of a keepsake entry

// Looks a bag item's id up among the keepsake kinds; null means the item is no keepsake, and the
// callers turn that into a refusal. The pointer stays valid because the table is a function-local
// static that is never changed.
const KeepsakeKind* keepsakeOf(std::int32_t id) {
    for (const KeepsakeKind& kind : keepsakeKinds())
        if (kind.id == id) return &kind;
    return nullptr;
}

// Null when the id names no refining stone. An id of 0, as read from a piece without a stone,
// matches nothing in the table and so gives null too.
const StoneKind* stoneOf(std::int32_t id) {
    for (const StoneKind& kind : stoneKinds())
        if (kind.id == id) return &kind;
    return nullptr;
}

// The result points into the bag's own storage, so adding or removing a grid may invalidate it. A
// caller that changes the bag must look the position up again or copy the item first.
BagItem* mutableAt(PlayerState& player, std::int32_t pos) {
    for (BagItem& item : player.bag)
        if (item.pos == pos) return &item;
    return nullptr;
}

// A team position counts as filled when some seat of the team carries its number; the order of the
// seats does not matter.
bool hasSeat(const PlayerState& player, std::int32_t teamPos) {
    return std::any_of(player.team.begin(), player.team.end(),
                       [&](const TeamSeat& seat) { return seat.teamPos == teamPos; });
}

// The level a keepsake's total experience reaches: levelExp holds each level's cumulative
// experience, level 1 first.
std::int32_t levelFor(const KeepsakeKind& kind, std::int32_t exp) {
    // With levels at 100, 200, 300 and 400, an experience of 250 passes 200 but not 300 and gives
    // level 2. Anything below the second entry, even below the first, is level 1, and anything
    // from the last entry up is the last level.
    std::int32_t level = 1;
    for (std::size_t i = 1; i < kind.levelExp.size(); ++i)
        if (exp >= kind.levelExp[i]) level = static_cast<std::int32_t>(i) + 1;
    return level;
}

// The piece a team position wears at an equipment position, or none.
BagItem* wornPiece(PlayerState& player, std::int32_t teamPos, std::int32_t equipIndex) {
    // Looked up with find, so asking about a team position that wears nothing adds no entry to
    // equipWorn.
    auto worn = player.equipWorn.find(teamPos);
    if (worn == player.equipWorn.end()) return nullptr;
    // A position below 1 marks an equipment slot without a piece and is passed over. The piece
    // itself stays in the bag; the worn list only refers to its position, so null also comes back
    // when that grid is gone.
    for (const mh::PBHeroPropsPos& e : worn->second.props_list())
        if (e.props_index() == equipIndex && e.props_pos() >= 1) return mutableAt(player, e.props_pos());
    return nullptr;
}

// Rolls a stone's attributes: each kind within its range, moved on by the roll number so that
// successive rolls differ; with `keepFirst` the first attribute stays as it is.
props::PBInlayStoneAttrList roll(const StoneKind& kind, std::int32_t seed, const props::PBInlayStoneAttrList* keepFirst) {
    // The result depends only on the kind, the seed and the kept attribute, so a test can work it
    // out in advance. For stone 90001, seed 0 gives 10 and 8, and seed 1 gives 17 and 15.
    props::PBInlayStoneAttrList list;
    for (std::size_t i = 0; i < kind.attrs.size(); ++i) {
        props::PBInlayStoneAttr* attr = list.add_stone_attr();
        // The lock takes the attribute whole, with its type, value and range. With an empty list
        // to keep from, the first attribute is rolled like the others.
        if (i == 0 && keepFirst && keepFirst->stone_attr_size() > 0) {
            *attr = keepFirst->stone_attr(0);
            continue;
        }
        const StoneKind::Attr& a = kind.attrs[i];
        // Both ends of the range can be rolled, hence the 1: 10 to 20 has 11 values. The lower
        // bound of 1 keeps the remainder below from dividing by zero.
        const std::int32_t span = std::max(a.max - a.min + 1, 1);
        attr->set_attr_type(a.type);
        // Seed 2 on the range 10 to 20 gives 14 % 11 = 3 and so 13; the second attribute, 5 to 15,
        // gets 17 % 11 = 6 and so 11. The step by index keeps attributes of equal width from
        // moving in line.
        attr->set_attr_value(a.min + (seed * 7 + static_cast<std::int32_t>(i) * 3) % span);
        attr->set_min_value(a.min);
        attr->set_max_value(a.max);
    }
    return list;
}

// The keepsake worn in a slot (1 or 2) of a team position's slots, or the refusal.
struct WornKeepsake {
    // The bag position held by the slot, 0 when the slot is empty.
    std::int32_t pos = 0;
    // Points into the bag, so it holds only until the bag changes; upgrade and refine fetch it
    // again after taking grids out.
    BagItem* item = nullptr;
    const KeepsakeKind* kind = nullptr;
    // A refusal code other than 0 means the fields above must not be used. Callers check it before
    // anything else.
    Reply refusal;
};
// Shared by upgrade and refine, which both work on a worn keepsake. The caller holds the mutex,
// since the slots belong to the account's state.
WornKeepsake wornKeepsake(std::array<std::int32_t, 2>& slots, PlayerState& player, std::int32_t slot) {
    WornKeepsake worn;
    if (slot < 1 || slot > 2) {
        worn.refusal = Reply::refuse(err_code::ERR_KEEPSAKE_TYPE, "slot " + std::to_string(slot));
        return worn;
    }
    // Slots are numbered from 1 in the protocol and from 0 in the array, so the range check above
    // has to come first.
    worn.pos = slots[slot - 1];
    worn.item = worn.pos > 0 ? mutableAt(player, worn.pos) : nullptr;
    worn.kind = worn.item ? keepsakeOf(worn.item->itemId) : nullptr;
    // One refusal covers three cases, because each leaves the kind null: an empty slot, a bag
    // position that no longer holds anything, and an item there that is no keepsake.
    if (!worn.kind) worn.refusal = Reply::refuse(err_code::ERR_KEEPSAKE_NOT_IN_PACK, "no keepsake worn in that slot");
    return worn;
}

}  // namespace

// Values follow the field order of KeepsakeKind. The second kind leaves out the last field, so its
// feedSilver is 0 and feeding it costs nothing. Both have a feedExp of 0, so they give just their
// own total experience when fed.
const std::vector<KeepsakeKind>& keepsakeKinds() {
    static const std::vector<KeepsakeKind> kinds = {
        {80001, 1, {100, 200, 300, 400}, 0, 1, 1000, 3, 100},
        {80002, 2, {100, 200, 300}, 0, 1, 1000, 1},
    };
    return kinds;
}

// One stone with two attributes, the first rolled from 10 to 20 and the second from 5 to 15. The
// order of the attributes matters, as the lock keeps the first one.
const std::vector<StoneKind>& stoneKinds() {
    static const std::vector<StoneKind> kinds = {
        {90001, 1, {{1, 10, 20}, {2, 5, 15}}},
    };
    return kinds;
}

void addKeepsakeSample(PlayerState& player, int keepsakes) {
    // Each keepsake is a grid of its own, at level 1.
    for (int copy = 0; copy < keepsakes; ++copy) {
        // The search starts again at 1 for each copy and takes the lowest free position: with 1
        // and 3 taken, two keepsakes land on 2 and 4.
        std::int32_t pos = 1;
        while (player.itemAt(pos)) ++pos;
        // Pushed directly instead of through addItem, which keeps each copy in its own grid. The
        // final 1 and 100 are the level and the total experience, and they must agree: 100 is the
        // first entry of this kind's levelExp.
        player.bag.push_back(BagItem{pos, props::DROP_TYPE_PROPS, 80001, 1, 1, 100});
    }
    player.addItem(90001, 1);
}

// Ties the keepsake and stone requests to their handlers. The two shop handlers defined below are
// not registered here.
void JewelWorld::installKeepsakesAndStones(GameWorld& world) {
    // The stored lambda captures this JewelWorld by pointer, so the world must not call its
    // handlers after the JewelWorld is gone.
    auto on = [&](std::int32_t id, Reply (JewelWorld::*handler)(Session&, const ClientFrame&)) {
        world.handle(id, [this, handler](Session& s, const ClientFrame& f) { return (this->*handler)(s, f); });
    };
    on(mh::ID_WEAR_KEEPSAKE_REQ, &JewelWorld::onKeepsakeWear);
    on(mh::ID_UPGRADE_KEEPSAKE_REQ, &JewelWorld::onKeepsakeUpgrade);
    on(mh::ID_REFINE_KEEPSAKE_REQ, &JewelWorld::onKeepsakeRefine);
    on(mh::ID_ENTER_EQUIP_XI_LIAN_REQ, &JewelWorld::onStonePrices);
    on(mh::ID_INLAY_EQUIP_STONE_REQ, &JewelWorld::onStoneInlay);
    on(mh::ID_XI_LIAN_EQUIP_REQ, &JewelWorld::onStoneReroll);
    on(mh::ID_REPLACE_XI_LIAN_ATTR_REQ, &JewelWorld::onStoneAccept);
}

// Takes the mutex itself, so it must not be called from a handler that already holds it. It uses
// find throughout, so a query for an unknown account or team position adds nothing and answers 0.
std::int32_t JewelWorld::keepsakeWorn(const std::string& account, std::int32_t teamPos, std::int32_t slot) const {
    std::lock_guard lock(m_mutex);
    auto a = m_accounts.find(account);
    if (a == m_accounts.end() || slot < 1 || slot > 2) return 0;
    auto t = a->second.keepsakes.find(teamPos);
    return t == a->second.keepsakes.end() ? 0 : t->second[slot - 1];
}

// Searches both slots of every team position of the account. It does not lock: the caller must
// already hold the mutex, which is not recursive. Upgrade and refine use it to keep worn keepsakes
// from being consumed.
bool JewelWorld::keepsakeIsWorn(const Account& account, std::int32_t packPos) const {
    for (const auto& [teamPos, slots] : account.keepsakes)
        if (slots[0] == packPos || slots[1] == packPos) return true;
    return false;
}

// ---- the jewel shop --------------------------------------------------------------------------

Reply JewelWorld::onShopList(Session&, const ClientFrame& frame) {
    auto request = frame.as<mj::PBMsgJewelShopReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a shop list body");
    mj::PBMsgJewelShopRes reply;
    reply.set_jewel_color(request->jewel_color());
    for (const JewelKind& kind : jewelKinds()) {
        // The colour "none" in the request means no filter, so every kind is listed.
        if (request->jewel_color() != mj::E_JEWEL_COLOR_NONE && kind.color != request->jewel_color()) continue;
        mj::PBJewelInfo* info = reply.mutable_jewel_list()->add_shop_jewel();
        props::PBPropsInfo* price = info->mutable_jewel_consume()->add_props_list();
        price->set_props_type(props::DROP_TYPE_NUMERICAL);
        price->set_props_id(props::NUMERICAL_SILVER);
        // A kind that composes into nothing has no compose price and is listed at 100 silver. The
        // purchase handler repeats this rule, so the two must change together or the price shown
        // will differ from the price taken.
        price->set_props_num(static_cast<std::int32_t>(kind.composeSilver > 0 ? kind.composeSilver : 100));
        info->mutable_jewel_props()->set_props_type(props::DROP_TYPE_PROPS);
        info->mutable_jewel_props()->set_props_id(kind.id);
        info->mutable_jewel_props()->set_props_info_id(kind.id);
        info->mutable_jewel_props()->set_props_num(1);
        // The same limit as the highest count the purchase handler accepts.
        info->set_jewel_num_limit(99);
    }
    return Reply{{TestServer::frame(mj::ID_JEWEL_SHOP_LIST_RES, reply)}};
}

// Refuses an unknown kind, a bad count, too little silver or a full bag, in that order, before it
// spends or adds anything. The mutex is not taken because only the player's state is touched, not
// m_accounts.
Reply JewelWorld::onShopBuy(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mj::PBMsgJewelBuyReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a shop purchase body");
    PlayerState& player = session.player;
    const JewelKind* kind = nullptr;
    for (const JewelKind& k : jewelKinds())
        if (k.id == request->jewel_info_id()) kind = &k;
    if (!kind) return Reply::refuse(err_code::ERR_TPL_JEWEL_SHOP_NOT_FOUND, "no such jewel in the shop");
    const std::int32_t num = request->num();
    if (num < 1 || num > 99) return Reply::refuse(err_code::ERR_JEWEL_SHOP_BUY_NUM_LIMIT, "count " + std::to_string(num));
    // The unit price is 64 bits wide, so the product is too. Three jewels of a kind without a
    // compose price cost 3 * 100 = 300 silver.
    const std::int64_t price = (kind->composeSilver > 0 ? kind->composeSilver : 100) * num;
    if (player.value(props::NUMERICAL_SILVER) < price)
        return Reply::refuse(notEnoughCode(props::NUMERICAL_SILVER), "not enough silver");
    // Checked before the silver is spent, because the grid that addItem returns is used below
    // without a further test.
    if (!player.hasRoomFor(kind->id))
        return Reply::refuse(err_code::ERR_JEWEL_PUSH_INTO_PACK, "the bag is full");
    player.spend(props::NUMERICAL_SILVER, price);
    std::optional<BagItem> grid = player.addItem(kind->id, num);
    mj::PBMsgJewelBuyRes reply;
    props::PBPropsInfo* drop = reply.mutable_drop_list()->add_props_list();
    drop->set_props_type(props::DROP_TYPE_PROPS);
    drop->set_props_id(kind->id);
    drop->set_props_info_id(kind->id);
    drop->set_props_num(num);
    // The notice carries the grid as it stands after the purchase, while the drop list in the
    // reply carries just the number bought.
    return Reply{{GameWorld::bagNotice({*grid}, {}), GameWorld::numericalNotice(player, {props::NUMERICAL_SILVER}),
                  TestServer::frame(mj::ID_JEWEL_SHOP_BUY_RES, reply)}};
}

// ---- keepsakes -------------------------------------------------------------------------------

Reply JewelWorld::onKeepsakeWear(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgWearKeepsakeReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a keepsake wear body");
    PlayerState& player = session.player;
    const std::int32_t slot = request->keepsake_index();
    if (slot < 1 || slot > 2) return Reply::refuse(err_code::ERR_KEEPSAKE_TYPE, "slot " + std::to_string(slot));
    if (!hasSeat(player, request->team_pos()))
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "no hero at team position " + std::to_string(request->team_pos()));
    const BagItem* item = player.itemAt(request->keepsake_pos());
    const KeepsakeKind* kind = item ? keepsakeOf(item->itemId) : nullptr;
    if (!kind) return Reply::refuse(err_code::ERR_KEEPSAKE_NOT_IN_PACK, "no keepsake at " + std::to_string(request->keepsake_pos()));
    // The kind fixes the slot, so a keepsake can move between team positions but not between the
    // two slots.
    if (kind->slot != slot) return Reply::refuse(err_code::ERR_KEEPSAKE_TYPE, "the keepsake fits the other slot");
    std::lock_guard lock(m_mutex);
    Account& account = m_accounts[player.account];
    mh::PBMsgWearKeepsakeRes reply;
    // A keepsake worn elsewhere leaves that slot first.
    for (auto& [teamPos, slots] : account.keepsakes) {
        for (std::int32_t s = 1; s <= 2; ++s) {
            // The slot being filled is skipped: wearing a keepsake again where it already sits is
            // accepted and reports just that one slot. Without this the reply would first show the
            // slot as emptied.
            if (slots[s - 1] != item->pos || (teamPos == request->team_pos() && s == slot)) continue;
            slots[s - 1] = 0;
            mh::PBTeamProps* left = reply.add_team_props_list();
            left->set_team_pos(teamPos);
            left->set_props_type(kKeepsakeProps);
            left->mutable_hero_props()->set_props_index(s);
            left->mutable_hero_props()->set_props_pos(0);
        }
    }
    // Replaces whatever the slot held; the former keepsake is then in no slot and counts as free.
    // A new team position starts with both slots at 0. The insertion comes after the loop, so the
    // map does not change while it is walked.
    account.keepsakes[request->team_pos()][slot - 1] = item->pos;
    mh::PBTeamProps* worn = reply.add_team_props_list();
    worn->set_team_pos(request->team_pos());
    worn->set_props_type(kKeepsakeProps);
    worn->mutable_hero_props()->set_props_index(slot);
    worn->mutable_hero_props()->set_props_pos(item->pos);
    return Reply{{TestServer::frame(mh::ID_WEAR_KEEPSAKE_RES, reply)}};
}

// Checks the target and every keepsake to be fed first, adding up experience and silver on the
// way, and changes the bag only when all of it has passed. A refusal halfway through the list
// therefore costs nothing.
Reply JewelWorld::onKeepsakeUpgrade(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgKeepsakeUpgradeReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a keepsake upgrade body");
    PlayerState& player = session.player;
    std::lock_guard lock(m_mutex);
    Account& account = m_accounts[player.account];
    WornKeepsake worn = wornKeepsake(account.keepsakes[request->team_pos()], player, request->keepsake_index());
    if (worn.refusal.refusal != 0) return worn.refusal;
    const std::int32_t slot = request->keepsake_index();
    // Kept as a position because the item pointer does not survive the removal of the fed grids.
    const std::int32_t targetPos = worn.pos;
    BagItem* target = worn.item;
    const KeepsakeKind* kind = worn.kind;
    if (request->pack_pos_size() == 0) return Reply::refuse(err_code::ERR_KEEPSAKE_NOT_PROPS, "nothing to feed");
    // The last level equals the number of entries in levelExp, so with four entries a keepsake at
    // 400 experience is refused.
    if (levelFor(*kind, target->param2) >= static_cast<std::int32_t>(kind->levelExp.size()))
        return Reply::refuse(err_code::ERR_KEEPSAKE_MAX_LEVEL_LIMIT, "the keepsake is at its last level");
    std::set<std::int32_t> seen;
    std::int32_t gained = 0;
    std::int64_t silver = 0;
    for (std::int32_t pos : request->pack_pos()) {
        // The set also protects the totals: a position listed twice would count its experience and
        // silver twice, and its second removal would find the grid already gone.
        if (!seen.insert(pos).second) return Reply::refuse(err_code::ERR_KEEPSAKE_REPEATED, "a keepsake fed twice");
        if (pos == targetPos) return Reply::refuse(err_code::ERR_KEEPSAKE_NOT_SELF, "the keepsake feeds itself");
        const BagItem* fed = player.itemAt(pos);
        const KeepsakeKind* fedKind = fed ? keepsakeOf(fed->itemId) : nullptr;
        if (!fedKind) return Reply::refuse(err_code::ERR_KEEPSAKE_NOT_IN_PACK, "no keepsake at " + std::to_string(pos));
        if (keepsakeIsWorn(account, pos)) return Reply::refuse(err_code::ERR_KEEPSAKE_NOT_PROPS, "a worn keepsake fed");
        // A keepsake passes on all the experience it has gathered. Feeding one untouched sample
        // gives 0 + 100 experience and costs 100 silver.
        gained += fedKind->feedExp + fed->param2;
        silver += fedKind->feedSilver;
    }
    if (player.value(props::NUMERICAL_SILVER) < silver)
        return Reply::refuse(notEnoughCode(props::NUMERICAL_SILVER), "not enough silver");
    player.spend(props::NUMERICAL_SILVER, silver);
    std::vector<std::int32_t> removed;
    for (std::int32_t pos : request->pack_pos()) {
        // The whole grid goes, whatever its count, so each position can be reported as removed.
        player.takeItem(pos, player.itemAt(pos)->count);
        removed.push_back(pos);
    }
    target = mutableAt(player, targetPos);  // the bag moved as the fed grids left
    const std::int32_t cap = kind->levelExp.back();
    // Experience beyond the last level is lost: 300 with 200 gained is held at 400. From 100, one
    // fed sample leads to 200.
    target->param2 = std::min(target->param2 + gained, cap);
    // The stored level is derived from the experience, so it has to be set after it; 200 gives
    // level 2.
    target->param1 = levelFor(*kind, target->param2);
    mh::PBMsgKeepsakeUpgradeRes reply;
    reply.set_team_pos(request->team_pos());
    reply.set_keepsake_index(slot);
    return Reply{{GameWorld::bagNotice({*target}, removed), GameWorld::numericalNotice(player, {props::NUMERICAL_SILVER}),
                  TestServer::frame(mh::ID_UPGRADE_KEEPSAKE_RES, reply)}};
}

// Raises the degree of a worn keepsake by one, paid with other grids of the same kind and silver.
// As in the upgrade, everything is checked before anything is taken.
Reply JewelWorld::onKeepsakeRefine(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgKeepsakeRefineReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a keepsake refine body");
    PlayerState& player = session.player;
    std::lock_guard lock(m_mutex);
    Account& account = m_accounts[player.account];
    WornKeepsake worn = wornKeepsake(account.keepsakes[request->team_pos()], player, request->keepsake_index());
    if (worn.refusal.refusal != 0) return worn.refusal;
    const std::int32_t targetPos = worn.pos;
    BagItem* target = worn.item;
    const KeepsakeKind* kind = worn.kind;
    // A keepsake that was never refined has no equip data; reading the unset message gives its
    // default, degree 0.
    const std::int32_t degree = target->extend.equip().refine_degree();
    if (degree >= kind->maxDegree) return Reply::refuse(err_code::ERR_KEEPSAKE_REFINE_REACH_MAX_LVL, "the last degree");
    // Fresh copies (no degree, level 1) are used up first.
    std::vector<const BagItem*> copies;
    for (const BagItem& item : player.bag)
        if (item.itemId == kind->id && item.pos != targetPos && !keepsakeIsWorn(account, item.pos)) copies.push_back(&item);
    if (static_cast<std::int32_t>(copies.size()) < kind->refineCopies)
        return Reply::refuse(err_code::ERR_KEEPSAKE_REFINE_STUFF_NOT_ENOUGH, "too few free copies");
    if (player.value(props::NUMERICAL_SILVER) < kind->refineSilver)
        return Reply::refuse(notEnoughCode(props::NUMERICAL_SILVER), "not enough silver");
    // Compares degree first and level second, so a copy of degree 0 at level 3 goes before one of
    // degree 1 at level 1. Equal copies keep their bag order, which makes the choice predictable.
    std::stable_sort(copies.begin(), copies.end(), [](const BagItem* a, const BagItem* b) {
        return std::pair(a->extend.equip().refine_degree(), a->param1) < std::pair(b->extend.equip().refine_degree(), b->param1);
    });
    std::vector<std::int32_t> removed;
    // The positions are copied out before the first takeItem, since the pointers in copies cannot
    // be relied on once the bag changes.
    for (std::int32_t i = 0; i < kind->refineCopies; ++i) removed.push_back(copies[i]->pos);
    player.spend(props::NUMERICAL_SILVER, kind->refineSilver);
    for (std::int32_t pos : removed) player.takeItem(pos, player.itemAt(pos)->count);
    target = mutableAt(player, targetPos);  // the bag moved as the copies left
    // Uses the degree read at the start. A kind with a last degree of 3 can go from 2 to 3 and is
    // refused after that.
    target->extend.mutable_equip()->set_refine_degree(degree + 1);
    mh::PBMsgKeepsakeRefineRes reply;
    reply.set_is_succes(true);
    return Reply{{GameWorld::bagNotice({*target}, removed), GameWorld::numericalNotice(player, {props::NUMERICAL_SILVER}),
                  TestServer::frame(mh::ID_REFINE_KEEPSAKE_RES, reply)}};
}

// ---- refining stones -------------------------------------------------------------------------

Reply JewelWorld::onStonePrices(Session&, const ClientFrame&) {
    mh::PBMsgEnterEquipXiLianRes reply;
    reply.set_silver_xi_lian(kStonePrices.silverReroll);
    reply.set_gold_xi_lian(kStonePrices.goldReroll);
    reply.set_gold_lock_attr(kStonePrices.goldLock);
    reply.set_silver_inlay(kStonePrices.silverInlay);
    return Reply{{TestServer::frame(mh::ID_ENTER_EQUIP_XI_LIAN_RES, reply)}};
}

Reply JewelWorld::onStoneInlay(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgInlayEquipStoneReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a stone inlay body");
    PlayerState& player = session.player;
    BagItem* piece = wornPiece(player, request->team_pos(), request->equip_index());
    // The piece was already looked up above, but nothing has been done with it yet, so an index
    // outside 1 to 4 is refused even if the worn list has an entry for it.
    if (request->equip_index() < 1 || request->equip_index() > 4 || !piece)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "no piece worn there");
    const BagItem* stoneItem = player.itemAt(request->stone_pack_pos());
    const StoneKind* stone = stoneItem ? stoneOf(stoneItem->itemId) : nullptr;
    if (!stone) return Reply::refuse(err_code::ERR_EQUIP_XI_LIAN_INLAY_STONE_NOT_FOUND, "no stone at that bag position");
    if (player.value(props::NUMERICAL_SILVER) < kStonePrices.silverInlay)
        return Reply::refuse(notEnoughCode(props::NUMERICAL_SILVER), "not enough silver");
    std::lock_guard lock(m_mutex);
    Account& account = m_accounts[player.account];
    player.spend(props::NUMERICAL_SILVER, kStonePrices.silverInlay);
    // Read now, as the stone's pointer is not to be used after takeItem.
    const std::int32_t stonePos = stoneItem->pos;
    // A piece holds a single stone: inlaying over an older one overwrites its prefix, id and
    // attributes, and the old stone does not return to the bag.
    props::PBInlayStoneInfo* info = piece->extend.mutable_equip()->mutable_inlay_stone_info();
    info->set_prefix_id(stone->prefix);
    info->set_stone_props_info_id(stone->id);
    *info->mutable_stone_attr_list() = roll(*stone, account.rerolls++, nullptr);
    // Rerolled attributes still waiting for acceptance belong to the previous stone and must not
    // be accepted onto the new one.
    info->clear_xi_lian_attr_list();
    const BagItem changedPiece = *piece;  // before the stone's grid may move the bag
    std::vector<BagItem> changed{changedPiece};
    std::vector<std::int32_t> removed;
    player.takeItem(stonePos, 1);
    // When the stack had more than one stone, the grid is reported with its new count; when the
    // last one was used, its position is reported as removed.
    if (const BagItem* left = player.itemAt(stonePos)) changed.push_back(*left);
    else removed.push_back(stonePos);
    return Reply{{GameWorld::bagNotice(changed, removed), GameWorld::numericalNotice(player, {props::NUMERICAL_SILVER}),
                  TestServer::frame(mh::ID_INLAY_EQUIP_STONE_RES, mh::PBMsgInlayEquipStoneRes())}};
}

// Rolls new attributes into the waiting list and leaves the stone's active ones alone until
// onStoneAccept copies them over. Rerolling again before that replaces the waiting list.
Reply JewelWorld::onStoneReroll(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgXiLianEquipReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a reroll body");
    PlayerState& player = session.player;
    BagItem* piece = wornPiece(player, request->team_pos(), request->equip_index());
    if (!piece) return Reply::refuse(err_code::ERR_INVALID_PARAME, "no piece worn there");
    props::PBInlayStoneInfo* info = piece->extend.mutable_equip()->mutable_inlay_stone_info();
    const StoneKind* stone = stoneOf(info->stone_props_info_id());
    if (!stone) return Reply::refuse(err_code::ERR_EQUIP_XI_LIAN_BEFORE_INLAY, "the piece holds no stone");
    // The reroll is paid in its kind's currency; a lock costs gold on top.
    std::int64_t silver = 0;
    // The lock costs gold for either kind of reroll: a locked silver reroll takes 2000 silver and
    // 10 gold, a locked gold reroll 20 + 10 = 30 gold.
    std::int64_t gold = request->is_attr_locked() ? kStonePrices.goldLock : 0;
    if (request->xi_lian_type() == mh::E_EQUIP_SILVER_XI_LIAN) silver += kStonePrices.silverReroll;
    else if (request->xi_lian_type() == mh::E_EQUIP_GOLD_XI_LIAN) gold += kStonePrices.goldReroll;
    else return Reply::refuse(err_code::ERR_EQUIP_XI_LIAN_TYPE_UNKOWN, "reroll kind " + std::to_string(request->xi_lian_type()));
    // Both currencies are checked before either is spent, so a locked silver reroll without enough
    // gold takes no silver.
    if (player.value(props::NUMERICAL_SILVER) < silver)
        return Reply::refuse(notEnoughCode(props::NUMERICAL_SILVER), "cannot pay the reroll");
    if (player.value(props::NUMERICAL_GOLD) < gold) return Reply::refuse(notEnoughCode(props::NUMERICAL_GOLD), "cannot pay the reroll");
    std::lock_guard lock(m_mutex);
    Account& account = m_accounts[player.account];
    if (silver > 0) player.spend(props::NUMERICAL_SILVER, silver);
    if (gold > 0) player.spend(props::NUMERICAL_GOLD, gold);
    *info->mutable_xi_lian_attr_list() =
        roll(*stone, account.rerolls++, request->is_attr_locked() ? &info->stone_attr_list() : nullptr);
    // The locked attribute was copied from the active list, not from an earlier waiting one, so
    // repeated locked rerolls keep the same first attribute.
    return Reply{{GameWorld::bagNotice({*piece}, {}),
                  GameWorld::numericalNotice(player, {props::NUMERICAL_SILVER, props::NUMERICAL_GOLD}),
                  TestServer::frame(mh::ID_XI_LIAN_EQUIP_RES, mh::PBMsgXiLianEquipRes())}};
}

// Makes the waiting attributes the active ones. It costs nothing, since the reroll was already
// paid, so no currency notice is sent.
Reply JewelWorld::onStoneAccept(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgReplaceXiLianAttrReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an accept body");
    PlayerState& player = session.player;
    BagItem* piece = wornPiece(player, request->team_pos(), request->equip_index());
    if (!piece) return Reply::refuse(err_code::ERR_INVALID_PARAME, "no piece worn there");
    props::PBInlayStoneInfo* info = piece->extend.mutable_equip()->mutable_inlay_stone_info();
    if (info->stone_props_info_id() <= 0) return Reply::refuse(err_code::ERR_EQUIP_XI_LIAN_BEFORE_INLAY, "the piece holds no stone");
    // This also refuses a second acceptance of the same reroll, because the first one empties the
    // waiting list.
    if (info->xi_lian_attr_list().stone_attr_size() == 0)
        return Reply::refuse(err_code::ERR_EQUIP_XI_LIAN_EMPTY_ATTR_REPLACE, "nothing rerolled to accept");
    *info->mutable_stone_attr_list() = info->xi_lian_attr_list();
    // Must follow the copy above, which reads this list.
    info->clear_xi_lian_attr_list();
    return Reply{{GameWorld::bagNotice({*piece}, {}),
                  TestServer::frame(mh::ID_REPLACE_XI_LIAN_ATTR_RES, mh::PBMsgReplaceXiLianAttrRes())}};
}

}  // namespace testserver
