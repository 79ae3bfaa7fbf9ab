/*
 * Lets a player melt heroes into souls, or set one hero back to level 1 for gold in return for
 * experience and silver, and gives a preview of both. A preview and its action compute the gains
 * through the same const function, so for the same heroes and state they agree. That function also
 * makes the checks, and an action changes the heroes in the session's player only after it has
 * returned 0. The action then credits what the list holds and answers with the hero change, the
 * new balances and the result, in that order. A separate helper adds sample heroes to a player.
 */
#include "testing/server/world/smithy_world.h"

#include <algorithm>
#include <set>

#include "protocol/err_code.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/hero_stats.h"
#include "testing/server/world/scheme_world.h"

namespace testserver {

namespace mh = module_hero;
namespace mp = module_props;

namespace {

// Appends one numerical entry, or nothing for an amount of zero or less, so a level 1 hero leaves
// no empty line in a rebirth list. The value type goes into props_id as well because onMelt and
// onRebirth read it back from there when they credit the player.
void addGain(module_drop::PBDropList& list, std::int32_t valueType, std::int64_t amount) {
    if (amount <= 0) return;
    mp::PBPropsInfo* p = list.add_props_list();
    p->set_props_type(mp::DROP_TYPE_NUMERICAL);
    p->set_props_id(valueType);
    p->set_props_info_id(valueType);
    p->set_props_num(static_cast<std::int32_t>(amount));
}

// The pointer leads into player.heroes, so it holds only until that vector grows or shrinks; null
// when no hero has this position.
const OwnedHero* heroAt(const PlayerState& player, std::int32_t pos) {
    for (const OwnedHero& h : player.heroes)
        if (h.packPos == pos) return &h;
    return nullptr;
}

bool inTeam(const PlayerState& player, std::int32_t pos) {
    return std::any_of(player.team.begin(), player.team.end(),
                       [pos](const TeamSeat& seat) { return seat.packPos == pos; });
}

// Copies a protobuf repeated field into a vector of its own.
template <typename Field>
std::vector<std::int32_t> listOf(const Field& field) {
    return std::vector<std::int32_t>(field.begin(), field.end());
}

}  // namespace

// New positions start one above the highest in use, or at 1 for an empty pack: with 5 as the
// highest, the three heroes get 6, 7 and 8.
void addSmithySample(PlayerState& player) {
    std::int32_t pos = 1;
    for (const OwnedHero& h : player.heroes) pos = std::max(pos, h.packPos + 1);
    // The first element spells out std::pair so that the list's type can be deduced; the bare
    // braces after it convert to that type.
    for (auto [heroId, level] : {std::pair{1003, 6}, {1004, 3}, {1002, 1}}) {
        OwnedHero hero;
        hero.packPos = pos++;
        hero.heroId = heroId;
        hero.level = level;
        giveNewHeroSchemes(player, hero);
        player.heroes.push_back(hero);
    }
}

// The handlers capture this, so the object must stay alive and in place for as long as the world
// can call them.
SmithyWorld::SmithyWorld(GameWorld& world, SmithyWorldSettings settings) : m_settings(settings) {
    world.handle(mh::ID_MELT_PROPS_REQ, [this](Session& s, const ClientFrame& f) { return onMelt(s, f); });
    world.handle(mh::ID_MELT_PROPS_INFO_REQ, [this](Session& s, const ClientFrame& f) { return onMeltPreview(s, f); });
    world.handle(mh::ID_HERO_REBIRTH_REQ, [this](Session& s, const ClientFrame& f) { return onRebirth(s, f); });
    world.handle(mh::ID_HERO_REBIRTH_PREV_REQ, [this](Session& s, const ClientFrame& f) { return onRebirthPreview(s, f); });
}

// Returns 0, or the error code of the first position that fails. Gains are written after the loop,
// so a refusal leaves the list as it came, and an empty selection adds nothing to it.
std::int32_t SmithyWorld::meltGains(const PlayerState& player, const std::vector<std::int32_t>& positions,
                                    module_drop::PBDropList& gains) const {
    std::set<std::int32_t> seen;
    std::int64_t soul = 0;
    for (std::int32_t pos : positions) {
        const OwnedHero* hero = heroAt(player, pos);
        // A position named twice is refused like a missing hero; otherwise one hero would pay out
        // twice and be removed once.
        if (!hero || !seen.insert(pos).second) return err_code::ERR_HERO_NOT_IN_PACK;
        if (inTeam(player, pos)) return err_code::ERR_HERO_IN_TEAM;
        // The first level pays nothing extra: a level 6 hero gives soulPerHero plus 5 times
        // soulPerLevel. The cast makes the product 64-bit before it is added.
        soul += m_settings.soulPerHero + static_cast<std::int64_t>(m_settings.soulPerLevel) * (hero->level - 1);
    }
    addGain(gains, mp::NUMERICAL_HERO_SOUL_X, soul);
    return 0;
}

// Both gains count the levels above the first, so a level 4 hero returns 3 times expPerLevel and 3
// times silverPerLevel. A hero in the team is accepted here, unlike in meltGains, since rebirth
// keeps it at its position.
std::int32_t SmithyWorld::rebirthGains(const PlayerState& player, std::int32_t pos,
                                       module_drop::PBDropList& gains) const {
    const OwnedHero* hero = heroAt(player, pos);
    if (!hero) return err_code::ERR_HERO_NOT_IN_PACK;
    if (hero->level < m_settings.rebirthMinLevel) return err_code::ERR_HERO_CANNOT_REBIRTH;
    addGain(gains, mp::NUMERICAL_HERO_EXP, static_cast<std::int64_t>(m_settings.expPerLevel) * (hero->level - 1));
    addGain(gains, mp::NUMERICAL_SILVER, static_cast<std::int64_t>(m_settings.silverPerLevel) * (hero->level - 1));
    return 0;
}

Reply SmithyWorld::onMeltPreview(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgMeltPropsPreviewReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a melt preview body");
    mh::PBMsgMeltPropsPreviewRes res;
    // One entry of another kind empties the whole preview, even when heroes are selected too;
    // onMelt refuses the same selection.
    if (request->soul_frag_size() + request->equip_pos_size() + request->pet_pos_size() +
            request->pet_soul_frag_size() > 0)
        return Reply{{TestServer::frame(mh::ID_MELT_PROPS_INFO_RES, res)}};  // nothing kept here
    if (std::int32_t code = meltGains(session.player, listOf(request->hero_pos()), *res.mutable_drop_list()))
        return Reply::refuse(code, "a hero that cannot be melted");
    return Reply{{TestServer::frame(mh::ID_MELT_PROPS_INFO_RES, res)}};
}

Reply SmithyWorld::onMelt(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgMeltPropsReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a melt body");
    if (request->soul_frag_size() + request->equip_pos_size() + request->pet_pos_size() +
            request->pet_soul_frag_size() > 0)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "this world melts heroes only");
    if (request->hero_pos_size() == 0) return Reply::refuse(err_code::ERR_INVALID_PARAME, "nothing to melt");
    PlayerState& player = session.player;
    module_drop::PBDropList gains;
    const std::vector<std::int32_t> positions = listOf(request->hero_pos());
    // Every position is checked before the first hero is erased, so a refused melt removes none.
    if (std::int32_t code = meltGains(player, positions, gains)) return Reply::refuse(code, "a hero that cannot be melted");
    mh::PBMsgHeroNotify removed;
    for (std::int32_t pos : positions) {
        player.heroes.erase(std::remove_if(player.heroes.begin(), player.heroes.end(),
                                           [pos](const OwnedHero& h) { return h.packPos == pos; }),
                            player.heroes.end());
        mh::PBMsgHeroNotifyInfo* entry = removed.add_notify();
        entry->set_type(module_define::E_NOTIFY_DELETE);
        entry->mutable_hero()->set_pack_pos(pos);
    }
    // Credited before the reply is built, because numericalNotice takes its balances from the
    // player.
    for (const auto& g : gains.props_list()) player.gain(g.props_id(), g.props_num());
    mh::PBMsgMeltPropsRes res;
    *res.mutable_props_list()->mutable_props_info_list() = gains.props_list();
    return Reply{{TestServer::frame(mh::ID_HERO_NOTIFY, removed),
                  GameWorld::numericalNotice(player, {mp::NUMERICAL_HERO_SOUL_X}),
                  TestServer::frame(mh::ID_MELT_PROPS_RES, res)}};
}

Reply SmithyWorld::onRebirthPreview(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgHeroRebirthPrevReq>();
    if (!request || request->hero_pos_size() > 1)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "a rebirth preview takes one hero");
    mh::PBMsgHeroRebirthPrevRes res;
    // The preview of an empty selection (sent after every result) is empty.
    if (request->hero_pos_size() == 0) return Reply{{TestServer::frame(mh::ID_HERO_REBIRTH_PREV_RES, res)}};
    if (std::int32_t code = rebirthGains(session.player, request->hero_pos(0), *res.mutable_drop_list()))
        return Reply::refuse(code, "a hero that cannot be reborn");
    return Reply{{TestServer::frame(mh::ID_HERO_REBIRTH_PREV_RES, res)}};
}

Reply SmithyWorld::onRebirth(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgHeroRebirthReq>();
    if (!request || request->hero_pos_size() != 1)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "a rebirth takes one hero");
    PlayerState& player = session.player;
    const std::int32_t pos = request->hero_pos(0);
    module_drop::PBDropList gains;
    // Runs before the gold is spent, so a hero that cannot be reborn costs nothing. It must also
    // precede the level reset, after which both gains would come to 0.
    if (std::int32_t code = rebirthGains(player, pos, gains)) return Reply::refuse(code, "a hero that cannot be reborn");
    if (std::int32_t code = player.spend(mp::NUMERICAL_GOLD, m_settings.rebirthGold))
        return Reply::refuse(code, "too little gold for a rebirth");
    // Looked up again because rebirthGains sees the player as const and returns no hero. Its
    // success means that a hero holds this position, so the pointer is set before it is used.
    OwnedHero* hero = nullptr;
    for (OwnedHero& h : player.heroes)
        if (h.packPos == pos) hero = &h;
    hero->level = 1;
    hero->exp = 0;
    for (const auto& g : gains.props_list()) player.gain(g.props_id(), g.props_num());
    mh::PBMsgHeroNotify changed;
    mh::PBMsgHeroNotifyInfo* entry = changed.add_notify();
    // The hero is modified, not deleted as in a melt, and its record is taken after the reset so
    // that it carries level 1.
    entry->set_type(module_define::E_NOTIFY_MODIFY);
    *entry->mutable_hero() = heroRecord(*hero);
    mh::PBMsgHeroRebirthRes res;
    *res.mutable_props_list()->mutable_props_info_list() = gains.props_list();
    return Reply{{TestServer::frame(mh::ID_HERO_NOTIFY, changed),
                  GameWorld::numericalNotice(player, {mp::NUMERICAL_GOLD, mp::NUMERICAL_SILVER, mp::NUMERICAL_HERO_EXP}),
                  TestServer::frame(mh::ID_HERO_REBIRTH_RES, res)}};
}

}  // namespace testserver
