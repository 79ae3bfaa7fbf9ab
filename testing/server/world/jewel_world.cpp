/*
 * Answers the jewel requests of an account: composing three of a kind into the next, converting,
 * and inlaying into or removing from the four slots of a team position. Loose jewels are ordinary
 * bag items in the session's PlayerState, while worn ones live in m_accounts under m_mutex, so
 * compose and convert, which touch only the bag and silver, take no lock. Each of these handlers
 * settles its refusals before it spends or moves a jewel, then collects the touched grids in
 * `changed` and `removed` for the bag notice that goes out ahead of the response.
 */
#include "testing/server/world/jewel_world.h"

#include <algorithm>
#include <optional>

#include "protocol/err_code.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_jewel.pb.h"
#include "protocol/module_props.pb.h"

namespace testserver {

namespace mj = module_jewel;
namespace props = module_props;

namespace {

// Null for an id outside the table, including 0, so the same lookup tells a bag item that is no
// jewel and an empty slot from a real jewel. The pointer goes into the static table and stays
// valid whatever happens to the bag.
const JewelKind* kindOf(std::int32_t id) {
    for (const JewelKind& kind : jewelKinds())
        if (kind.id == id) return &kind;
    return nullptr;
}

bool hasSeat(const PlayerState& player, std::int32_t teamPos) {
    return std::any_of(player.team.begin(), player.team.end(),
                       [&](const TeamSeat& seat) { return seat.teamPos == teamPos; });
}

// Takes `count` from the grid at `pos`, recording the grid changed or emptied.
void takeFrom(PlayerState& player, std::int32_t pos, std::int32_t count, std::vector<BagItem>& changed,
              std::vector<std::int32_t>& removed) {
    // The grid is looked up again after the take, because a grid that gave its last jewel is
    // reported by position in `removed` instead of with a new count.
    player.takeItem(pos, count);
    if (const BagItem* left = player.itemAt(pos)) changed.push_back(*left);
    else removed.push_back(pos);
}

// Adds to the bag; false (nothing added) when the bag is full.
bool give(PlayerState& player, std::int32_t itemId, std::int32_t count, std::vector<BagItem>& changed) {
    std::optional<BagItem> grid = player.addItem(itemId, count);
    if (!grid) return false;
    // The item may land in a grid that is already listed, so the older entry is dropped and only
    // the latest count is sent. For example, a grid of 3 that gave one is listed with 2; if the
    // same kind comes back into it, the entry with 3 replaces that one.
    changed.erase(std::remove_if(changed.begin(), changed.end(),
                                 [&](const BagItem& c) { return c.pos == grid->pos; }),
                  changed.end());
    changed.push_back(*grid);
    return true;
}

// Describes one worn jewel under its package position, which comes from the account's own counter
// and is not a bag position. The count is 1 since a slot holds a single jewel, and props_param1
// carries the level.
props::PBPropsGrid2 packageGrid(std::int32_t packPos, std::int32_t jewelId) {
    props::PBPropsGrid2 grid;
    grid.set_pos(packPos);
    props::PBPropsInfo* info = grid.mutable_props()->mutable_props_info();
    info->set_props_type(props::DROP_TYPE_PROPS);
    info->set_props_id(jewelId);
    info->set_props_info_id(jewelId);
    info->set_props_num(1);
    const JewelKind* kind = kindOf(jewelId);
    info->set_props_param1(kind ? kind->level : 0);
    return grid;
}

void packEntry(mj::PBJewelPackNotify& notice, module_define::E_NOTIFY_TYPE type, const props::PBPropsGrid2& grid) {
    props::PBMsgPropsNotifyInfo* entry = notice.add_pack_props();
    entry->set_type(type);
    *entry->mutable_props() = grid;
}

// Tells which package position a slot now shows; onRemove passes 0 for a slot left empty.
void slotEntry(mj::PBJewelPackNotify& notice, std::int32_t slot, std::int32_t packPos) {
    mj::PBTeamPropsIndex* index = notice.add_props_index()->mutable_props_index();
    index->set_props_index(slot);
    index->set_props_pos(packPos);
}

// Whether the bag takes the item after the grid at `from` gave `taken` of its jewels: its own
// grid, a free grid, or the grid the jewels leave.
bool roomFor(const PlayerState& player, std::int32_t itemId, std::int32_t from, std::int32_t taken) {
    // The second half covers a full bag: three jewels in a grid of exactly 3 leave it empty for
    // the result, while a grid of 5 keeps 2 and frees nothing, so hasRoomFor has to hold by
    // itself.
    const BagItem* source = player.itemAt(from);
    return player.hasRoomFor(itemId) || (source && source->count == taken);
}

// Checked before anything changes, so a refusal leaves the account as it was.
Reply checks(const PlayerState& player, std::int64_t silver, std::int32_t itemId, std::int32_t from,
             std::int32_t taken) {
    // Silver is tested before room, so an account short of both is told about the silver. A
    // default Reply, with refusal 0, means the exchange may go ahead.
    if (player.value(props::NUMERICAL_SILVER) < silver)
        return Reply::refuse(notEnoughCode(props::NUMERICAL_SILVER), "not enough silver");
    if (!roomFor(player, itemId, from, taken)) return Reply::refuse(err_code::ERR_JEWEL_PUSH_INTO_PACK, "the bag is full");
    return {};
}

}  // namespace

const std::vector<JewelKind>& jewelKinds() {
    // Built once and never changed, which lets kindOf hand out pointers into it. A kind whose next
    // is 0 cannot be composed further, and one with an empty conversion list refuses every target.
    static const std::vector<JewelKind> kinds = {
        {70001, 1, 1, 70002, 100, {70002}, 500},
        {70002, 2, 1, 0, 0, {}, 0},
        {70012, 2, 2, 0, 0, {}, 0},
        {70022, 2, 3, 0, 0, {}, 0},
        {70032, 2, 4, 0, 0, {}, 0},
    };
    return kinds;
}

// Five are enough for one composition, which takes 3 and leaves 2, too few for another.
void addJewelSample(PlayerState& player) {
    player.addItem(70001, 5);
}

void addJewelResonanceSample(PlayerState& player) {
    for (std::int32_t id : {70002, 70012, 70022, 70032}) player.addItem(id, 1);
}

// The handlers capture `this`, so the module must stay at its address and outlive any dispatch by
// the world.
JewelWorld::JewelWorld(GameWorld& world) {
    world.handle(mj::ID_COMPOSE_JEWEL_REQ, [this](Session& s, const ClientFrame& f) { return onCompose(s, f); });
    world.handle(mj::ID_INLAY_JEWEL_REQ, [this](Session& s, const ClientFrame& f) { return onInlay(s, f); });
    world.handle(mj::ID_DEMOUNT_JEWEL_REQ, [this](Session& s, const ClientFrame& f) { return onRemove(s, f); });
    world.handle(mj::ID_JEWEL_CONVERT_REQ, [this](Session& s, const ClientFrame& f) { return onConvert(s, f); });
    world.handle(mj::ID_JEWEL_SHOP_LIST_REQ, [this](Session& s, const ClientFrame& f) { return onShopList(s, f); });
    world.handle(mj::ID_JEWEL_SHOP_BUY_REQ, [this](Session& s, const ClientFrame& f) { return onShopBuy(s, f); });
    installKeepsakesAndStones(world);
}

// Gives the worn jewel's id, or 0 for an unknown account, a slot outside 1 to 4, a position with
// nothing stored or an empty slot. It searches with find so that asking never creates an entry.
std::int32_t JewelWorld::inlaid(const std::string& account, std::int32_t teamPos, std::int32_t slot) const {
    std::lock_guard lock(m_mutex);
    auto a = m_accounts.find(account);
    if (a == m_accounts.end() || slot < 1 || slot > 4) return 0;
    auto t = a->second.slots.find(teamPos);
    return t == a->second.slots.end() ? 0 : t->second[slot - 1].jewelId;
}

// Fills a slot directly, without taking from a bag or comparing colours with the other slots. A
// jewel already there is overwritten and not returned to the bag; a bad slot or unknown jewel is
// ignored.
void JewelWorld::inlaySample(const std::string& account, std::int32_t teamPos, std::int32_t slot,
                             std::int32_t jewelId) {
    if (slot < 1 || slot > 4 || !kindOf(jewelId)) return;
    std::lock_guard lock(m_mutex);
    Account& a = m_accounts[account];
    a.slots[teamPos][slot - 1] = Inlaid{a.nextPackPos++, jewelId};
}

Reply JewelWorld::onCompose(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mj::PBMsgComposeJewelReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a compose body");
    PlayerState& player = session.player;
    const BagItem* grid = player.itemAt(request->pack_pos());
    const JewelKind* kind = grid ? kindOf(grid->itemId) : nullptr;
    if (!kind) return Reply::refuse(err_code::ERR_JEWEL_NOT_IN_PACK, "no jewel at " + std::to_string(request->pack_pos()));
    if (grid->count < 3) return Reply::refuse(err_code::ERR_JEWEL_COMPOSE_NOT_ENOUGH, "fewer than three jewels");
    if (kind->next <= 0) return Reply::refuse(err_code::ERR_JEWEL_COMPOSE_LEVEL_LIMIT, "a last-level jewel");
    // Room is judged as if the three jewels had already left their grid, so the take below has to
    // come before the give.
    if (Reply refused = checks(player, kind->composeSilver, kind->next, grid->pos, 3); refused.refusal != 0)
        return refused;
    player.spend(props::NUMERICAL_SILVER, kind->composeSilver);
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    // This may empty the grid, so `grid` is not read after it; the rest works from `kind`, which
    // points into the static table.
    takeFrom(player, grid->pos, 3, changed, removed);
    give(player, kind->next, 1, changed);
    mj::PBMsgComposeJewelRes reply;
    // Names the grid the three jewels came from, as the client sent it. Where the new jewel landed
    // is told by the bag notice.
    reply.set_pack_pos(request->pack_pos());
    props::PBPropsInfo* gained = reply.mutable_jewel_props();
    gained->set_props_type(props::DROP_TYPE_PROPS);
    gained->set_props_id(kind->next);
    gained->set_props_info_id(kind->next);
    gained->set_props_num(1);
    return Reply{{GameWorld::bagNotice(changed, removed),
                  GameWorld::numericalNotice(player, {props::NUMERICAL_SILVER}),
                  TestServer::frame(mj::ID_COMPOSE_JEWEL_RES, reply)}};
}

Reply JewelWorld::onInlay(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mj::PBMsgInlayJewelReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an inlay body");
    PlayerState& player = session.player;
    const std::int32_t slot = request->jewel_index();
    if (slot < 1 || slot > 4) return Reply::refuse(err_code::ERR_JEWEL_INDEX_INVALID, "slot " + std::to_string(slot));
    if (!hasSeat(player, request->team_pos()))
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "no hero at team position " + std::to_string(request->team_pos()));
    const BagItem* grid = player.itemAt(request->jewel_pos());
    const JewelKind* kind = grid ? kindOf(grid->itemId) : nullptr;
    if (!kind) return Reply::refuse(err_code::ERR_JEWEL_NOT_IN_PACK, "no jewel at " + std::to_string(request->jewel_pos()));
    std::lock_guard lock(m_mutex);
    Account& account = m_accounts[player.account];
    // Slots are kept by team position, not by hero, and numbered from 1 on the wire but from 0 in
    // the array.
    std::array<Inlaid, 4>& slots = account.slots[request->team_pos()];
    for (std::int32_t other = 1; other <= 4; ++other) {
        // The target slot is left out, so a jewel may be swapped for another of its own colour.
        // Empty slots hold id 0, for which kindOf gives null, and never clash.
        const JewelKind* worn = other == slot ? nullptr : kindOf(slots[other - 1].jewelId);
        if (worn && worn->color == kind->color)
            return Reply::refuse(err_code::ERR_JEWEL_HAS_SERIES_IN_TEAM, "the hero wears that kind already");
    }
    // Only a swap brings a jewel back to the bag. In a full bag it still fits when the new jewel
    // is the last one in its grid, since that grid is freed first.
    if (slots[slot - 1].jewelId != 0 && !roomFor(player, slots[slot - 1].jewelId, grid->pos, 1))
        return Reply::refuse(err_code::ERR_JEWEL_PUSH_INTO_PACK, "the bag is full");
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    // Copied before the take, which may empty the grid that `grid` points to.
    const std::int32_t jewelId = grid->itemId;
    takeFrom(player, grid->pos, 1, changed, removed);
    mj::PBMsgInlayJewelRes reply;
    mj::PBJewelPackNotify* notice = reply.mutable_jewel_notify();
    notice->set_team_pos(request->team_pos());
    Inlaid& place = slots[slot - 1];
    if (place.jewelId != 0) {
        give(player, place.jewelId, 1, changed);
        // Has to be written while `place` still holds the old jewel, as the client drops it by its
        // old package position.
        packEntry(*notice, module_define::E_NOTIFY_DELETE, packageGrid(place.packPos, place.jewelId));
    }
    // Each inlay draws a fresh package position, even when the same kind is put back. With the
    // counter at 8, a swap of the jewel at 3 sends a delete for 3, an add for 8 and the slot
    // pointing to 8, and leaves the counter at 9.
    place = Inlaid{account.nextPackPos++, jewelId};
    packEntry(*notice, module_define::E_NOTIFY_ADD, packageGrid(place.packPos, jewelId));
    slotEntry(*notice, slot, place.packPos);
    return Reply{{GameWorld::bagNotice(changed, removed), TestServer::frame(mj::ID_INLAY_JEWEL_RES, reply)}};
}

Reply JewelWorld::onRemove(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mj::PBMsgDemountJewelReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a removal body");
    PlayerState& player = session.player;
    const std::int32_t slot = request->jewel_index();
    if (slot < 1 || slot > 4) return Reply::refuse(err_code::ERR_JEWEL_INDEX_INVALID, "slot " + std::to_string(slot));
    std::lock_guard lock(m_mutex);
    Account& account = m_accounts[player.account];
    Inlaid& place = account.slots[request->team_pos()][slot - 1];
    if (place.jewelId == 0) return Reply::refuse(err_code::ERR_JEWEL_CAN_NOT_FOUND, "the slot is empty");
    std::vector<BagItem> changed;
    // No jewels leave the bag here, so 0 stands in for the source grid.
    if (!roomFor(player, place.jewelId, 0, 1)) return Reply::refuse(err_code::ERR_JEWEL_PUSH_INTO_PACK, "the bag is full");
    give(player, place.jewelId, 1, changed);
    mj::PBMsgDemountJewelRes reply;
    mj::PBJewelPackNotify* notice = reply.mutable_jewel_notify();
    notice->set_team_pos(request->team_pos());
    packEntry(*notice, module_define::E_NOTIFY_DELETE, packageGrid(place.packPos, place.jewelId));
    slotEntry(*notice, slot, 0);
    // Cleared last, because the give and the delete entry above still read the jewel and its
    // package position.
    place = Inlaid{};
    return Reply{{GameWorld::bagNotice(changed, {}), TestServer::frame(mj::ID_DEMOUNT_JEWEL_RES, reply)}};
}

Reply JewelWorld::onConvert(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mj::PBMsgJewelConvertReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a conversion body");
    PlayerState& player = session.player;
    const BagItem* grid = player.itemAt(request->jewel_pack_pos());
    const JewelKind* kind = grid ? kindOf(grid->itemId) : nullptr;
    if (!kind) return Reply::refuse(err_code::ERR_JEWEL_NOT_IN_PACK, "no jewel at " + std::to_string(request->jewel_pack_pos()));
    const std::int32_t target = request->jewel_info_id();
    // The target comes from the client, so it must be in this kind's own list; that also
    // guarantees the list is not empty from here on.
    if (std::find(kind->convertsTo.begin(), kind->convertsTo.end(), target) == kind->convertsTo.end())
        return Reply::refuse(err_code::ERR_JEWEL_TYPE, "not a conversion of this jewel");
    const std::int32_t num = request->num();
    // Tested before the price is worked out, since a negative count would make the price negative
    // too.
    if (num < 1 || num > grid->count) return Reply::refuse(err_code::ERR_JEWEL_CONVERT_NUM_UPPER, "count " + std::to_string(num));
    // The price is per jewel, and `num` jewels become the same number of the target. Converting
    // the whole grid frees it, so that works in a full bag, while converting part of it needs room
    // elsewhere.
    if (Reply refused = checks(player, kind->convertSilver * num, target, grid->pos, num); refused.refusal != 0)
        return refused;
    player.spend(props::NUMERICAL_SILVER, kind->convertSilver * num);
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    takeFrom(player, grid->pos, num, changed, removed);
    give(player, target, num, changed);
    mj::PBMsgJewelConvertRes reply;
    reply.set_code(0);
    props::PBPropsInfo* drop = reply.mutable_drop_list()->add_props_list();
    drop->set_props_type(props::DROP_TYPE_PROPS);
    drop->set_props_id(target);
    drop->set_props_info_id(target);
    drop->set_props_num(num);
    return Reply{{GameWorld::bagNotice(changed, removed),
                  GameWorld::numericalNotice(player, {props::NUMERICAL_SILVER}),
                  TestServer::frame(mj::ID_JEWEL_CONVERT_RES, reply)}};
}

}  // namespace testserver
