/*
 * Keeps one player's account in memory, changes its balances and bag, turns it into the protocol
 * messages a client reads, and saves it to and loads it from JSON. Balances sit in a map by
 * numerical type and items in a list of grids, and both are read again when a message is built, so
 * a change shows in the next one. roleBase gathers the whole login answer from the smaller
 * builders numerical, teamList, supportList and fillGrid. toJson and playerFromJson must agree on
 * key names and on what an absent key means. Changing methods report refusal through their return
 * value, while loading throws.
 */
#include "testing/server/world/player_state.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <set>

#include "protocol/err_code.pb.h"
#include "testing/server/world/hero_bonds.h"
#include "testing/server/world/hero_stats.h"
#include "testing/server/world/state_numbers.h"

namespace testserver {

namespace mp = module_props;

// Total experience at which a level begins. Level 10 gives 60 x 10 x 10 = 6000, and level 1 gives
// 0. Levels outside the range are clamped, so 0 or a negative level counts as 1. The sum is done
// in 64 bits.
std::int64_t roleLevelExp(std::int32_t level) {
    // The shipped table's rows run from level 2 to the top level at 60 x level squared.
    const std::int64_t l = std::clamp(level, 1, kTopRoleLevel);
    return l < 2 ? 0 : 60 * l * l;
}

// The total at which the next level begins, not the amount still missing: level 10 gives the 7260
// of level 11. At the top level there is no next one, so the top level's own total is returned.
std::int64_t roleUpgradeExp(std::int32_t level) {
    return roleLevelExp(level >= kTopRoleLevel ? kTopRoleLevel : level + 1);
}

// A type the account has no entry for reads as 0. The lookup uses find so that reading adds no
// entry, because roleBase tells held currencies from unheld ones by whether an entry exists.
std::int64_t PlayerState::value(std::int32_t type) const {
    auto it = values.find(type);
    return it == values.end() ? 0 : it->second;
}

// Maps a balance that fell short to its own error code. A type without a case gets the general
// ERR_NOT_ENOUGH, so a new currency works here before it has a code.
std::int32_t notEnoughCode(std::int32_t type) {
    switch (type) {
        case mp::NUMERICAL_SILVER: return err_code::ERR_SILVER_NOT_ENOUGH;
        case mp::NUMERICAL_GOLD: return err_code::ERR_GOLD_NOT_ENOUGH;
        case mp::NUMERICAL_ENERGY: return err_code::ERR_ROLE_ENERGY_NOT_ENOUGH;
        case mp::NUMERICAL_ENDURANCE: return err_code::ERR_ROLE_ENDURANCE_NOT_ENOUGH;
        case mp::NUMERICAL_HERO_SOUL_X: return err_code::ERR_HERO_SOUL_X_NOT_ENOUGH;
        case mp::NUMERICAL_REIKI: return err_code::ERR_ROLE_REIKI_NOT_ENOUGH;
        case mp::NUMERICAL_ARENA_TOKEN: return err_code::ERR_ROLE_ARENA_TOKEN_NOT_ENOUGH;
        case mp::NUMERICAL_GOLD_VOLUME: return err_code::ERR_ROLE_GOLD_VOLUME_NOT_ENOUGH;
        case mp::NUMERICAL_HONOUR: return err_code::ERR_ROLE_HONOUR_NOT_ENOUGH;
        case mp::NUMERICAL_ACTION_ENERGY: return err_code::ERR_ROLE_ACTION_ENERGY_NOT_ENOUGH;
        case mp::NUMERICAL_GUILD_CONTRIBUTION: return err_code::ERR_ROLE_CONTRIBUTION_NOT_ENOUGH;
        case mp::NUMERICAL_WEIWANG: return err_code::ERR_ROLE_WEIWANG_NOT_ENOUGH;
        case mp::NUMERICAL_BEAD: return err_code::ERR_ROLE_BEAD_NOT_ENOUGH;
        case mp::NUMERICAL_PET_SOUL_X: return err_code::ERR_PET_SOUL_X_NOT_ENOUGH;
        default: return err_code::ERR_NOT_ENOUGH;
    }
}

// Takes the whole amount or nothing, and returns the error code for the reply. The balance cannot
// go below zero through here.
std::int32_t PlayerState::spend(std::int32_t type, std::int64_t amount) {
    // Subtracting a negative amount would add to the balance, so it is refused before the balance
    // is looked at.
    if (amount < 0) return err_code::ERR_INVALID_PARAME;
    if (value(type) < amount) return notEnoughCode(type);
    // The index operator creates a missing entry. That can only happen when 0 is spent, as any
    // larger amount has already failed against a balance of 0.
    values[type] -= amount;
    return err_code::ERR_NO_ERROR;
}

// Adds to a balance, with no upper cap: stamina may pass energyMax here, and staminaTimes allows
// for that. A negative amount takes away but stops at 0, so 5 with -8 leaves 0 and reports no
// shortage. Use spend where a shortage must be refused.
void PlayerState::gain(std::int32_t type, std::int64_t amount) {
    values[type] = std::max<std::int64_t>(0, value(type) + amount);
}

// Looks up by the grid's pos, which is not its index in the bag. The pointer goes into the bag
// vector, so adding or removing an item can invalidate it.
const BagItem* PlayerState::itemAt(std::int32_t pos) const {
    for (const BagItem& item : bag)
        if (item.pos == pos) return &item;
    return nullptr;
}

// Sums every grid with this id whatever its type. The same id may fill several grids, since
// addItem stacks only when both id and type match.
std::int32_t PlayerState::itemCount(std::int32_t itemId) const {
    std::int32_t n = 0;
    for (const BagItem& item : bag)
        if (item.itemId == itemId) n += item.count;
    return n;
}

// An item that already has a grid of the same id and type fits even in a full bag, because addItem
// raises that grid's count and needs no new one.
bool PlayerState::hasRoomFor(std::int32_t itemId, std::int32_t type) const {
    return static_cast<std::int32_t>(bag.size()) < bagLimit ||
           std::any_of(bag.begin(), bag.end(), [&](const BagItem& item) {
               return item.itemId == itemId && item.type == type;
           });
}

// Adds to a matching stack or opens a new grid, and returns a copy of the grid as it now stands.
// An empty result means the bag was full and nothing changed.
std::optional<BagItem> PlayerState::addItem(std::int32_t itemId, std::int32_t count,
                                            std::int32_t type) {
    for (BagItem& item : bag) {
        if (item.itemId == itemId && item.type == type) {
            item.count += count;
            return item;
        }
    }
    if (!hasRoomFor(itemId, type)) return std::nullopt;
    std::set<std::int32_t> used;
    for (const BagItem& item : bag) used.insert(item.pos);
    // The new grid takes the lowest free position, counted from 1. With 1, 2 and 4 in use it gets
    // 3. It still goes to the end of the vector, so the order of the bag is the order of arrival
    // and not of pos.
    std::int32_t pos = 1;
    while (used.count(pos) != 0) ++pos;
    bag.push_back(BagItem{pos, type, itemId, count});
    return bag.back();
}

// Takes from one grid, all or nothing. A missing grid, a count of 0 or less, or too few items
// returns false and changes nothing.
bool PlayerState::takeItem(std::int32_t pos, std::int32_t count) {
    auto it = std::find_if(bag.begin(), bag.end(), [pos](const BagItem& i) { return i.pos == pos; });
    if (it == bag.end() || count <= 0 || it->count < count) return false;
    it->count -= count;
    // An emptied grid is removed, which frees its pos for addItem. The other grids keep their
    // positions, so the numbers a client holds stay valid.
    if (it->count == 0) bag.erase(it);
    return true;
}

// Takes items by id across several grids, the last in the bag first. Grids left with items are
// appended to changed and emptied ones to removed; neither list is cleared first. With 5 at pos 1
// and later 3 at pos 4, taking 6 empties pos 4 and leaves 2 at pos 1.
bool PlayerState::takeItems(std::int32_t itemId, std::int32_t count, std::vector<BagItem>& changed,
                            std::vector<std::int32_t>& removed) {
    // The total is checked before anything is taken, so a refusal leaves the bag whole. It also
    // means the search below finds a grid for as long as count is above 0.
    if (itemCount(itemId) < count) return false;
    while (count > 0) {
        auto grid = std::find_if(bag.rbegin(), bag.rend(), [itemId](const BagItem& item) {
            return item.itemId == itemId && item.count > 0;
        });
        // pos and n are copied out first because takeItem may erase the grid, after which the
        // iterator must not be used.
        const std::int32_t pos = grid->pos;
        const std::int32_t n = std::min(count, grid->count);
        takeItem(pos, n);
        count -= n;
        if (const BagItem* left = itemAt(pos)) {
            changed.push_back(*left);
        } else {
            removed.push_back(pos);
        }
    }
    return true;
}

// Writes one bag grid into its message. The item id goes into both props_id and props_info_id, and
// the parameters and extension are set only when they hold something, so plain items leave those
// fields absent.
void fillGrid(const BagItem& item, mp::PBPropsGrid2& grid) {
    grid.set_pos(item.pos);
    mp::PBPropsInfo* info = grid.mutable_props()->mutable_props_info();
    info->set_props_type(item.type);
    info->set_props_id(item.itemId);
    info->set_props_info_id(item.itemId);
    info->set_props_num(item.count);
    if (item.param1 != 0) info->set_props_param1(item.param1);
    if (item.param2 != 0) info->set_props_param2(item.param2);
    if (item.extend.ByteSizeLong() > 0) *grid.mutable_props()->mutable_props_extend() = item.extend;
    // This must follow the copy of item.extend, which replaces the whole extension and would wipe
    // the silver price set here. The price is worked out from param1.
    if (item.type == mp::DROP_TYPE_EQUIP) {
        grid.mutable_props()->mutable_props_extend()->mutable_equip()->mutable_melt_info()->set_sell_get_silver(
            static_cast<std::int32_t>(equipSellSilver(item.param1)));
    }
}

// Builds a message with just the balances asked for. Fields for other types stay absent, so a
// small update can be merged over what is already there, as roleBase does. Types without a case
// are skipped silently.
module_core::PBRoleNumericalValue PlayerState::numerical(
    const std::vector<std::int32_t>& types) const {
    module_core::PBRoleNumericalValue n;
    for (std::int32_t type : types) {
        const std::int64_t v = value(type);
        switch (type) {
            case mp::NUMERICAL_EXP:
                n.set_exp(v);
                // Experience travels with the total for the next level, which depends on level and
                // not on the balance, so level must be up to date before this is called.
                n.set_upgrade_exp(roleUpgradeExp(level));
                break;
            case mp::NUMERICAL_SILVER: n.set_silver(v); break;
            // Experience and silver pass through as they are, while this and the following
            // balances are narrowed to 32 bits.
            case mp::NUMERICAL_GOLD: n.set_gold(static_cast<std::int32_t>(v)); break;
            case mp::NUMERICAL_VIPEXP: n.set_vip_exp(static_cast<std::int32_t>(v)); break;
            case mp::NUMERICAL_REIKI: n.set_reiki(static_cast<std::int32_t>(v)); break;
            case mp::NUMERICAL_GOLD_VOLUME: n.set_gold_vol(static_cast<std::int32_t>(v)); break;
            case mp::NUMERICAL_HERO_SOUL_X: n.set_hero_soul_x(static_cast<std::int32_t>(v)); break;
            case mp::NUMERICAL_HONOUR: n.set_honour(static_cast<std::int32_t>(v)); break;
            case mp::NUMERICAL_XINJI_EXP: n.set_xinji_exp(static_cast<std::int32_t>(v)); break;
            case mp::NUMERICAL_WEIWANG: n.set_wei_wang(static_cast<std::int32_t>(v)); break;
            case mp::NUMERICAL_BEAD: n.set_bead(static_cast<std::int32_t>(v)); break;
            case mp::NUMERICAL_PET_SOUL_X: n.set_pet_soul_x(static_cast<std::int32_t>(v)); break;
            case mp::NUMERICAL_ATTRACTIVE:
                // Glamour goes with the rank it reached.
                n.set_attractive(static_cast<std::int32_t>(v));
                if (governmentRank > 0) n.set_government_class_id(governmentRank);
                break;
            case mp::NUMERICAL_ENERGY:
                n.mutable_energy()->set_energy(static_cast<std::int32_t>(v));
                n.mutable_energy()->set_energy_max(energyMax);
                // Refresh times need a current time. With clockMs at 0 the message carries stamina
                // and its cap but no times.
                if (clockMs > 0) staminaTimes(n, clockMs);
                break;
            default: break;
        }
    }
    return n;
}

void PlayerState::staminaTimes(module_core::PBRoleNumericalValue& n, std::uint64_t serverTimeMs) const {
    // Below its cap stamina comes back a point at every whole step of the clock.
    if (value(mp::NUMERICAL_ENERGY) >= energyMax) return;
    const auto now = static_cast<std::int64_t>(serverTimeMs);
    // The division drops the part step, so the result is the next multiple of the step. If a step
    // were 300000 ms, a clock of 700000 would give 900000, and so would one of exactly 600000.
    const std::int64_t next = (now / kEnergyPointMs + 1) * kEnergyPointMs;
    n.mutable_energy()->set_refresh_time(next);
    // The first missing point arrives at next, hence the -1. With 96 of 120 points, 24 are missing
    // and the last comes 23 steps after the first.
    n.mutable_energy()->set_refresh_max(next + (energyMax - value(mp::NUMERICAL_ENERGY) - 1) * kEnergyPointMs);
}

// Joins each seat with what is stored under its team position. Equipment and pets are keyed by
// teamPos rather than by hero, so they stay with the seat when another hero takes it.
module_hero::PBHeroTeamList PlayerState::teamList() const {
    module_hero::PBHeroTeamList list;
    for (const TeamSeat& seat : team) {
        module_hero::PBHeroTeam* member = list.add_hero_team();
        member->set_team_pos(seat.teamPos);
        member->set_pack_pos(seat.packPos);
        // A negative square means none was chosen. The field is then left out, because 0 counts as
        // a real square.
        if (seat.squarePos >= 0) member->set_square_pos(seat.squarePos);
        // Every member carries its bonds, the list present even when none is active.
        *member->mutable_join_list() = activeJoinList(*this, seat.teamPos);
        if (auto worn = equipWorn.find(seat.teamPos); worn != equipWorn.end())
            *member->mutable_equip_list() = worn->second;
        if (auto pet = teamPets.find(seat.teamPos); pet != teamPets.end())
            member->mutable_team_pet_info()->set_pet_pack_pos(pet->second);
    }
    return list;
}

// Support seats use the same TeamSeat type, with teamPos holding the support position. Squares,
// equipment and pets are not sent for them.
module_hero::PBHeroSupportTeamList PlayerState::supportList() const {
    module_hero::PBHeroSupportTeamList list;
    for (const TeamSeat& seat : support) {
        module_hero::PBHeroSupportTeam* member = list.add_support_team();
        member->set_team_pos(seat.teamPos);
        member->set_pack_pos(seat.packPos);
    }
    return list;
}

// Builds the full role message for login from the current state. Much of it is set only when there
// is something to tell, so a fresh account sends no field for an unset guild, face, rank or
// fashion.
module_core::PBMsgRoleBaseInfoRes PlayerState::roleBase(std::uint64_t serverTimeMs) const {
    module_core::PBMsgRoleBaseInfoRes role;
    role.set_rolename(roleName);
    role.set_roleid(roleId);
    role.set_server_time(serverTimeMs);
    const auto unread = std::count_if(mail.begin(), mail.end(), [](const Mail& m) { return !m.read; });
    if (unread > 0) role.set_mail_count(static_cast<std::int32_t>(unread));
    // The assignment that follows replaces the whole numerical message. Level, VIP level, guild,
    // fashion, face and rank must therefore be written through n after it, or they would be lost.
    module_core::PBRoleNumericalValue* n = role.mutable_numerical();
    *n = numerical({mp::NUMERICAL_EXP, mp::NUMERICAL_SILVER, mp::NUMERICAL_GOLD,
                    mp::NUMERICAL_ENERGY, mp::NUMERICAL_VIPEXP});
    // Sent only when the account has an entry, even one of 0, which is why this asks count and not
    // value.
    if (values.count(mp::NUMERICAL_XINJI_EXP)) n->set_xinji_exp(static_cast<std::int32_t>(value(mp::NUMERICAL_XINJI_EXP)));
    // The currencies of the currency shops, for an account that holds them.
    for (std::int32_t type : {mp::NUMERICAL_HONOUR, mp::NUMERICAL_WEIWANG, mp::NUMERICAL_BEAD, mp::NUMERICAL_PET_SOUL_X})
        if (values.count(type)) n->MergeFrom(numerical({type}));
    n->set_level(level);
    n->set_vip_lvl(vipLevel);
    // Called with the time of this message, so the refresh times agree with server_time whether or
    // not clockMs was set when numerical ran.
    staminaTimes(*n, serverTimeMs);
    role.set_friend_num(static_cast<std::int32_t>(friends.size()));
    if (createTime > 0) role.set_create_time(static_cast<std::int32_t>(createTime));
    if (clientData.ByteSizeLong() > 0) *role.mutable_client_data() = clientData;
    if (guildId != 0) n->mutable_guild()->set_guild_id(static_cast<std::uint32_t>(guildId));

    module_hero::PBMsgAllHeroInfo* all = role.mutable_all_hero_info();
    all->mutable_hero_list()->set_pack_limit(kHeroPackLimit);
    for (const OwnedHero& h : heroes) *all->mutable_hero_list()->add_hero() = heroRecord(h);
    *all->mutable_hero_team_list() = teamList();
    // An account that never chose a support hero has no support list, as before there were any.
    if (!support.empty()) *all->mutable_support_team_list() = supportList();

    mp::PBRolePropsPack2* pack = role.mutable_props_pack();
    pack->set_player_pack_limit(bagLimit);
    pack->mutable_player_pack_();
    // A heroine's souls are kept with the bag's grids but sent as the hero soul pack.
    for (const BagItem& item : bag) {
        // Only the chosen side of the condition runs, so each item adds one record to one of the
        // two packs and leaves no empty record in the other.
        fillGrid(item, item.type == mp::DROP_TYPE_HERO_SOUL ? *all->mutable_soul_list()->add_soul()
                                                            : *pack->mutable_player_pack_()->add_grid_list());
    }
    // What feeding a pet costs (the feeding resource), which the client reads with the pets.
    mp::PBPropsInfo* feed = role.mutable_pet_list()->mutable_consume()->add_props_list();
    feed->set_props_type(mp::DROP_TYPE_NUMERICAL);
    feed->set_props_id(mp::NUMERICAL_XINJI_EXP);
    feed->set_props_num(kPetFeedCost);
    role.mutable_pet_list()->set_choose_pet_pos(choosePetPos);
    for (const module_pet::PBPet& pet : pets) *role.mutable_pet_list()->add_pet_list() = pet;
    if (!fashions.empty()) {
        for (const module_fashion::PBFashionInfo& f : fashions)
            *role.mutable_fashion()->add_fashion_info() = f;
    }
    if (fashionId != 0) n->set_fashion_id(fashionId);
    if (curFaceId != 0) n->set_cur_face_id(static_cast<std::uint32_t>(curFaceId));
    if (faceVersion != 0) role.set_face_version(faceVersion);
    for (const auto& [id, poem] : poems) *role.mutable_guqin_info()->add_poems() = poem;
    if (governmentRank > 0) {
        role.mutable_government_salary()->mutable_government_class()->set_lvl(governmentRank);
        role.mutable_government_salary()->set_is_get(salaryTaken ? 1 : 0);
        // The rank is sent twice, in the salary record and among the numerical values, and the two
        // must stay equal.
        n->set_government_class_id(governmentRank);
    }
    for (std::int32_t advert : adverts) role.mutable_advert_id()->add_advert_id(advert);
    role.set_erating_id(7);
    role.set_user_name(account);
    role.set_user_id(roleId);
    return role;
}

// Turns an awakening record into its message. All four positions are listed, worn or not, and are
// numbered from 1, so worn[0] is sent as index 1.
module_hero::PBClientHeroWakenInfo wakenInfo(const OwnedHero::Awakening& a) {
    module_hero::PBClientHeroWakenInfo info;
    info.set_is_can_waken(a.canWaken);
    info.set_waken_star(a.star);
    info.set_waken_level(a.level);
    module_hero::PBHeroWakenPosList* list = info.mutable_waken_pos_list();
    for (std::int32_t i = 0; i < 4; ++i) {
        module_hero::PBHeroWakenPos* pos = list->add_waken_pos();
        pos->set_index(i + 1);
        pos->set_is_wear(a.worn[i] ? 1 : 0);
    }
    return info;
}

module_hero::PBClientHeroTrain trainInfo(const OwnedHero::Training& t) {
    // The order of the stored values is fixed here: life, attack, wuli defence, fashu defence.
    // State files hold the same arrays by position, so changing the order would change the meaning
    // of saved training.
    auto fill = [](module_hero::PBHeroTrainAttr* out, const OwnedHero::TrainValues& v) {
        out->set_life_max(v[0]);
        out->set_atk(v[1]);
        out->set_wuli_def(v[2]);
        out->set_fashu_def(v[3]);
    };
    module_hero::PBClientHeroTrain info;
    fill(info.mutable_attr(), t.attr);
    // Always present, all zero when no roll waits: the client reads the buttons from it.
    fill(info.mutable_tmp_attr(), t.pending);
    fill(info.mutable_attr_max_limit(), t.maxLimit);
    return info;
}

// Makes a small ready account without reading a file: two heroes at pack positions 1 and 2 with
// ids 1001 and 1002, both level 12, seated at team positions 0 and 1. Fields not set here keep
// their defaults.
PlayerState sampleAccount(const std::string& account, const std::string& roleName,
                          std::int32_t roleId) {
    PlayerState s;
    s.account = account;
    s.roleName = roleName;
    s.roleId = roleId;
    s.values = {{mp::NUMERICAL_EXP, 3400},
                {mp::NUMERICAL_SILVER, 125000},
                {mp::NUMERICAL_GOLD, 880},
                {mp::NUMERICAL_ENERGY, 96}};
    for (std::int32_t pos : {1, 2}) {
        s.heroes.push_back(OwnedHero{pos, 1000 + pos, 12});
        s.team.push_back(TeamSeat{pos - 1, pos});
    }
    s.bag = {BagItem{1, mp::DROP_TYPE_PROPS, 40001, 12}, BagItem{2, mp::DROP_TYPE_PROPS, 40002, 3}};
    return s;
}

// Lifts an account to the opening levels and funds. Each value is only raised, so a richer or
// higher account loses nothing and a second call changes nothing.
void openEveryFeature(PlayerState& s) {
    s.level = std::max(s.level, kOpenLevel);
    s.vipLevel = std::max(s.vipLevel, kOpenVipLevel);
    auto atLeast = [&s](std::int32_t type, std::int64_t amount) {
        // A missing balance is created as 0 by the index operator and then raised to the amount.
        s.values[type] = std::max(s.values[type], amount);
    };
    // A role lifted to a level holds at least the experience that level begins at.
    atLeast(mp::NUMERICAL_EXP, roleLevelExp(s.level));
    atLeast(mp::NUMERICAL_VIPEXP, kOpenVipExp);
    atLeast(mp::NUMERICAL_GOLD, 20000);
    atLeast(mp::NUMERICAL_SILVER, 1000000);
}

// Reads "name" or "name:level". "anna:40" gives anna and 40, while "anna" leaves level empty. On
// failure why holds the message, and name may already have been overwritten.
bool parseAccountSpec(const std::string& spec, std::string& name,
                      std::optional<std::int32_t>& level, std::string& why) {
    const auto colon = spec.find(':');
    name = spec.substr(0, colon);
    level.reset();
    // The cast to unsigned char is needed because isalnum is undefined for negative values, which
    // bytes above 127 can be where char is signed.
    const bool word = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
    });
    if (!word) {
        why = "'" + name + "' is no account name (letters, digits, _ . -)";
        return false;
    }
    if (colon == std::string::npos) return true;
    const std::string text = spec.substr(colon + 1);
    // At most three digits are accepted, so stoi cannot overflow or throw. Any other text becomes
    // 0 and fails the range check with the same message: "anna:" and "anna:4x" are refused, while
    // "anna:007" gives 7.
    const bool digits = !text.empty() && text.size() <= 3 &&
                        std::all_of(text.begin(), text.end(),
                                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    const int value = digits ? std::stoi(text) : 0;
    if (value < 1 || value > 200) {
        why = "'" + text + "' is no level for " + name + " (1 to 200)";
        return false;
    }
    level = value;
    return true;
}

// ---- JSON ----

namespace {

// The names of the numerical types in a state file, so a person can edit it.
const std::map<std::int32_t, std::string>& valueNames() {
    // Built once, on first use. These names are part of the file format: valueType has to find a
    // saved name here, so renaming one makes older files unreadable, while adding one changes what
    // toJson writes for that type.
    static const std::map<std::int32_t, std::string> names = {
        {mp::NUMERICAL_EXP, "exp"},
        {mp::NUMERICAL_SILVER, "silver"},
        {mp::NUMERICAL_GOLD, "gold"},
        {mp::NUMERICAL_ENERGY, "energy"},
        {mp::NUMERICAL_VIPEXP, "vip_exp"},
        {mp::NUMERICAL_ENDURANCE, "endurance"},
        {mp::NUMERICAL_HERO_SOUL_X, "hero_soul"},
        {mp::NUMERICAL_REIKI, "reiki"},
        {mp::NUMERICAL_ARENA_TOKEN, "arena_token"},
        {mp::NUMERICAL_GOLD_VOLUME, "gold_volume"},
        {mp::NUMERICAL_HONOUR, "honour"},
        {mp::NUMERICAL_ACTION_ENERGY, "action_energy"},
        {mp::NUMERICAL_GUILD_CONTRIBUTION, "guild_contribution"},
    };
    return names;
}

// A type without a name is written as its number, so no balance is dropped for lack of one.
// valueType reverses this.
std::string valueKey(std::int32_t type) {
    auto it = valueNames().find(type);
    return it != valueNames().end() ? it->second : std::to_string(type);
}

// Tries the names first and takes any other key as a whole number, so files that hold the plain
// number of a type still load after it is given a name.
std::int32_t valueType(const std::string& key) {
    for (const auto& [type, name] : valueNames())
        if (name == key) return type;
    return wholeKey<std::int32_t>(key, "'values'");
}

}  // namespace

// Writes the state in the form playerFromJson reads. A key left out here must have a default there
// that means the same, as with create_time, square_pos and training.
nlohmann::json toJson(const PlayerState& s) {
    nlohmann::json j;
    j["account"] = s.account;
    j["has_role"] = s.hasRole;
    j["role_name"] = s.roleName;
    j["role_id"] = s.roleId;
    if (s.createTime > 0) j["create_time"] = s.createTime;
    j["leader"] = s.leader;
    j["level"] = s.level;
    j["vip_level"] = s.vipLevel;
    j["energy_max"] = s.energyMax;
    // Starting from an explicit object or array makes an empty collection appear as {} or [] and
    // not as null.
    j["values"] = nlohmann::json::object();
    for (const auto& [type, v] : s.values) j["values"][valueKey(type)] = v;
    j["bag_limit"] = s.bagLimit;
    j["bag_purchases"] = s.bagPurchases;
    j["bag"] = nlohmann::json::array();
    for (const BagItem& i : s.bag)
        j["bag"].push_back({{"pos", i.pos}, {"type", i.type}, {"item", i.itemId}, {"count", i.count}});
    j["heroes"] = nlohmann::json::array();
    for (const OwnedHero& h : s.heroes) {
        nlohmann::json hero = {{"pack_pos", h.packPos}, {"hero", h.heroId}, {"level", h.level}};
        // The record is written only for a trained hero, so loading can tell "never trained" from
        // "trained, with all values zero".
        if (h.training) {
            hero["training"] = {{"attr", h.training->attr},
                                {"tmp_attr", h.training->pending},
                                {"attr_max_limit", h.training->maxLimit},
                                {"rolls", h.training->rolls}};
        }
        j["heroes"].push_back(std::move(hero));
    }
    j["team"] = nlohmann::json::array();
    for (const TeamSeat& t : s.team) {
        nlohmann::json seat = {{"team_pos", t.teamPos}, {"pack_pos", t.packPos}};
        if (t.squarePos >= 0) seat["square_pos"] = t.squarePos;
        j["team"].push_back(seat);
    }
    j["support"] = nlohmann::json::array();
    for (const TeamSeat& t : s.support)
        j["support"].push_back({{"support_pos", t.teamPos}, {"pack_pos", t.packPos}});
    // JSON object keys are strings, so ids are converted one by one. Handing the library a map
    // with integer keys would give an array of pairs, which the reader does not expect.
    j["passed_battles"] = nlohmann::json::object();
    for (const auto& [battle, stars] : s.passedBattles)
        j["passed_battles"][std::to_string(battle)] = stars;
    j["star_awards_taken"] = nlohmann::json::object();
    for (const auto& [stage, stars] : s.starAwardsTaken) j["star_awards_taken"][std::to_string(stage)] = stars;
    j["stage_boxes_opened"] = s.stageBoxesOpened;
    j["elite_attempts_left"] = nlohmann::json::object();
    for (const auto& [battle, left] : s.eliteAttemptsLeft)
        j["elite_attempts_left"][std::to_string(battle)] = left;
    j["elite_resets"] = nlohmann::json::object();
    for (const auto& [battle, resets] : s.eliteResets) j["elite_resets"][std::to_string(battle)] = resets;
    j["mail"] = nlohmann::json::array();
    for (const Mail& m : s.mail) {
        // Attachments are saved without a pos, since they occupy no bag grid until they are
        // claimed.
        nlohmann::json items = nlohmann::json::array();
        for (const BagItem& item : m.attachments)
            items.push_back({{"type", item.type}, {"id", item.itemId}, {"count", item.count}});
        j["mail"].push_back({{"id", m.id}, {"from", m.from}, {"title", m.title}, {"text", m.text},
                             {"read", m.read}, {"type", m.type}, {"sub_type", m.subType},
                             {"send_ms", m.sendTimeMs}, {"items", items}});
    }
    j["friends"] = s.friends;
    j["guild"] = s.guildId;
    return j;
}

// Builds the state from a file. Keys read through at or wholeAt are required, and the others fall
// back to a default so that older files load. Any failure throws out of here, and the half-filled
// state is dropped with it.
PlayerState playerFromJson(const nlohmann::json& j) {
    using I32 = std::int32_t;
    PlayerState s;
    s.account = j.at("account").get<std::string>();
    s.hasRole = j.at("has_role").get<bool>();
    s.roleName = j.at("role_name").get<std::string>();
    s.roleId = wholeAt<I32>(j, "role_id");
    s.createTime = wholeOr<I32>(j, "create_time", 0);
    s.leader = wholeOr<I32>(j, "leader", 0);
    s.level = wholeAt<I32>(j, "level");
    s.vipLevel = wholeOr<I32>(j, "vip_level", 0);
    s.energyMax = wholeOr<I32>(j, "energy_max", 120);
    for (const auto& [key, v] : j.at("values").items())
        s.values[valueType(key)] = wholeValue<std::int64_t>(v, "value '" + key + "'");
    s.bagLimit = wholeAt<I32>(j, "bag_limit");
    // Files written before the bag could be bought have no count: none bought.
    s.bagPurchases = wholeOr<I32>(j, "bag_purchases", 0);
    const nlohmann::json& bag = j.at("bag");
    // Walked by index so that an error can name the entry, counting from 1 as a person reading the
    // file would.
    for (std::size_t n = 0; n < bag.size(); ++n) {
        const nlohmann::json& i = bag.at(n);
        const std::string where = "bag entry " + std::to_string(n + 1);
        s.bag.push_back(BagItem{wholeAt<I32>(i, "pos", where), wholeAt<I32>(i, "type", where),
                                wholeAt<I32>(i, "item", where), wholeAt<I32>(i, "count", where)});
    }
    const nlohmann::json& heroes = j.at("heroes");
    for (std::size_t n = 0; n < heroes.size(); ++n) {
        const nlohmann::json& h = heroes.at(n);
        const std::string where = "hero entry " + std::to_string(n + 1);
        s.heroes.push_back(OwnedHero{wholeAt<I32>(h, "pack_pos", where), wholeAt<I32>(h, "hero", where),
                                     wholeAt<I32>(h, "level", where)});
        // Files written before heroes were trained have no record: never trained.
        if (auto t = h.find("training"); t != h.end()) {
            const std::string training = where + " training";
            auto values = [&](const char* key) {
                const std::vector<I32> list = wholeList<I32>(t->at(key), training + " '" + key + "'");
                OwnedHero::TrainValues out{};
                // The length must match exactly: a shorter list would leave zeros unnoticed, and a
                // longer one would be copied past the end of out.
                if (list.size() != out.size()) {
                    throw StateNumberError(training + " '" + key + "' has " + std::to_string(list.size()) +
                                           " values, not " + std::to_string(out.size()));
                }
                std::copy(list.begin(), list.end(), out.begin());
                return out;
            };
            // The reference points into the last hero and stays good because no hero is added
            // until this record is filled.
            OwnedHero::Training& record = s.heroes.back().training.emplace();
            record.attr = values("attr");
            // A record without pending values is accepted, and means that no roll waits. The
            // current values and the limits are required.
            if (t->contains("tmp_attr")) record.pending = values("tmp_attr");
            record.maxLimit = values("attr_max_limit");
            record.rolls = wholeOr<I32>(*t, "rolls", 0, training);
        }
    }
    // Files written before the squares and the support team were kept have neither.
    const nlohmann::json& team = j.at("team");
    for (std::size_t n = 0; n < team.size(); ++n) {
        const std::string where = "team entry " + std::to_string(n + 1);
        s.team.push_back(TeamSeat{wholeAt<I32>(team.at(n), "team_pos", where),
                                  wholeAt<I32>(team.at(n), "pack_pos", where),
                                  wholeOr<I32>(team.at(n), "square_pos", -1, where)});
    }
    const nlohmann::json support = j.value("support", nlohmann::json::array());
    for (std::size_t n = 0; n < support.size(); ++n) {
        const std::string where = "support entry " + std::to_string(n + 1);
        s.support.push_back(TeamSeat{wholeAt<I32>(support.at(n), "support_pos", where),
                                     wholeAt<I32>(support.at(n), "pack_pos", where)});
    }
    // A map of whole numbers by whole-number keys (a battle or stage id).
    auto numberMap = [&j](const char* key, auto& out) {
        // value() gives a copy: kept here, since items() walks it by reference.
        const nlohmann::json object = j.value(key, nlohmann::json::object());
        const std::string name = std::string("'") + key + "'";
        // Used for several maps, so the key's name goes into the error text to show which one was
        // wrong.
        for (const auto& [id, v] : object.items())
            out[wholeKey<I32>(id, name)] = wholeValue<I32>(v, name + " entry \"" + id + "\"");
    };
    numberMap("passed_battles", s.passedBattles);
    // Files written before the campaign kept its rewards and elite attempts have none of them:
    // nothing claimed, every attempt left.
    const nlohmann::json starAwards = j.value("star_awards_taken", nlohmann::json::object());
    // starAwards is a named copy for the same reason as in numberMap: items() refers to the object
    // it walks, which must outlive the loop.
    for (const auto& [stage, stars] : starAwards.items())
        s.starAwardsTaken[wholeKey<I32>(stage, "'star_awards_taken'")] =
            wholeList<I32>(stars, "'star_awards_taken' entry \"" + stage + "\"");
    if (j.contains("stage_boxes_opened"))
        s.stageBoxesOpened = wholeList<I32>(j.at("stage_boxes_opened"), "'stage_boxes_opened'");
    numberMap("elite_attempts_left", s.eliteAttemptsLeft);
    numberMap("elite_resets", s.eliteResets);
    const nlohmann::json mail = j.value("mail", nlohmann::json::array());
    for (std::size_t n = 0; n < mail.size(); ++n) {
        const nlohmann::json& m = mail.at(n);
        const std::string where = "mail entry " + std::to_string(n + 1);
        Mail kept{wholeAt<I32>(m, "id", where), m.value("from", ""), m.value("title", ""), m.value("text", ""),
                  m.value("read", false)};
        // Mail saved without a type counts as type 1, unlike the other numbers here, which default
        // to 0.
        kept.type = wholeOr<I32>(m, "type", 1, where);
        kept.subType = wholeOr<I32>(m, "sub_type", 0, where);
        kept.sendTimeMs = wholeOr<std::uint64_t>(m, "send_ms", 0, where);
        const nlohmann::json items = m.value("items", nlohmann::json::array());
        for (std::size_t k = 0; k < items.size(); ++k) {
            const std::string item = where + " item " + std::to_string(k + 1);
            // Attachments get pos 0, which addItem does not hand out, as its positions start at 1.
            kept.attachments.push_back(BagItem{0, wholeOr<I32>(items.at(k), "type", 0, item),
                                               wholeOr<I32>(items.at(k), "id", 0, item),
                                               wholeOr<I32>(items.at(k), "count", 0, item)});
        }
        s.mail.push_back(std::move(kept));
    }
    s.friends = j.value("friends", std::vector<std::string>{});
    s.guildId = wholeOr<I32>(j, "guild", 0);
    return s;
}

}  // namespace testserver
