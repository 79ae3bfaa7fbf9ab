/*
 * Makes bonds for owned heroes, swaps in a bond that waits for slot 1, and shows another role's
 * team. The two bond handlers share one shape: the checks run first and only read, then pay takes
 * the items, then the hero changes, so a refusal leaves the session's player as it was. A creation
 * for a hero with full slots parks the bond in pendingLuck, and a replacement is accepted only for
 * the bond parked there. Role details are built from a copy of the shown account's state. The two
 * sample functions give accounts the items, worn pieces, schemes and awakening that these answers
 * draw on.
 */
#include "testing/server/world/card_luck_world.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "protocol/err_code.pb.h"
#include "protocol/module_card_luck.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_xinji.pb.h"
#include "testing/server/world/hero_bonds.h"
#include "testing/server/world/hero_stats.h"
#include "testing/server/world/jewel_world.h"
#include "testing/server/world/scheme_world.h"

namespace testserver {

namespace mc = module_card_luck;
namespace mh = module_hero;

namespace {

// Counted in bytes, because the check uses the string's size: of UTF-8 characters that take three
// bytes, eight fit (24 / 3).
constexpr std::size_t kNameMax = 24;

// Searches by pack position and returns a pointer into player.heroes, valid only while that
// container is not changed. Null means no hero stands there, so callers test it.
const OwnedHero* heroAt(const PlayerState& player, std::int32_t packPos) {
    for (const OwnedHero& h : player.heroes)
        if (h.packPos == packPos) return &h;
    return nullptr;
}

OwnedHero* heroAt(PlayerState& player, std::int32_t packPos) {
    // as_const picks the const overload; without it this function would call itself without end.
    // Casting const away is sound because the player passed in is not const.
    return const_cast<OwnedHero*>(heroAt(std::as_const(player), packPos));
}

// The grid holding at least one of the item, or nothing.
const BagItem* gridOf(const PlayerState& player, std::int32_t itemId) {
    // Grids with a count of zero are passed over. When an item lies in several grids the first one
    // wins, so pay draws from the earliest grid in bag order.
    for (const BagItem& item : player.bag)
        if (item.itemId == itemId && item.count > 0) return &item;
    return nullptr;
}

// The hero notice with the master's bonds, as the client merges it into the hero it keeps.
std::string heroNotice(const OwnedHero& hero) {
    mh::PBMsgHeroNotify notice;
    mh::PBMsgHeroNotifyInfo* entry = notice.add_notify();
    entry->set_type(module_define::E_NOTIFY_MODIFY);
    mh::PBHero* h = entry->mutable_hero();
    // Only the position and the bonds are filled in, so a change to another part of the hero would
    // not reach the client through this notice.
    h->set_pack_pos(hero.packPos);
    fillLuckInfo(hero, *h->mutable_luck_info());
    return TestServer::frame(mh::ID_HERO_NOTIFY, notice);
}

// Takes one of each item, answering the grids changed and emptied for the bag notice.
void pay(PlayerState& player, const std::vector<std::int32_t>& items, std::vector<BagItem>& changed,
         std::vector<std::int32_t>& removed) {
    // Each listed item must have been found with gridOf beforehand. One such check per item is
    // enough because the callers list different items; the same item twice would need two pieces.
    for (std::int32_t itemId : items) {
        const BagItem* grid = gridOf(player, itemId);
        // The position is copied out before takeItem, because taking the last piece may end the
        // grid that the pointer refers to.
        const std::int32_t pos = grid->pos;
        player.takeItem(pos, 1);
        // A grid that still stands is reported with its new count, so two cost items leave an
        // entry with 1 in changed. An emptied grid is reported by position alone.
        if (const BagItem* left = player.itemAt(pos)) {
            changed.push_back(*left);
        } else {
            removed.push_back(pos);
        }
    }
}

}  // namespace

const std::map<std::int32_t, std::int32_t>& cardLuckSoulSeries() {
    // Maps a soul's item id to its hero series, 3002 to series 2 for example. The map is built on
    // the first call and lives for the whole run, so onCreate can compare an iterator from one
    // call with end() from another.
    static const std::map<std::int32_t, std::int32_t> series = {
        {3001, 1}, {3002, 2}, {3003, 3}, {3004, 4}, {3005, 5}};
    return series;
}

void addBondSample(PlayerState& player) {
    // Tops the item up to two instead of adding two: holding 0 adds 2, holding 1 adds 1, and
    // holding 2 or more adds nothing, so a second call changes nothing.
    const std::int32_t held = player.itemCount(kCardLuckCostItem);
    if (held < 2) player.addItem(kCardLuckCostItem, 2 - held);
}

CardLuckWorld::CardLuckWorld(GameWorld& world) {
    // The bond handlers need only the session and are registered as static functions. Role details
    // look up other accounts, so that handler carries the world and ignores the session.
    world.handle(mc::ID_C2S_LUCK_CREATE_REQ, &CardLuckWorld::onCreate);
    world.handle(mc::ID_C2S_LUCK_REPLACE_REQ, &CardLuckWorld::onReplace);
    // The module lives in the world, so the world outlives this answer.
    world.handle(module_core::ID_C2S_HERO_DETIAL_INFO_REQ,
                 [&world](Session&, const ClientFrame& frame) { return onRoleDetails(world, frame); });
}

namespace {

// One team seat as another player's role details show it: the hero, her fight values, her
// bonds in the team, what she wears, her schemes, her awakening and her own bonds.
void fillDetail(const GameWorld& world, const PlayerState& shown, const TeamSeat& seat,
                const OwnedHero& hero, mh::PBHeroDetailInfo& detail) {
    // Two keys are in play: worn equipment, jewels and team bonds belong to the seat and are found
    // by teamPos, while schemes, awakening and own bonds come from the hero herself.
    detail.mutable_simple_info()->set_hero_id(hero.heroId);
    detail.mutable_simple_info()->set_hero_level(hero.level);
    *detail.mutable_fight_info() = heroFightInfo(hero);
    *detail.mutable_join_list() = activeJoinList(shown, seat.teamPos);
    if (auto worn = shown.equipWorn.find(seat.teamPos); worn != shown.equipWorn.end()) {
        for (const mh::PBHeroPropsPos& place : worn->second.props_list()) {
            const BagItem* piece = shown.itemAt(place.props_pos());
            // A worn place stores a bag position, not a piece. If that grid no longer holds
            // anything, the place is left out of the answer.
            if (piece == nullptr) continue;
            mh::PBHeroPropsInfo* entry = detail.mutable_equip_list()->add_props_info();
            entry->set_type(place.props_index());
            module_props::PBPropsInfo* props = entry->mutable_props_info();
            props->set_props_type(piece->type);
            props->set_props_info_id(piece->itemId);
            props->set_props_num(1);
            props->set_props_param1(piece->param1);
            props->set_props_param2(piece->param2);
        }
    }
    // dynamic_cast gives null for a null pointer as well as for another class, so without a jewel
    // world the jewel list stays unset.
    if (const auto* jewels = dynamic_cast<const JewelWorld*>(world.module("jewels"))) {
        for (std::int32_t slot = 1; slot <= 4; ++slot) {
            const std::int32_t jewelId = jewels->inlaid(shown.account, seat.teamPos, slot);
            const auto kind = std::find_if(jewelKinds().begin(), jewelKinds().end(),
                                           [jewelId](const JewelKind& k) { return k.id == jewelId; });
            // An id that matches no jewel kind leaves its slot out, so the slots sent can have
            // gaps, such as 1 and 3. The slot number travels in type for that reason.
            if (kind == jewelKinds().end()) continue;
            mh::PBHeroPropsInfo* entry = detail.mutable_jewel_list()->add_props_info();
            entry->set_type(slot);
            entry->mutable_props_info()->set_props_info_id(jewelId);
            entry->mutable_props_info()->set_props_param1(kind->level);
        }
    }
    for (const module_xinji::PBClientXinji& scheme : hero.xinji.xinji()) {
        mh::PBHeroPropsInfo* entry = detail.mutable_xinji_list()->add_props_info();
        entry->set_type(scheme.xinji_pos());
        // A scheme in a slot the hero's level does not open yet is still listed, with the flag
        // false.
        entry->set_is_unlock(hero.level >= schemeSlotLevel(scheme.xinji_pos()));
        entry->mutable_props_info()->set_props_info_id(scheme.xinji_id());
        entry->mutable_props_info()->set_props_param1(scheme.xinji_lvl());
    }
    // A heroine never offered the awakening cannot awaken.
    if (hero.awakening) {
        *detail.mutable_waken_info() = wakenInfo(*hero.awakening);
    } else {
        detail.mutable_waken_info()->set_is_can_waken(false);
    }
    // Only the bonds in the slots are copied; one still waiting in pendingLuck is not shown to
    // others.
    for (const mc::PBCardLuck& luck : hero.lucks) *detail.mutable_luck_info()->add_card_luck() = luck;
}

}  // namespace

void addShownTeamSample(PlayerState& player) {
    // The equipment sample's four pieces, one for each wear position, on the front seat.
    mh::PBHeroPropsPosList& front = player.equipWorn[0];
    // A front seat that already wears something is left alone, so calling this again adds no
    // second set of places.
    if (front.props_list_size() == 0) {
        for (std::int32_t part = 1; part <= 4; ++part) {
            // Part 1 looks for item 61001 and part 4 for 61004. The type is compared too, so a bag
            // item of another type with the same id does not count.
            const std::int32_t itemId = 61000 + part;
            const auto piece = std::find_if(player.bag.begin(), player.bag.end(), [itemId](const BagItem& b) {
                return b.itemId == itemId && b.type == module_props::DROP_TYPE_EQUIP;
            });
            if (piece == player.bag.end()) continue;
            mh::PBHeroPropsPos* place = front.add_props_list();
            place->set_props_index(part);
            place->set_props_pos(piece->pos);
        }
    }
    // Schemes and awakening are given only where they are absent, so a repeated call keeps what a
    // heroine already has.
    for (OwnedHero& hero : player.heroes) {
        if (hero.xinji.xinji_size() == 0) giveStartingSchemes(hero);
        // Lady Hua at her first awakening, its first piece worn.
        if (hero.heroId == 1002 && !hero.awakening) {
            hero.awakening = OwnedHero::Awakening{};
            hero.awakening->worn[0] = true;
        }
    }
}

Reply CardLuckWorld::onRoleDetails(const GameWorld& world, const ClientFrame& frame) {
    auto request = frame.as<module_core::PBMsgHeroDetailInfoReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a role details body");
    std::optional<PlayerState> shown;
    for (const std::string& name : world.accountNames()) {
        std::optional<PlayerState> state = world.account(name);
        // hasRole is tested so that an account without a role cannot match through whatever id its
        // state carries. The search does not stop at a match, so the last matching account would
        // be the one shown.
        if (state && state->hasRole && state->roleId == request->role_id()) shown = std::move(state);
    }
    if (!shown) return Reply::refuse(err_code::ERR_NOT_FOUND, "no role " + std::to_string(request->role_id()));
    module_core::PBMsgHeroDetailInfoRes reply;
    reply.set_leader_id(shown->leader);
    std::vector<TeamSeat> seats = shown->team;
    // Sorting a copy by teamPos puts the lowest seat first, and the main hero below is taken from
    // the first detail entry.
    std::sort(seats.begin(), seats.end(), [](const TeamSeat& a, const TeamSeat& b) { return a.teamPos < b.teamPos; });
    std::int64_t total = 0;
    for (const TeamSeat& seat : seats) {
        const OwnedHero* hero = heroAt(*shown, seat.packPos);
        // A seat whose hero is not found is dropped, and adds nothing to the total power.
        if (hero == nullptr) continue;
        mh::PBHeroDetailInfo* detail = reply.mutable_hero_detail()->add_detail_info();
        fillDetail(world, *shown, seat, *hero, *detail);
        // The role's power is the sum of the seats' powers: 1200 and 800 give 2000. Support
        // heroines are not counted.
        total += detail->fight_info().power();
    }
    for (const TeamSeat& seat : shown->support) {
        if (const OwnedHero* hero = heroAt(*shown, seat.packPos)) {
            mh::PBHeroSimpleInfo* simple = reply.mutable_hero_detail()->add_support_info();
            simple->set_hero_id(hero->heroId);
            simple->set_hero_level(hero->level);
        }
    }
    module_define::PBRoleDisplay* role = reply.mutable_role_display();
    role->set_role_id(shown->roleId);
    role->set_role_lvl(shown->level);
    role->set_role_name(shown->roleName);
    role->set_vip_lvl(shown->vipLevel);
    role->set_power(total);
    // With no filled seat there is no first entry to read, so the main hero stays unset.
    if (reply.hero_detail().detail_info_size() > 0)
        role->set_main_hero_id(reply.hero_detail().detail_info(0).simple_info().hero_id());
    return Reply{{TestServer::frame(module_core::ID_S2C_HERO_DETAIL_INFO_RES, reply)}};
}

Reply CardLuckWorld::onCreate(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mc::PBMsgLuckCreateReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a bond creation body");
    PlayerState& player = session.player;
    OwnedHero* hero = heroAt(player, request->main_card_pos());
    if (hero == nullptr) {
        return Reply::refuse(err_code::ERR_NOT_FOUND,
                             "no hero at position " + std::to_string(request->main_card_pos()));
    }
    const std::string& name = request->luck_name();
    if (name.empty() || name.size() > kNameMax) {
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "a bond name of " + std::to_string(name.size()) + " bytes");
    }
    // The soul table is asked before the bag, so an ordinary bag item named as the soul is refused
    // here and cannot be spent as one.
    const auto series = cardLuckSoulSeries().find(request->deputy_soul_info_id());
    if (series == cardLuckSoulSeries().end()) {
        return Reply::refuse(err_code::ERR_NOT_FOUND,
                             "no soul " + std::to_string(request->deputy_soul_info_id()));
    }
    if (gridOf(player, request->deputy_soul_info_id()) == nullptr) {
        return Reply::refuse(err_code::ERR_PROPS_NOT_ENOUGH, "the soul is not in the bag");
    }
    // Both items are looked for before pay takes either; otherwise a missing cost item would be
    // noticed after the soul was gone.
    if (gridOf(player, kCardLuckCostItem) == nullptr) {
        return Reply::refuse(err_code::ERR_PROPS_NOT_ENOUGH, "no cost item for the bond");
    }
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    pay(player, {request->deputy_soul_info_id(), kCardLuckCostItem}, changed, removed);

    mc::PBCardLuck luck;
    luck.set_hero_series_id(series->second);
    luck.set_luck_name(name);
    luck.set_attr_type(kCardLuckAttr);
    luck.set_attr_value(kCardLuckValue);
    luck.set_attr_max_value(kCardLuckValue * 2);
    luck.set_is_activate(false);
    // Indexes start at 1 and follow the count: no bonds gives index 1, three give index 4. Once
    // the slots are full the bond is parked for slot 1, and a later creation overwrites a parked
    // one, whose items stay spent.
    if (static_cast<std::int32_t>(hero->lucks.size()) < kCardLuckSlots) {
        luck.set_index(static_cast<std::int32_t>(hero->lucks.size()) + 1);
        hero->lucks.push_back(luck);
    } else {
        luck.set_index(1);
        hero->pendingLuck = luck;
    }
    mc::PBMsgLuckCreateRes reply;
    reply.set_main_card_pos(hero->packPos);
    reply.set_deputy_series_id(series->second);
    return Reply{{heroNotice(*hero), GameWorld::bagNotice(changed, removed),
                  TestServer::frame(mc::ID_S2C_LUCK_CREATE_RES, reply)}};
}

Reply CardLuckWorld::onReplace(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mc::PBMsgLuckReplaceReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a bond replacement body");
    PlayerState& player = session.player;
    OwnedHero* hero = heroAt(player, request->main_card_pos());
    if (hero == nullptr) {
        return Reply::refuse(err_code::ERR_NOT_FOUND,
                             "no hero at position " + std::to_string(request->main_card_pos()));
    }
    // An empty pendingLuck reads index 0, the protobuf default, so the first test stops a request
    // for slot 0 from matching when nothing waits.
    if (hero->pendingLuck.index() < 1 || hero->pendingLuck.index() != request->index()) {
        return Reply::refuse(err_code::ERR_INVALID_PARAME,
                             "no replacement waits for slot " + std::to_string(request->index()));
    }
    if (gridOf(player, kCardLuckCostItem) == nullptr) {
        return Reply::refuse(err_code::ERR_PROPS_NOT_ENOUGH, "no cost item for the replacement");
    }
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    pay(player, {kCardLuckCostItem}, changed, removed);
    // Copied because pendingLuck is cleared before the reply reads the series from it.
    const mc::PBCardLuck pending = hero->pendingLuck;
    auto slot = std::find_if(hero->lucks.begin(), hero->lucks.end(),
                             [&](const mc::PBCardLuck& l) { return l.index() == pending.index(); });
    // The slot is found by its index, not by its place in the list, and the new bond carries the
    // same index, so the numbering stays intact.
    if (slot != hero->lucks.end()) *slot = pending;
    hero->pendingLuck.Clear();
    mc::PBMsgLuckReplaceRes reply;
    reply.set_main_card_pos(hero->packPos);
    reply.set_deputy_series_id(pending.hero_series_id());
    return Reply{{heroNotice(*hero), GameWorld::bagNotice(changed, removed),
                  TestServer::frame(mc::ID_S2C_LUCK_REPLACE_RES, reply)}};
}

}  // namespace testserver
