/*
 * Upgrades, rerolls and replaces the schemes stored in each hero's own record, with costs taken
 * from the player's values and bag. The three handlers first resolve hero and slot through one
 * shared lookup, then run their own checks, and only then change the account. A reroll leaves a
 * pending candidate on the hero, which a later replace moves into the slot and clears. The world
 * object keeps no state, so its handlers are static; the free functions prepare heroes and sample
 * accounts.
 */
#include "testing/server/world/scheme_world.h"

#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_xinji.pb.h"
#include "testing/server/world/hero_stats.h"

namespace testserver {

namespace mx = module_xinji;
namespace mp = module_props;

namespace {

// Returns null for an id and level the table lacks; the upgrade uses that to recognise the last
// level.
const SchemeLevel* levelOf(std::int32_t id, std::int32_t level) {
    for (const SchemeLevel& l : schemeLevels())
        if (l.id == id && l.level == level) return &l;
    return nullptr;
}

OwnedHero* heroAt(PlayerState& player, std::int32_t packPos) {
    for (OwnedHero& h : player.heroes)
        if (h.packPos == packPos) return &h;
    return nullptr;
}

// Builds a modify notice with the hero's full record, so it has to be called after the change it
// should report.
std::string heroNotice(const OwnedHero& hero) {
    module_hero::PBMsgHeroNotify notice;
    module_hero::PBMsgHeroNotifyInfo* entry = notice.add_notify();
    entry->set_type(module_define::E_NOTIFY_MODIFY);
    module_hero::PBHero* h = entry->mutable_hero();
    *h = heroRecord(hero);
    // The schemes always, even emptied: the client replaces its own with them.
    *h->mutable_xinji() = hero.xinji;
    return TestServer::frame(module_hero::ID_HERO_NOTIFY, notice);
}

// The hero and the open slot a request names, or the refusal.
struct Target {
    // Both pointers lead into the player's own data: writing through them changes the account, and
    // they must not be kept across a change to the hero list. When a refusal is set, the handler
    // returns it and leaves the pointers alone.
    OwnedHero* hero = nullptr;
    mx::PBClientXinji* slot = nullptr;
    std::optional<Reply> refusal;
};

Target target(PlayerState& player, std::int32_t heroPos, std::int32_t slot) {
    Target t;
    t.hero = heroAt(player, heroPos);
    if (!t.hero) {
        t.refusal = Reply::refuse(err_code::ERR_NOT_FOUND, "no hero at " + std::to_string(heroPos));
        return t;
    }
    // Heroes that came without schemes after the world was created get them here, before the slot
    // range is measured; otherwise their empty list would refuse every slot.
    if (t.hero->xinji.xinji_size() == 0) giveStartingSchemes(*t.hero);
    if (slot < 1 || slot > t.hero->xinji.xinji_size()) {
        t.refusal = Reply::refuse(err_code::ERR_XINJI_ERR_POS, "slot " + std::to_string(slot) + " outside 1 to 4");
        return t;
    }
    // Slot 3 opens at level 30, so a hero of level 29 is refused for it and accepted for slot 2.
    if (t.hero->level < schemeSlotLevel(slot)) {
        t.refusal = Reply::refuse(err_code::ERR_XINJI_POS_LOCK, "slot " + std::to_string(slot) + " is not open");
        return t;
    }
    // Slots count from 1, the stored list from 0.
    t.slot = t.hero->xinji.mutable_xinji(slot - 1);
    return t;
}

}  // namespace

const std::vector<SchemeLevel>& schemeLevels() {
    // Built once on first use: six schemes with three levels each, 18 rows. The experience is
    // accumulated, so a step costs the difference of two rows: 100 from level 1 to 2, then 300 -
    // 100 = 200 to level 3.
    static const std::vector<SchemeLevel> table = [] {
        std::vector<SchemeLevel> rows;
        for (std::int32_t id = 25001; id <= 25006; ++id)
            for (auto [level, exp] : {std::pair{1, 0}, {2, 100}, {3, 300}}) rows.push_back({id, level, exp});
        return rows;
    }();
    return table;
}

std::int32_t schemeSlotLevel(std::int32_t slot) { return slot * 10; }

const std::vector<std::int32_t>& schemeCandidates() {
    // Neither id is among the starting schemes 25001 to 25004, so a candidate differs from what an
    // untouched slot holds.
    static const std::vector<std::int32_t> ids = {25005, 25006};
    return ids;
}

void giveStartingSchemes(OwnedHero& hero) {
    // Clearing drops a pending candidate along with the slots, so callers that want to keep a
    // hero's progress check for an empty list first.
    hero.xinji.Clear();
    for (std::int32_t slot = 1; slot <= 4; ++slot) {
        mx::PBClientXinji* x = hero.xinji.add_xinji();
        x->set_xinji_pos(slot);
        x->set_xinji_id(25000 + slot);
        x->set_xinji_lvl(1);
    }
}

// Does nothing for a hero that has schemes already or when no hero of the account has them, which
// keeps accounts without schemes as they are.
void giveNewHeroSchemes(const PlayerState& player, OwnedHero& hero) {
    if (hero.xinji.xinji_size() > 0) return;
    if (std::any_of(player.heroes.begin(), player.heroes.end(),
                    [](const OwnedHero& h) { return h.xinji.xinji_size() > 0; }))
        giveStartingSchemes(hero);
}

void giveEveryHeroSchemes(PlayerState& player) {
    for (OwnedHero& h : player.heroes)
        if (h.xinji.xinji_size() == 0) giveStartingSchemes(h);
}

void addSchemeSample(PlayerState& player) {
    giveEveryHeroSchemes(player);
    for (const TeamSeat& seat : player.team) {
        if (seat.teamPos != 0) continue;
        // Raises the hero to level 40, the fourth slot's level, and leaves a higher level alone.
        if (OwnedHero* first = heroAt(player, seat.packPos)) first->level = std::max(first->level, schemeSlotLevel(4));
    }
    // Values and stones are topped up to a minimum rather than added, so a second call does not
    // pile them up: with one common stone held, one more is given.
    player.values[mp::NUMERICAL_XINJI_EXP] = std::max<std::int64_t>(player.value(mp::NUMERICAL_XINJI_EXP), kSchemeSampleExp);
    if (player.itemCount(kSchemeStone) < 2) player.addItem(kSchemeStone, 2 - player.itemCount(kSchemeStone));
    if (player.itemCount(kSchemeFineStone) < 1) player.addItem(kSchemeFineStone, 1);
}

SchemeWorld::SchemeWorld(GameWorld& world) {
    // Covers the accounts known at this moment; heroes that already hold schemes keep them.
    for (const std::string& name : world.accountNames())
        world.editAccount(name, [](PlayerState& player) {
            for (OwnedHero& h : player.heroes)
                if (h.xinji.xinji_size() == 0) giveStartingSchemes(h);
        });
    world.handle(mx::ID_C2S_XINJI_UPGRADE_REQ, &SchemeWorld::onUpgrade);
    world.handle(mx::ID_C2S_XINJI_XILIAN_REQ, &SchemeWorld::onReroll);
    world.handle(mx::ID_C2S_XINJI_XILIAN_REPLACE_REQ, &SchemeWorld::onReplace);
}

Reply SchemeWorld::onUpgrade(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mx::PBMsgXinjiUpgradeReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a scheme upgrade body");
    PlayerState& player = session.player;
    Target t = target(player, request->hero_pos(), request->xinji_pos());
    if (t.refusal) return *t.refusal;
    const SchemeLevel* now = levelOf(t.slot->xinji_id(), t.slot->xinji_lvl());
    const SchemeLevel* next = levelOf(t.slot->xinji_id(), t.slot->xinji_lvl() + 1);
    if (!now) return Reply::refuse(err_code::ERR_TPL_XINJI_NOT_FOUND, "no level record");
    if (!next) return Reply::refuse(err_code::ERR_XINJI_MAX_LEVEL, "the scheme is at its last level");
    // The price is the gap between the two accumulated values, not the next row's whole number.
    if (player.value(mp::NUMERICAL_XINJI_EXP) < next->exp - now->exp)
        return Reply::refuse(err_code::ERR_XINJI_EXP_NOT_ENOUGH, "not enough scheme experience");
    // The balance was compared just above, so the result of the payment is not read.
    player.spend(mp::NUMERICAL_XINJI_EXP, next->exp - now->exp);
    t.slot->set_xinji_lvl(next->level);
    return Reply{{heroNotice(*t.hero), GameWorld::numericalNotice(player, {mp::NUMERICAL_XINJI_EXP})}};
}

Reply SchemeWorld::onReroll(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mx::PBMsgXinjiXilianReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a scheme reroll body");
    PlayerState& player = session.player;
    const std::int32_t type = request->xilian_type();
    if (type != mx::E_XILIAN_TYPE_COMMON && type != mx::E_XILIAN_TYPE_HIGH_GRADE)
        return Reply::refuse(err_code::ERR_XINJI_XILIAN_SET_NOT_FOUND, "no reroll kind " + std::to_string(type));
    Target t = target(player, request->hero_pos(), request->xinji_pos());
    if (t.refusal) return *t.refusal;
    // Rerolling any slot needs level 40, even slot 1, which itself opens at 10.
    if (t.hero->level < schemeSlotLevel(4))
        return Reply::refuse(err_code::ERR_XINJI_XILIAN_LEVEL, "rerolls open with the fourth slot");
    const std::int32_t stone = type == mx::E_XILIAN_TYPE_COMMON ? kSchemeStone : kSchemeFineStone;
    const BagItem* grid = nullptr;
    // With several stacks of the stone, the last one in bag order is used.
    for (const BagItem& item : player.bag)
        if (item.itemId == stone && item.count > 0) grid = &item;
    if (!grid) return Reply::refuse(err_code::ERR_XINJI_XILIAN_CONSUME_NOT_EXISTS, "no reroll stone");
    // The position is copied before the stone is taken, because taking the last one may remove the
    // entry the pointer refers to.
    const std::int32_t pos = grid->pos;
    player.takeItem(pos, 1);
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    // What is left at the position decides the bag notice: a smaller stack is sent as changed, an
    // emptied one as removed.
    if (const BagItem* left = player.itemAt(pos)) {
        changed.push_back(*left);
    } else {
        removed.push_back(pos);
    }
    // The candidate lands on the requested slot; the kinds take turns through the list.
    const auto& candidates = schemeCandidates();
    // The turn depends on the pending candidate: 25005 pending gives 25006, anything else gives
    // 25005. After a replace the pending id is 0, so the turn starts at 25005 again. A new reroll
    // overwrites a candidate not yet used.
    const std::int32_t id = candidates[(t.hero->xinji.xilian_xinji_id() == candidates[0]) ? 1 : 0];
    t.hero->xinji.set_xilian_xinji_pos(request->xinji_pos());
    t.hero->xinji.set_xilian_xinji_id(id);
    mx::PBMsgXinjiXilianRes reply;
    reply.set_xilian_xinji_pos(request->xinji_pos());
    reply.set_xilian_xinji_id(id);
    return Reply{{GameWorld::bagNotice(changed, removed), TestServer::frame(mx::ID_S2C_XINJI_XILIAN_RES, reply)}};
}

Reply SchemeWorld::onReplace(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mx::PBMsgXinjiXilianReplaceReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a scheme replace body");
    PlayerState& player = session.player;
    Target t = target(player, request->hero_pos(), request->xinji_pos());
    if (t.refusal) return *t.refusal;
    if (t.hero->xinji.xilian_xinji_id() <= 0)
        return Reply::refuse(err_code::ERR_XINJI_XILIAN_XINJI_NOT_EXISTS, "no candidate");
    // A candidate rolled for slot 2 cannot go into slot 3, although both may be open.
    if (t.hero->xinji.xilian_xinji_pos() != request->xinji_pos())
        return Reply::refuse(err_code::ERR_XINJI_ERR_POS, "the candidate belongs to slot " +
                                                             std::to_string(t.hero->xinji.xilian_xinji_pos()));
    // The candidate keeps the level whose experience the slot holds (the client shows it so).
    const SchemeLevel* now = levelOf(t.slot->xinji_id(), t.slot->xinji_lvl());
    std::int32_t level = 1;
    // Takes the candidate's highest level whose experience the old one covers: a slot at level 2
    // holds 100, which reaches level 2 of the candidate but not level 3 at 300. Without a row for
    // the old scheme the level stays 1.
    for (const SchemeLevel& l : schemeLevels())
        if (l.id == t.hero->xinji.xilian_xinji_id() && now && l.exp <= now->exp) level = std::max(level, l.level);
    t.slot->set_xinji_id(t.hero->xinji.xilian_xinji_id());
    t.slot->set_xinji_lvl(level);
    // Cleared after the id was copied into the slot and before the hero notice is built, so the
    // client sees no pending candidate and a second replace is refused.
    t.hero->xinji.set_xilian_xinji_pos(0);
    t.hero->xinji.set_xilian_xinji_id(0);
    mx::PBMsgXinjiXilianReplaceRes reply;
    *reply.mutable_xinji() = *t.slot;
    return Reply{{heroNotice(*t.hero), TestServer::frame(mx::ID_S2C_XINJI_XILIAN_REPLACE_RES, reply)}};
}

}  // namespace testserver
