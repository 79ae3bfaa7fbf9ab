/*
 * Answers the client's pet and fashion requests and signs photo uploads over HTTP. The constructor
 * binds message ids to the handlers; a handler parses its frame, checks the request against the
 * session's PlayerState, changes that state in place and returns the reply frames, or a refusal
 * carrying an error code. Handlers that charge finish their checks on the target and the balance
 * before the state changes, so a refused request leaves pets and fashions as they were. Login
 * frames are watched as well: they fill a ticket map that the photo route later uses to find the
 * account. Feed and reroll counters and the clock shift sit behind one mutex, the tickets behind
 * another.
 */
#include "testing/server/world/wardrobe_world.h"

#include <algorithm>
#include <set>

#include <httplib.h>

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "testing/http/loopback_server.h"
#include "protocol/module_fashion.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_pet.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/world/hero_stats.h"

namespace testserver {

namespace mp = module_pet;
namespace mf = module_fashion;
namespace mh = module_hero;
namespace props = module_props;

namespace {

constexpr std::int32_t kPetId = 1;  // the cat of the pet table
constexpr std::int32_t kDaySeconds = 86400;

// The result points into player.pets, so writes through it change the player's own record. It is
// good only until that list is changed. Null means no pet has this pack position, and callers turn
// that into a refusal.
mp::PBPet* petAt(PlayerState& player, std::int32_t packPos) {
    for (mp::PBPet& pet : player.pets)
        if (pet.hero().pack_pos() == packPos) return &pet;
    return nullptr;
}

// Builds a pet with fixed fight values; the level affects only the level field and the experience
// needed for the next one, 100 at level 1 and 150 at level 2.
mp::PBPet makePet(std::int32_t packPos, std::int32_t level) {
    mp::PBPet pet;
    mh::PBHero* hero = pet.mutable_hero();
    hero->set_pack_pos(packPos);
    hero->mutable_base_info()->set_hero_id(kPetId);
    hero->mutable_base_info()->set_hero_level(level);
    hero->mutable_base_info()->set_hero_exp(0);
    mh::PBHeroFightInfo* fight = hero->mutable_fight_info();
    fight->set_hp(800);
    fight->set_atk(90);
    fight->set_wuli_def(40);
    fight->set_fashu_def(40);
    fight->set_power(200);
    // Rerollable rates, in hundredths of a percent.
    for (const auto& [type, value] : kSamplePetRerolls) {
        // The order in which attributes are added here matters later: onReroll takes lock indexes
        // as positions in this list.
        mh::PBClientPetXiLianAttr* attr = hero->mutable_pet_xi_lian()->mutable_attr_list()->add_attr();
        attr->set_attr_type(type);
        attr->set_attr_value(value);
    }
    pet.set_upgrade_exp(petUpgradeExp(level));
    return pet;
}

// The pet information notice with the pet as it stands now.
std::string petNotice(const PlayerState& player, const mp::PBPet& pet) {
    // Carries one pet, not the whole list, together with the chosen position, which is sent even
    // when it did not change.
    mp::PBMsgPetInfoNotify notice;
    notice.mutable_role_pet()->set_choose_pet_pos(player.choosePetPos);
    *notice.mutable_role_pet()->add_pet_list() = pet;
    // The feeding cost travels with the pets, as in the role base.
    props::PBPropsInfo* feed = notice.mutable_role_pet()->mutable_consume()->add_props_list();
    feed->set_props_type(props::DROP_TYPE_NUMERICAL);
    feed->set_props_id(props::NUMERICAL_XINJI_EXP);
    feed->set_props_num(kPetFeedCost);
    return TestServer::frame(mp::ID_S2C_PET_INFO_NOTIFY, notice);
}

// The form the pet evolves into, as the hero table gives it; 0 for a last form.
std::int32_t nextFormOf(const mp::PBPet& pet) {
    // A pet whose hero id has no table row also gives 0, so it is treated as being in its last
    // form and cannot evolve.
    const std::optional<HeroTableRow> row = heroTableRow(pet.hero().base_info().hero_id());
    return row ? row->nextHeroId : 0;
}

bool hasTeamPos(const PlayerState& player, std::int32_t teamPos) {
    for (const TeamSeat& seat : player.team)
        if (seat.teamPos == teamPos) return true;
    return false;
}

// The default dress has no entry in the sample's list, so onChangeFashion deals with it before
// looking here. The pointer leads into player.fashions, and onRenew edits the entry through it.
mf::PBFashionInfo* fashionOf(PlayerState& player, std::int32_t id) {
    for (mf::PBFashionInfo& f : player.fashions)
        if (f.fashion_id() == id) return &f;
    return nullptr;
}

// Every sample heroine's hero record says gender 2: the female default dress.
std::int32_t defaultFashionOf(const PlayerState&) { return kFemaleDefaultFashion; }

}  // namespace

// Experience needed to leave the given level: 100 at level 1, 150 at level 2, 200 at level 3.
// Whoever changes a pet's level must also store this value as its upgrade_exp, as makePet and
// onFeed do.
std::int32_t petUpgradeExp(std::int32_t level) { return 100 + 50 * (level - 1); }

// One table serves both the renewal screen and the renewal itself, so the price shown is the price
// charged. The client names an offer by its index field, not by its place in the list. The static
// vector lives on, which lets onRenew keep a pointer into it.
const std::vector<FashionOffer>& fashionOffers() {
    static const std::vector<FashionOffer> offers = {{11, 7, 100}, {12, 30, 300}, {13, 90, 800}};
    return offers;
}

// Pets, team pets and fashions are replaced whole, while the souls are added to whatever the
// player already carries.
void addWardrobeSample(PlayerState& player, std::int64_t nowSeconds) {
    player.pets = {makePet(101, 1), makePet(102, 2)};
    player.values[props::NUMERICAL_XINJI_EXP] = 200;
    // The two pets start in different roles: 101 is the chosen pet and 102 stands at team position
    // 1. A pet holds one such place at a time, a rule onChoose keeps when it moves them.
    player.choosePetPos = 101;
    player.teamPets = {{1, 102}};
    // A pet not owned yet: its souls show on the pet fragment page.
    player.addItem(kSamplePetSoul, 5, props::DROP_TYPE_HERO_SOUL);
    // The white cat's souls, enough for one evolution of a cat.
    player.addItem(kPetEvoItem, kPetEvoItemCount, props::DROP_TYPE_HERO_SOUL);
    mf::PBFashionInfo gown;
    gown.set_fashion_id(kSampleSpringGown);
    gown.set_valid_time(7);
    // The dress counts as a seven-day one but has a single day left, so it can be renewed at once,
    // and moving the clock on by a day makes it expire.
    gown.set_deadline(static_cast<std::int32_t>(nowSeconds + kDaySeconds));
    player.fashions = {gown};
    player.fashionId = kSampleSpringGown;
}

WardrobeWorld::WardrobeWorld(GameWorld& world)
    : m_world(world) {
    // Turns a member function into a handler. The lambda keeps a bare this, so this object has to
    // live as long as the world may call its handlers.
    auto bind = [this](Reply (WardrobeWorld::*member)(Session&, const ClientFrame&)) {
        return [this, member](Session& s, const ClientFrame& f) { return (this->*member)(s, f); };
    };
    world.handle(mp::ID_C2S_PET_EAT_REQ, bind(&WardrobeWorld::onFeed));
    world.handle(mp::ID_C2S_ENTER_PET_XI_LIAN_REQ, bind(&WardrobeWorld::onEnterReroll));
    world.handle(mp::ID_C2S_PET_XI_LIAN_REQ, bind(&WardrobeWorld::onReroll));
    world.handle(mp::ID_C2S_CHOOSE_PET_REQ, bind(&WardrobeWorld::onChoose));
    world.handle(mp::ID_C2S_PET_EVO_INFO_REQ, bind(&WardrobeWorld::onEvoInfo));
    world.handle(mp::ID_C2S_PET_EVO_REQ, bind(&WardrobeWorld::onEvolve));
    world.handle(mf::ID_C2S_ENTER_FASHION_REQ, bind(&WardrobeWorld::onEnterFashion));
    world.handle(mf::ID_C2S_CHANGE_FASHION_REQ, bind(&WardrobeWorld::onChangeFashion));
    world.handle(mf::ID_C2S_RENEW_FASHION_INFO_REQ, bind(&WardrobeWorld::onRenewInfo));
    world.handle(mf::ID_C2S_RENEW_FASHION_REQ, bind(&WardrobeWorld::onRenew));
    world.handle(mf::ID_C2S_SYN_HERO_FASHION_REQ, bind(&WardrobeWorld::onSync));
    // The frame hook belongs to the server, so it holds a weak reference to the world and does
    // nothing once the world is gone. The world must already be owned by a shared_ptr when this
    // constructor runs; otherwise the weak reference is empty from the start and no ticket is
    // recorded.
    world.server().onFrame([this, alive = world.weak_from_this()](const ClientFrame& frame) {
        if (frame.id != module_core::ID_LOGIN_INFO_REQ || alive.expired()) return;
        const auto login = frame.as<module_core::PBMsgLoginInfoReq>();
        // Logins without a token leave no entry, which matches signFor refusing an empty ticket.
        if (!login || login->token().empty()) return;
        std::lock_guard lock(m_ticketsMutex);
        // An account's earlier login tickets go, as its earlier sessions do: the map holds one
        // ticket an account, however often a client logs in again.
        std::erase_if(m_ticketAccounts, [&login](const auto& entry) { return entry.second == login->username(); });
        m_ticketAccounts[login->token()] = login->username();
    });
    world.server().http().server().Post(
        kPhotoSignPath,
        [this](const httplib::Request& req, httplib::Response& res) {
            const std::string fileId = req.get_param_value("fileId");
            const std::string sign = signFor(fileId, req.get_param_value("ticket"));
            if (sign.empty()) {
                res.status = 403;
                res.set_content(R"({"code":-1})", "application/json");
                return;
            }
            // The signature is pasted into the JSON without escaping. That works because signFor
            // builds it from a fixed word, colons and numbers; a richer format would need escaping
            // here.
            res.set_content(R"({"code":0,"sign":")" + sign + R"("})", "application/json");
        });
}

// Signs a file id only when it is exactly the one belonging to the role behind the ticket. For
// erating id 1 and role 7 that is "fileId_1_7"; its 10 characters give 79190 % 10007 = 9141, so
// the result is "signed:7:9141". Every failed check returns an empty string, which the route
// answers with status 403.
std::string WardrobeWorld::signFor(const std::string& fileId, const std::string& ticket) const {
    if (ticket.empty() || fileId.rfind("fileId_", 0) != 0) return {};
    // The account that logged in with this ticket, as the login requests said.
    std::string account;
    {
        // The lock covers just the map lookup and is released before the world is asked for the
        // account, so the two are not held up by each other.
        std::lock_guard lock(m_ticketsMutex);
        if (auto it = m_ticketAccounts.find(ticket); it != m_ticketAccounts.end()) account = it->second;
    }
    if (account.empty()) return {};
    const std::optional<PlayerState> player = m_world.account(account);
    if (!player) return {};
    // After the login the client's server id is the erating id its role base carries.
    const std::string serverId = std::to_string(player->roleBase(0).erating_id());
    const std::string own = "fileId_" + serverId + "_" + std::to_string(player->roleId);
    if (fileId != own) return {};
    return "signed:" + std::to_string(player->roleId) + ":" + std::to_string(fileId.size() * 7919 % 10007);
}

// Stores a distance from the world's clock rather than a fixed time, so time keeps running
// afterwards. With the world at 1000, setting 5000 stores 4000, and when the world reads 1010 this
// clock reads 5010. A second call replaces the shift instead of adding to it.
void WardrobeWorld::setNowSeconds(std::int64_t seconds) {
    std::lock_guard lock(m_mutex);
    m_clockShift = seconds - m_world.nowSeconds();
}

std::int64_t WardrobeWorld::nowSeconds() const {
    // Takes m_mutex, so it must not be called from a block that already holds it; the handlers
    // below lock only around their counters.
    std::lock_guard lock(m_mutex);
    return m_world.nowSeconds() + m_clockShift;
}

// ---- pets ----

Reply WardrobeWorld::onFeed(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mp::PBMsgPetEatReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a feed body");
    PlayerState& player = session.player;
    mp::PBPet* pet = petAt(player, req->pet_pos());
    if (pet == nullptr) {
        return Reply::refuse(err_code::ERR_PET_NOT_FOUND_BY_POS,
                             "no pet at " + std::to_string(req->pet_pos()));
    }
    mh::PBHeroBaseInfo* base = pet->mutable_hero()->mutable_base_info();
    // Tested before the payment, so a pet at its last level costs the player nothing.
    if (base->hero_level() >= kPetMaxLevel) return Reply::refuse(err_code::ERR_PET_LVL_MAX, "the pet is at its last level");
    // spend returns zero on success and otherwise the error code, which is passed on as the
    // refusal.
    if (std::int32_t code = player.spend(props::NUMERICAL_XINJI_EXP, kPetFeedCost)) {
        return Reply::refuse(code, "the feeding resource for a feed");
    }
    std::int32_t feeds = 0;
    {
        std::lock_guard lock(m_mutex);
        // Counts paid feeds per account, across all its pets; refused feeds returned earlier and
        // do not count.
        feeds = ++m_feeds[player.account];
    }
    // Critical feeds are predictable: the account's third, sixth, ninth and so on give double
    // experience.
    const bool critical = feeds % 3 == 0;
    std::int64_t exp = base->hero_exp() + (critical ? 2 * kPetFeedExp : kPetFeedExp);
    std::int32_t level = base->hero_level();
    // One feed may cross several levels. A total of 270 at level 1 pays 100 to reach level 2, then
    // 150 to reach level 3, leaving 20, provided the last level is not met first. At the last
    // level the loop stops and the remainder stays as it is.
    while (level < kPetMaxLevel && exp >= petUpgradeExp(level)) {
        exp -= petUpgradeExp(level);
        ++level;
    }
    // Must be worked out before the new level is written into base, or the two would always be
    // equal.
    const bool levelledUp = level != base->hero_level();
    base->set_hero_exp(exp);
    base->set_hero_level(level);
    pet->set_upgrade_exp(petUpgradeExp(level));
    // The reply's exp is the pet's new experience total within its level, not the gain.
    mp::PBMsgPetEatRes res;
    res.set_pos(req->pet_pos());
    res.set_exp(static_cast<std::int32_t>(exp));
    res.set_client_show(critical ? 1 : 0);
    res.set_pet_level(level);
    std::vector<std::string> frames{GameWorld::numericalNotice(player, {props::NUMERICAL_XINJI_EXP}),
                                    TestServer::frame(mp::ID_S2C_PET_EAT_RES, res)};
    // A new level has a new experience total, which only the pet record carries. The record goes
    // after the reply: the client works the gain out from the record it held before the feed.
    if (levelledUp) frames.push_back(petNotice(player, *pet));
    return Reply{frames};
}

// Sends prices only and needs no pet. A lock price is the total for that many locks, not a sum to
// add up: onReroll charges the single entry that matches the number of locks.
Reply WardrobeWorld::onEnterReroll(Session&, const ClientFrame&) {
    mp::PBMsgEnterPetXiLianRes res;
    res.set_xi_lian_consume_silver(kPetRerollSilver);
    res.set_xi_lian_consume_gold(kPetRerollGold);
    res.set_lock1_gold(kPetLockGold[0]);
    res.set_lock2_gold(kPetLockGold[1]);
    res.set_lock3_gold(kPetLockGold[2]);
    return Reply{{TestServer::frame(mp::ID_S2C_ENTER_PET_XI_LIAN_RES, res)}};
}

// Gives the unlocked attributes new values; their types stay. All checks, including both balances,
// come before the first payment.
Reply WardrobeWorld::onReroll(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mp::PBMsgPetXiLianReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a reroll body");
    PlayerState& player = session.player;
    mp::PBPet* pet = petAt(player, req->pet_pos());
    if (pet == nullptr) return Reply::refuse(err_code::ERR_PET_XI_LIAN_NOT_PET, "no pet to reroll");
    // Type 1 pays with silver, type 2 with gold; locks cost gold on top of either.
    if (req->xi_lian_type() != 1 && req->xi_lian_type() != 2) {
        return Reply::refuse(err_code::ERR_PET_INVALID_XI_LIAN_TYPE,
                             "reroll type " + std::to_string(req->xi_lian_type()));
    }
    auto* attrs = pet->mutable_hero()->mutable_pet_xi_lian()->mutable_attr_list()->mutable_attr();
    std::set<std::int32_t> locked;
    for (std::int32_t index : req->locked_attr_index()) {
        // A repeated index is refused too, since insert reports that it was already in the set.
        // Without this, a duplicate would pass unnoticed and the price would follow the smaller
        // count.
        if (index < 0 || index >= attrs->size() || !locked.insert(index).second) {
            return Reply::refuse(err_code::ERR_PET_INVALID_LOCK_ATTR_INDEX,
                                 "lock index " + std::to_string(index));
        }
    }
    // At least one attribute must stay free to change: with four attributes three locks pass, with
    // three they do not. A pet without attributes is refused here as well, because 0 >= 0.
    if (locked.size() > 3 || static_cast<int>(locked.size()) >= attrs->size()) {
        return Reply::refuse(err_code::ERR_PET_CAN_NOT_LOCK_ALL_ATTR, "too many locks");
    }
    // The check above keeps the size at three or less, so the index stays within 0 to 2.
    std::int64_t gold = locked.empty() ? 0 : kPetLockGold[locked.size() - 1];
    std::vector<std::int32_t> types;
    if (req->xi_lian_type() == 1) {
        if (player.value(props::NUMERICAL_SILVER) < kPetRerollSilver)
            return Reply::refuse(err_code::ERR_SILVER_NOT_ENOUGH, "silver for a reroll");
        types.push_back(props::NUMERICAL_SILVER);
    } else {
        gold += kPetRerollGold;
    }
    if (player.value(props::NUMERICAL_GOLD) < gold)
        return Reply::refuse(err_code::ERR_GOLD_NOT_ENOUGH, "gold for a reroll");
    // The results of both spend calls are not looked at, because the balances were compared just
    // above.
    if (req->xi_lian_type() == 1) player.spend(props::NUMERICAL_SILVER, kPetRerollSilver);
    if (gold > 0) {
        player.spend(props::NUMERICAL_GOLD, gold);
        types.push_back(props::NUMERICAL_GOLD);
    }
    std::int32_t round = 0;
    {
        std::lock_guard lock(m_mutex);
        // The round number feeds the formula below, so that repeated rerolls take different steps
        // while a test can still predict them.
        round = ++m_rerolls[player.account];
    }
    for (int i = 0; i < attrs->size(); ++i) {
        if (locked.count(i)) continue;
        mh::PBClientPetXiLianAttr& attr = (*attrs)[i];
        // Yields a value from 100 to 999 for a non-negative start. An attribute of 250 at index 0
        // in round 1 gives 1750 + 13 = 1763, then 863 after the remainder, then 963.
        attr.set_attr_value((attr.attr_value() * 7 + 13 * round + i) % 900 + 100);
    }
    // The reply itself is empty; the new values reach the client in the pet notice sent ahead of
    // it.
    return Reply{{GameWorld::numericalNotice(player, types), petNotice(player, *pet),
                  TestServer::frame(mp::ID_S2C_PET_XI_LIAN_RES, mp::PBMsgPetXiLianRes{})}};
}

// Puts a pet in a place: team position 0 makes it the player's chosen pet, 1 to 5 give it to that
// team seat. Whatever place it held before is cleared, and the reply lists the positions that
// changed. In the sample, choosing pet 102 for position 0 reports position 1 as -1 and then
// position 0 as 102.
Reply WardrobeWorld::onChoose(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mp::PBMsgPetChooseReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a choose body");
    PlayerState& player = session.player;
    const std::int32_t teamPos = req->team_pos();
    if (teamPos < 0 || teamPos > 5) {
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "team position " + std::to_string(teamPos));
    }
    if (petAt(player, req->choose_pet_pos()) == nullptr) {
        return Reply::refuse(err_code::ERR_PET_NOT_FOUND_BY_POS,
                             "no pet at " + std::to_string(req->choose_pet_pos()));
    }
    // Position 0 is not a seat, so it needs nobody on the team; the others must be occupied.
    if (teamPos > 0 && !hasTeamPos(player, teamPos)) {
        return Reply::refuse(err_code::ERR_PET_NOT_ON_TEAM, "nobody at team position " + std::to_string(teamPos));
    }
    mp::PBMsgPetChooseRes res;
    // A pet moves: the position it left carries none.
    for (auto it = player.teamPets.begin(); it != player.teamPets.end();) {
        // An entry already at the requested position is kept, so asking for the same place again
        // reports no departure.
        if (it->second == req->choose_pet_pos() && it->first != teamPos) {
            mp::PBTeamPetChangeInfo* left = res.add_change_info();
            left->set_team_pos(it->first);
            left->set_pet_pack_pos(-1);
            // erase returns the next entry; stepping on from the erased iterator would be invalid.
            it = player.teamPets.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<std::string> frames;
    if (teamPos == 0) {
        player.choosePetPos = req->choose_pet_pos();
        // Holds just the chosen position and no pet list, as no pet record changed.
        mp::PBMsgPetInfoNotify notice;
        notice.mutable_role_pet()->set_choose_pet_pos(player.choosePetPos);
        frames.push_back(TestServer::frame(mp::ID_S2C_PET_INFO_NOTIFY, notice));
    } else {
        if (player.choosePetPos == req->choose_pet_pos()) {
            // The chosen pet has joined the team, so the chosen place becomes empty, written as
            // -1.
            player.choosePetPos = -1;
            mp::PBMsgPetInfoNotify notice;
            notice.mutable_role_pet()->set_choose_pet_pos(-1);
            frames.push_back(TestServer::frame(mp::ID_S2C_PET_INFO_NOTIFY, notice));
        }
        // A pet that stood here before is displaced without an entry of its own; the client learns
        // of it from this position now naming another pet.
        player.teamPets[teamPos] = req->choose_pet_pos();
    }
    mp::PBTeamPetChangeInfo* entry = res.add_change_info();
    entry->set_team_pos(teamPos);
    entry->set_pet_pack_pos(req->choose_pet_pos());
    frames.push_back(TestServer::frame(mp::ID_S2C_CHOOSE_PET_RES, res));
    return Reply{frames};
}

Reply WardrobeWorld::onEvoInfo(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mp::PBMsgPetEvoInfoReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an evolution information body");
    PlayerState& player = session.player;
    mp::PBPet* pet = petAt(player, req->pet_pos());
    if (pet == nullptr) return Reply::refuse(err_code::ERR_PET_NOT_FOUND_BY_POS, "no pet to evolve");
    // True for a last form, and then the costs, material and gain are left out of the answer.
    const bool evolved = nextFormOf(*pet) == 0;
    mp::PBMsgPetEvoInfoRes res;
    res.set_pet_pos(req->pet_pos());
    res.set_is_max_evo(evolved);
    if (!evolved) {
        res.set_need_level(kPetEvoLevel);
        res.set_silver(kPetEvoSilver);
        mh::PBHeroEvoStuff* stuff = res.add_stuff_list();
        // The material is the pet's own souls, which the client counts in its soul package.
        stuff->mutable_props_info()->set_props_type(props::DROP_TYPE_HERO_SOUL);
        stuff->mutable_props_info()->set_props_id(kPetEvoItem);
        stuff->mutable_props_info()->set_props_info_id(kPetEvoItem);
        // This is what the player holds now; the amount required goes into need_num.
        stuff->mutable_props_info()->set_props_num(player.itemCount(kPetEvoItem));
        stuff->set_need_num(kPetEvoItemCount);
        mh::PBHeroFightInfo* gain = res.mutable_fight_info();
        // These gains are the ones onEvolve applies and reports, so the numbers in both methods
        // have to change together.
        gain->set_atk(50);
        gain->set_hp(300);
    }
    return Reply{{TestServer::frame(mp::ID_S2C_PET_EVO_INFO_RES, res)}};
}

// Checks form, level, silver and material in that order, then pays and changes the pet. The pet
// keeps its place, level, experience and rerolled attributes.
Reply WardrobeWorld::onEvolve(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mp::PBMsgPetEvoReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an evolution body");
    PlayerState& player = session.player;
    mp::PBPet* pet = petAt(player, req->pet_pos());
    if (pet == nullptr) return Reply::refuse(err_code::ERR_PET_NOT_FOUND_BY_POS, "no pet to evolve");
    const std::int32_t nextForm = nextFormOf(*pet);
    if (nextForm == 0) return Reply::refuse(err_code::ERR_PET_CANNOT_EVOLVE, "the pet is in its last form");
    if (pet->hero().base_info().hero_level() < kPetEvoLevel)
        return Reply::refuse(err_code::ERR_PET_LEVEL_NOT_ENOUGH, "level for the evolution");
    if (player.value(props::NUMERICAL_SILVER) < kPetEvoSilver)
        return Reply::refuse(err_code::ERR_SILVER_NOT_ENOUGH, "silver for the evolution");
    if (player.itemCount(kPetEvoItem) < kPetEvoItemCount)
        return Reply::refuse(err_code::ERR_PROPS_NOT_ENOUGH, "material for the evolution");
    player.spend(props::NUMERICAL_SILVER, kPetEvoSilver);
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed, removedSouls;
    std::int32_t left = kPetEvoItemCount;
    // The material may be spread over several grids, so it is taken grid by grid. If 10 were
    // needed from grids of 6 and 7, the later one would give 7 and the earlier one 3. The count
    // check above is what lets the loop use grid without a null test.
    while (left > 0) {
        const BagItem* grid = nullptr;
        for (const BagItem& item : player.bag)
            if (item.itemId == kPetEvoItem && item.count > 0) grid = &item;
        // Position and type are copied first because grid points into the bag, and taking the
        // items may remove the entry it points to.
        const std::int32_t pos = grid->pos;
        const bool soul = grid->type == props::DROP_TYPE_HERO_SOUL;
        const std::int32_t take = std::min(left, grid->count);
        player.takeItem(pos, take);
        left -= take;
        // An emptied soul grid leaves the soul package, which the client counts apart from the bag.
        if (const BagItem* now = player.itemAt(pos)) changed.push_back(*now);
        else (soul ? removedSouls : removed).push_back(pos);
    }
    // The pet becomes its next form.
    pet->mutable_hero()->mutable_base_info()->set_hero_id(nextForm);
    mh::PBHeroFightInfo* fight = pet->mutable_hero()->mutable_fight_info();
    fight->set_atk(fight->atk() + 50);
    fight->set_hp(fight->hp() + 300);
    mp::PBMsgPetEvoRes res;
    res.mutable_change_value()->set_atk(50);
    res.mutable_change_value()->set_hp(300);
    return Reply{{GameWorld::numericalNotice(player, {props::NUMERICAL_SILVER}),
                  GameWorld::bagNotice(changed, removed, removedSouls), petNotice(player, *pet),
                  TestServer::frame(mp::ID_S2C_PET_EVO_RES, res)}};
}

// ---- fashion ----

Reply WardrobeWorld::onEnterFashion(Session& session, const ClientFrame&) {
    // Lists the owned entries as they stand, expired ones included, since the clock is not
    // consulted here.
    mf::PBMsgEnterFashionRes res;
    for (const mf::PBFashionInfo& f : session.player.fashions)
        *res.mutable_fashion_list()->add_fashion_info() = f;
    return Reply{{TestServer::frame(mf::ID_S2C_ENTER_FASHION_RES, res)}};
}

Reply WardrobeWorld::onChangeFashion(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mf::PBMsgChangeFashionReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a fashion change body");
    PlayerState& player = session.player;
    const std::int32_t id = req->fashion_id();
    // A stored 0 means the default dress. Turning it into the real id lets the comparisons below
    // treat both spellings alike.
    const std::int32_t worn = player.fashionId == 0 ? defaultFashionOf(player) : player.fashionId;
    mf::PBMsgChangeFashionRes res;
    // The client may ask for the default by 0 or by its id; both are stored as 0.
    if (id == 0 || id == defaultFashionOf(player)) {
        if (worn == defaultFashionOf(player)) return Reply::refuse(err_code::ERR_FASHION_SAME, "the default is worn");
        player.fashionId = 0;
        res.mutable_fashion()->set_fashion_id(0);  // the client maps 0 to the lead's default
        return Reply{{TestServer::frame(mf::ID_S2C_CHANGE_FASHION_RES, res)}};
    }
    mf::PBFashionInfo* entry = fashionOf(player, id);
    if (entry == nullptr) return Reply::refuse(err_code::ERR_ROLE_HAS_NO_FASHION, "fashion " + std::to_string(id));
    if (id == worn) return Reply::refuse(err_code::ERR_FASHION_SAME, "fashion already worn");
    // A zero valid_time or a zero deadline means no time limit. Otherwise the dress is over from
    // the very second of its deadline. onSync uses the same test, and the two must agree.
    if (entry->valid_time() != 0 && entry->deadline() != 0 && entry->deadline() <= nowSeconds()) {
        return Reply::refuse(err_code::ERR_FASHION_ID_INVALID, "the fashion's time is over");
    }
    player.fashionId = id;
    *res.mutable_fashion() = *entry;
    return Reply{{TestServer::frame(mf::ID_S2C_CHANGE_FASHION_RES, res)}};
}

Reply WardrobeWorld::onRenewInfo(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mf::PBMsgRenewFashionInfoReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a renewal information body");
    const mf::PBFashionInfo* entry = fashionOf(session.player, req->fashion_id());
    // A zero valid_time marks a dress without a time limit, which has nothing to renew. An expired
    // one still passes, so it can be brought back.
    if (entry == nullptr || entry->valid_time() == 0) {
        return Reply::refuse(err_code::ERR_FASHION_RENEW_CFG_NOT_EXIST,
                             "no renewal for fashion " + std::to_string(req->fashion_id()));
    }
    mf::PBMsgRenewFashionInfoRes res;
    res.set_fashion_id(req->fashion_id());
    for (const FashionOffer& offer : fashionOffers()) {
        mf::PBFashionRenewInfo* info = res.add_renew_info();
        info->set_index(offer.index);
        info->set_days(offer.days);
        props::PBPropsInfo* cost = info->mutable_consume()->add_props_list();
        cost->set_props_type(props::DROP_TYPE_NUMERICAL);
        cost->set_props_id(props::NUMERICAL_GOLD);
        cost->set_props_info_id(props::NUMERICAL_GOLD);  // the currency the price shows
        cost->set_props_num(offer.gold);
    }
    return Reply{{TestServer::frame(mf::ID_S2C_RENEW_FASHION_INFO_RES, res)}};
}

Reply WardrobeWorld::onRenew(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mf::PBMsgRenewFashionReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a renewal body");
    PlayerState& player = session.player;
    mf::PBFashionInfo* entry = fashionOf(player, req->fashion_id());
    if (entry == nullptr || entry->valid_time() == 0) {
        return Reply::refuse(err_code::ERR_FASHION_RENEW_CFG_NOT_EXIST, "nothing to renew");
    }
    const FashionOffer* offer = nullptr;
    for (const FashionOffer& o : fashionOffers())
        if (o.index == req->index()) offer = &o;
    if (offer == nullptr) {
        return Reply::refuse(err_code::ERR_FASHION_RENEW_INDEX_NOT_EXIST,
                             "renewal offer " + std::to_string(req->index()));
    }
    // The payment is the last thing that can refuse, so the entry is extended only once the gold
    // is spent.
    if (std::int32_t code = player.spend(props::NUMERICAL_GOLD, offer->gold)) {
        return Reply::refuse(code, "gold for the renewal");
    }
    // Time left is kept: a dress with one day to go and a seven-day offer ends eight days from
    // now. One that ran out earlier counts from now, so the days it lay expired are not charged
    // against the offer.
    const std::int64_t from = std::max<std::int64_t>(nowSeconds(), entry->deadline());
    // The days are multiplied in 64 bits and narrowed only for the 32-bit field.
    entry->set_deadline(static_cast<std::int32_t>(from + static_cast<std::int64_t>(offer->days) * kDaySeconds));
    // valid_time gathers all days ever granted, so 7 plus a seven-day offer becomes 14.
    entry->set_valid_time(entry->valid_time() + offer->days);
    // The changed entry goes out as the fashion notice, which the player state takes whatever
    // screen is open; the reply is the renewal screen's.
    mf::PBMsgHeroFashionNotify changed;
    *changed.add_fashion() = *entry;
    mf::PBMsgRenewFashionRes res;
    *res.mutable_fashion() = *entry;
    res.set_days(offer->days);
    return Reply{{GameWorld::numericalNotice(player, {props::NUMERICAL_GOLD}),
                  TestServer::frame(mf::ID_S2C_HERO_FASHION_NOTIFY, changed),
                  TestServer::frame(mf::ID_S2C_RENEW_FASHION_RES, res)}};
}

// Returns the current entries for the ids asked about, and takes off the worn dress if its time is
// over, whether or not it was in the request.
Reply WardrobeWorld::onSync(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mf::PBMsgSynHeroFashionReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a synchronise body");
    PlayerState& player = session.player;
    mf::PBMsgSynHeroFashionRes res;
    for (std::int32_t id : req->fashion_list()) {
        const mf::PBFashionInfo* entry = fashionOf(player, id);
        if (entry == nullptr) {
            // One unknown id refuses the whole request, before the worn dress is touched.
            return Reply::refuse(err_code::ERR_ROLE_HAS_NO_FASHION, "fashion " + std::to_string(id));
        }
        *res.add_fashion_info() = *entry;
    }
    std::vector<std::string> frames;
    // An expired fashion that is worn comes off: the lead's default is worn again.
    if (player.fashionId != 0) {
        const mf::PBFashionInfo* worn = fashionOf(player, player.fashionId);
        if (worn && worn->valid_time() != 0 && worn->deadline() != 0 && worn->deadline() <= nowSeconds()) {
            // Only the wearing ends; the entry stays in the player's list, where onRenew can still
            // find it.
            player.fashionId = 0;
            mf::PBMsgChangeFashionRes change;
            change.mutable_fashion()->set_fashion_id(0);
            // The change goes out ahead of the synchronise reply, in the same form as an answer to
            // a fashion change.
            frames.push_back(TestServer::frame(mf::ID_S2C_CHANGE_FASHION_RES, change));
        }
    }
    frames.push_back(TestServer::frame(mf::ID_S2C_SYN_HERO_FASHION_RES, res));
    return Reply{frames};
}

}  // namespace testserver
