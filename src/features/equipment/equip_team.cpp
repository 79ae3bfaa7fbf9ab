/*
 * Keeps what each team slot wears, as equipment, keepsakes and jewels: a list per slot and a map
 * from bag position back to slot for each kind. The constructor fills both from the team message,
 * and later changes go through `set`, which keeps them in step. From the lists it works out
 * resonance: the lowest level of a full set picks a table level, and a rise above the recorded one
 * posts a notice. One current team is held, tied to one player state, and `installEquipTeam` gives
 * other layers callbacks that look it up at each call.
 */
#include "features/equipment/equip_team.h"
#include "features/growth/awake_services.h"
#include "features/base/layer_services.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/app_state.h"
#include "app/player_data.h"
#include "app/session_handlers.h"
#include "config/db_configs.pb.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/equipment/equip_resonate_config.h"
#include "features/items/items_services.h"
#include "features/items/material_config.h"
#include "features/items/pack_data.h"
#include "features/jewels/gem_config.h"
#include "features/jewels/jewel_net.h"
#include "features/jewels/jewel_resonate_config.h"

namespace features::equipment {

EquipTeam::EquipTeam(const module_hero::PBHeroTeamList& list) {
    int skipped = 0;
    for (const module_hero::PBHeroTeam& team : list.hero_team()) {
        const int t = team.team_pos();
        // The slot number indexes the lists below, so one out of range is skipped and counted for
        // a single warning at the end.
        if (t < 0 || t >= kTeamSlots) {
            ++skipped;
            continue;
        }
        // Ties a message list to the member list and map it fills, so one loop serves all three
        // kinds. It holds references only, valid for this pass over `team`.
        struct Part {
            const List& from;
            Lists& lists;
            PackMap& map;
        };
        for (const Part& part : {Part{team.equip_list(), mEquipTeamPoses, mPackTeamPos},
                                 Part{team.keepsake_list(), mTokenTeamPoses, mPackTokenPos},
                                 Part{team.jewel_list(), mJewelTeamPoses, mPackJewelPos}}) {
            // A position below 1 is nothing worn: it maps to no slot.
            for (const module_hero::PBHeroPropsPos& entry : part.from.props_list())
                if (entry.props_pos() >= 1) part.map[entry.props_pos()] = t;
            // The whole list is copied, entries with position 0 included, so readers of the lists
            // must test the position themselves.
            part.lists[static_cast<size_t>(t)] = part.from;
        }
    }
    if (skipped > 0)
        engine::Log::warningf("equipment team: {} entries outside slots 0 to 5 ignored", skipped);
}

// Gives -1 for a slot out of range and for an index without an entry. An entry listed with
// position 0 gives 0, so a worn piece is a result of at least 1.
int EquipTeam::firstPosAt(const Lists& lists, int teamPos, int index) {
    if (teamPos < 0 || teamPos >= kTeamSlots) return -1;
    for (const module_hero::PBHeroPropsPos& entry : lists[static_cast<size_t>(teamPos)].props_list())
        if (entry.props_index() == index) return entry.props_pos();
    return -1;
}

// The opposite direction to `firstPosAt`: from a bag position to the slot that wears it, or -1
// when it is not worn.
int EquipTeam::mapped(const PackMap& map, int packPos) {
    auto it = map.find(packPos);
    return it == map.end() ? -1 : it->second;
}

int EquipTeam::getEquipPackPosAtTeamPos(int teamPos, int wearPos) const {
    return firstPosAt(mEquipTeamPoses, teamPos, wearPos);
}

int EquipTeam::getEquipTeamPosAtPackPos(int packPos) const { return mapped(mPackTeamPos, packPos); }

int EquipTeam::getTokenPackPosAtTeamPos(int teamPos, int slotIndex) const {
    return firstPosAt(mTokenTeamPoses, teamPos, slotIndex);
}

int EquipTeam::getTokenTeamPosAtPackPos(int packPos) const { return mapped(mPackTokenPos, packPos); }

int EquipTeam::getJewelPackPosAtTeamPos(int teamPos, int slotIndex) const {
    return firstPosAt(mJewelTeamPoses, teamPos, slotIndex);
}

int EquipTeam::getJewelTeamPosAtPackPos(int packPos) const { return mapped(mPackJewelPos, packPos); }

// Null means only a slot out of range; a slot that wears nothing gives an empty list. The pointer
// leads into this team, so it shows later changes and ends with the team.
const module_hero::PBHeroPropsPosList* EquipTeam::getTokenPosAtTeamIndex(int teamPos) const {
    if (teamPos < 0 || teamPos >= kTeamSlots) return nullptr;
    return &mTokenTeamPoses[static_cast<size_t>(teamPos)];
}

const module_hero::PBHeroPropsPosList* EquipTeam::getEquipPosAtTeamIndex(int teamPos) const {
    if (teamPos < 0 || teamPos >= kTeamSlots) return nullptr;
    return &mEquipTeamPoses[static_cast<size_t>(teamPos)];
}

const module_hero::PBHeroPropsPosList* EquipTeam::getJewelPosAtTeamIndex(int teamPos) const {
    if (teamPos < 0 || teamPos >= kTeamSlots) return nullptr;
    return &mJewelTeamPoses[static_cast<size_t>(teamPos)];
}

int EquipTeam::getAlreadyEquipedNum() const {
    // Equipment and keepsakes count by their mapped bag positions; jewels are not part of the sum.
    return static_cast<int>(mPackTeamPos.size() + mPackTokenPos.size());
}

// ---- set operations --------------------------------------------------------------------------

void EquipTeam::set(Lists& lists, PackMap& map, int teamPos,
                    const module_hero::PBHeroPropsPos& props, const char* kind) {
    // Checked before anything changes, so a bad slot leaves lists and maps as they were.
    if (teamPos < 0 || teamPos >= kTeamSlots) {
        engine::Log::warning(std::string("equipment team: a ") + kind + " entry for slot " +
                             std::to_string(teamPos) + " (outside 0 to 5) ignored");
        return;
    }
    auto& entries = *lists[static_cast<size_t>(teamPos)].mutable_props_list();
    const int pos = props.props_pos();
    // A slot has one entry per index, so a new piece at the same index replaces the old one
    // instead of being added.
    auto same = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
        return e.props_index() == props.props_index();
    });
    // The old position has to be unmapped before the entry is overwritten, because the entry is
    // the only place that still names it.
    if (same != entries.end()) {
        // The old piece leaves this slot; a mapping another slot took over since stays.
        auto old = map.find(same->props_pos());
        if (old != map.end() && old->second == teamPos) map.erase(old);
        *same = props;
        // A position below 1 takes the piece off: its entry goes away and nothing is mapped.
        if (pos < 1) entries.erase(same);
    } else if (pos >= 1) {
        *lists[static_cast<size_t>(teamPos)].add_props_list() = props;
    }
    // Taking off ends here. Going on would treat 0 as a bag position and map it to the slot.
    if (pos < 1) return;
    // One bag position is worn once: it leaves any other place it was listed at.
    for (int t = 0; t < kTeamSlots; ++t) {
        // If slot 0 wears bag position 12 and slot 2 now gets it, slot 0 loses its entry here and
        // the map moves 12 to slot 2.
        auto& other = *lists[static_cast<size_t>(t)].mutable_props_list();
        // Runs backwards because a deletion shifts the later entries down, and a forward loop
        // would step over one.
        for (int i = other.size() - 1; i >= 0; --i) {
            const auto& e = other.Get(i);
            // The entry just written is the one place that keeps the position; a second index of
            // the same slot loses it too.
            if (e.props_pos() == pos && !(t == teamPos && e.props_index() == props.props_index()))
                other.DeleteSubrange(i, 1);
        }
    }
    // Written last, so the map names the new slot even when another slot held the position before.
    map[pos] = teamPos;
}

void EquipTeam::onSetEquip(int teamPos, const module_hero::PBHeroPropsPos& props) {
    set(mEquipTeamPoses, mPackTeamPos, teamPos, props, "equipment");
}

void EquipTeam::onSetToken(int teamPos, const module_hero::PBHeroPropsPos& props) {
    set(mTokenTeamPoses, mPackTokenPos, teamPos, props, "keepsake");
}

void EquipTeam::onSetJewel(int teamPos, const module_hero::PBHeroPropsPos& props) {
    set(mJewelTeamPoses, mPackJewelPos, teamPos, props, "jewel");
}

void EquipTeam::setWorn(int teamPos, Kind kind, const module_hero::PBHeroPropsPos& entry) {
    switch (kind) {
        case Kind::Equip: onSetEquip(teamPos, entry); break;
        case Kind::Token: onSetToken(teamPos, entry); break;
        case Kind::Jewel: onSetJewel(teamPos, entry); break;
    }
}

// ---- resonance -------------------------------------------------------------------------------

template <typename Find>
int EquipTeam::resonateInput(const List& list, Find find) {
    // Worn entries are counted first: below `kFullSet` the result is 0, however high the single
    // levels are.
    int worn = 0;
    for (const module_hero::PBHeroPropsPos& entry : list.props_list())
        if (entry.props_pos() >= 1) ++worn;
    if (worn < kFullSet) return 0;
    std::optional<int> lowest;
    for (const module_hero::PBHeroPropsPos& entry : list.props_list()) {
        if (entry.props_pos() < 1) continue;
        // `find` gives a raw pointer that is read only before the next call of `find`.
        const module_props::PBPropsGrid2* grid = find(entry.props_pos());
        if (!grid) {
            engine::Log::error(" grid is Null, the Pos is Error : " +
                               std::to_string(entry.props_pos()));
            // A missing record is left out, so the lowest level comes from the pieces that were
            // found.
            continue;
        }
        const int level = grid->props().props_info().props_param1();
        // The first level found starts the minimum; for 30, 25, 40 and 28 the result is 25.
        lowest = lowest ? std::min(*lowest, level) : level;
    }
    // Pieces whose records are not there yet give no level, so nothing is recorded for good.
    return lowest.value_or(0);
}

int EquipTeam::equipResonateInput(int teamPos) const {
    if (teamPos < 0 || teamPos >= kTeamSlots || !items::PackData::isInstance()) return 0;
    const items::PackData& bag = items::PackData::Instance();
    // Lives outside the lambda so the handle is still held while `resonateInput` reads the raw
    // pointer taken from it. A handle local to the lambda would be gone by then.
    items::GridPtr held;
    return resonateInput(mEquipTeamPoses[static_cast<size_t>(teamPos)], [&](int pos) {
        held = bag.GetPropByPos(pos);
        return held.get();
    });
}

int EquipTeam::jewelResonateInput(int teamPos) const {
    if (teamPos < 0 || teamPos >= kTeamSlots || !app::PlayerData::isInstance()) return 0;
    // A reference, so the pointers handed out below lead into the player's own map and not into a
    // copy.
    const auto& jewels = app::PlayerData::Instance().jewelPackage;
    return resonateInput(mJewelTeamPoses[static_cast<size_t>(teamPos)],
                         [&](int pos) -> const module_props::PBPropsGrid2* {
                             auto it = jewels.find(pos);
                             return it == jewels.end() ? nullptr : &it->second;
                         });
}

// Returns true only when a recorded level rises. With 2 recorded, 3 is stored and gives true, a
// later 2 gives false and leaves 3 in place, and 3 again gives false.
bool EquipTeam::record(std::vector<int>& levels, std::size_t slot, int level) {
    // The first level of a slot is stored without a notice. It is appended at the end, so first
    // calls must come in slot order from 0, as both update loops make them.
    if (levels.size() <= slot) {
        levels.push_back(level);
        return false;
    }
    if (levels[slot] >= level) return false;
    levels[slot] = level;
    return true;
}

void EquipTeam::onUpdateResonate() {
    auto table = config::ProtoManager::Instance().getProto<EquipResonateConfig>();
    for (int t = 0; t < kTeamSlots; ++t) {
        // A missing table counts as level 0, which cannot lower a level already recorded.
        const int level = table ? table->getResonateLevel(equipResonateInput(t)) : 0;
        // The level is recorded before the notice goes out, so the same level is not announced for
        // the slot again.
        if (record(TeamToResonateLevels, static_cast<size_t>(t), level)) onGetResonateInfo(t, level);
    }
}

// Works like `onUpdateResonate`, but with its own table and its own record of levels, so equipment
// and jewel notices do not hold each other back.
void EquipTeam::onUpdateJewelResonate() {
    auto table = config::ProtoManager::Instance().getProto<jewels::JewelResonateConfig>();
    for (int t = 0; t < kTeamSlots; ++t) {
        const int level = table ? table->getResonateLevel(jewelResonateInput(t)) : 0;
        if (record(TeamJewelToResonateLevels, static_cast<size_t>(t), level))
            onGetJewelResonateInfo(t, level);
    }
}

namespace {
// Both kinds of resonance send the same message; only the language key tells their texts apart.
void postResonate(const char* key, int level, const std::string& text) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("content", core::LanguageUtil::Get(key, {std::to_string(level), text}));
    core::MsgManager::Instance().SendMsg(core::MsgID::EQUIP_RESONATE_NOTIFY, bundle);
}
}  // namespace

void EquipTeam::onGetResonateInfo(int /*teamPos*/, int resonateLevel) const {
    auto table = config::ProtoManager::Instance().getProto<EquipResonateConfig>();
    auto row = table ? table->GetEquipResonateData(resonateLevel) : nullptr;
    // A level without a row or without bonus attributes has nothing to announce.
    if (!row || row->attrPairs.empty()) return;
    std::string text;
    for (std::size_t i = 0; i < row->attrPairs.size(); ++i) {
        if (i > 0) text += ", ";
        // Each pair adds "name+value", so two attributes read like "name+120, name+80".
        text += GetValueProper(row->attrPairs[i].type, row->attrPairs[i].value).value_or("");
    }
    if (text.empty()) return;
    postResonate("JoinAndResonate_ResoTip", row->resonateLevel, text);
}

void EquipTeam::onGetJewelResonateInfo(int /*teamPos*/, int resonateLevel) const {
    auto table = config::ProtoManager::Instance().getProto<jewels::JewelResonateConfig>();
    auto row = table ? table->GetJewelResonateData(resonateLevel) : nullptr;
    if (!row) return;
    std::string text;
    // Jewel rows have two fixed attribute places instead of a list, and a place counts only when
    // both its id and its value are above 0.
    if (row->property1 >= 1 && row->value1 >= 1)
        text = GetValueProper(row->property1, row->value1).value_or("");
    if (row->property2 > 0 && row->value2 > 0) {
        // The separator depends on the text so far, so a second attribute standing alone gets no
        // leading comma.
        if (!text.empty()) text += ", ";
        text += GetValueProper(row->property2, row->value2).value_or("");
    }
    if (text.empty()) return;
    postResonate("JoinAndResonate_JewelTip", row->resonateLevel, text);
}

// ---- texts -----------------------------------------------------------------------------------

std::optional<std::string> EquipTeam::GetValueProper(int propertyId, int provalue) {
    auto table = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    auto property = table ? table->getProperity(propertyId) : nullptr;
    if (!property) {
        engine::Log::error("the propetyId is Errow : " + std::to_string(propertyId));
        return std::nullopt;
    }
    // Percentages are scaled by `percentParm` and put into a language text; other values are
    // written as the plain integer.
    const std::string value =
        property->properityPercentage != 0
            ? core::LanguageUtil::Get("EquipProps_PropsValue0",
                                      {getProperity(static_cast<float>(provalue) * percentParm, provalue)})
            : std::to_string(provalue);
    return property->properityName + "+" + value;
}

// `h` is the scaled number to print and `value` the unscaled integer it came from; the two must
// belong together.
std::string EquipTeam::getProperity(float h, int value) {
    // The decimals come from the integer, because a scaled float is not exact enough to tell: 1200
    // needs none, 1250 one and 1234 two.
    const int decimals = value % 100 == 0 ? 0 : value % 10 == 0 ? 1 : 2;
    // The largest float has 39 digits before the point, so with sign, point and two decimals it
    // fits.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(h));
    return buffer;
}

std::string EquipTeam::getProperity(int value) {
    return getProperity(static_cast<float>(value) * percentParm, value);
}

// Full groups of `changeLevel` come first as sun icons, then the rest as stars. If `changeLevel`
// were 5, level 13 would give two suns and three stars. A level below 1 gives no icons.
std::vector<std::string> EquipTeam::getEquipJlLevel(int level) {
    std::vector<std::string> icons;
    if (level < 1) return icons;
    icons.insert(icons.end(), static_cast<size_t>(level / changeLevel), mSunIcon);
    icons.insert(icons.end(), static_cast<size_t>(level % changeLevel), mStarIcon);
    return icons;
}

// One type per jewel that has both a grid and a gem record. Types can repeat, and skipped entries
// leave no gap, so a place in the result is not a slot index.
std::vector<int> EquipTeam::getJewelWearTypes(int teamPos) const {
    std::vector<int> types;
    if (teamPos < 0 || teamPos >= kTeamSlots || !app::PlayerData::isInstance()) return types;
    auto gems = config::ProtoManager::Instance().getProto<jewels::GemConfig>();
    const auto& jewels = app::PlayerData::Instance().jewelPackage;
    for (const module_hero::PBHeroPropsPos& entry :
         mJewelTeamPoses[static_cast<size_t>(teamPos)].props_list()) {
        auto grid = jewels.find(entry.props_pos());
        if (grid == jewels.end()) continue;
        auto gem = gems ? gems->getRecord(grid->second.props().props_info().props_info_id())
                        : nullptr;
        if (gem) types.push_back(gem->gemtype());
    }
    return types;
}

// Sums the experience of one unit times the number held over the bag's materials. Without a bag, a
// material list or the table it is 0.
std::int64_t EquipTeam::getExpJl() {
    if (!items::PackData::isInstance()) return 0;
    std::optional<items::GridList> grids = items::PackData::Instance().getJLMaterials(false);
    auto materials = config::ProtoManager::Instance().getProto<items::MaterialConfig>();
    if (!grids || !materials) return 0;
    std::int64_t exp = 0;
    for (const items::GridPtr& grid : *grids) {
        const module_props::PBPropsInfo& info = grid->props().props_info();
        // A grid without a material record adds nothing. The product is taken in 64 bits: 50000
        // units of 50000 each make 2500000000, more than a 32-bit int holds.
        if (auto material = materials->getMaterial(info.props_info_id()))
            exp += static_cast<std::int64_t>(material->jexp) * info.props_num();
    }
    return exp;
}

namespace {
// The player state is held weakly: the team remembers whom it belongs to without keeping that
// state alive.
struct CurrentEquipTeam {
    std::weak_ptr<app::PlayerData> player;
    std::unique_ptr<EquipTeam> team;
};
// The holder is made at first use, so it does not depend on the order in which static objects
// start.
CurrentEquipTeam& current() {
    static CurrentEquipTeam holder;
    return holder;
}
}  // namespace

// Call this each time instead of keeping the pointer: a team whose player state is gone or
// replaced is deleted here, and null comes back.
EquipTeam* currentEquipTeam() {
    CurrentEquipTeam& c = current();
    if (!c.team) return nullptr;
    // `isInstance` is tested first, because asking for the shared instance could make a new player
    // state.
    if (!app::PlayerData::isInstance() || c.player.lock() != app::PlayerData::sharedInstance()) {
        c.team.reset();
        return nullptr;
    }
    return c.team.get();
}

void setCurrentEquipTeam(std::unique_ptr<EquipTeam> team) {
    CurrentEquipTeam& c = current();
    // The previous team is destroyed here, so pointers to it or its lists end with this call.
    c.team = std::move(team);
    c.player.reset();
    // Only a team is tied to a player state; dropping one must not make a player state.
    if (c.team) c.player = app::PlayerData::sharedInstance();
}

// Fills the callback slots of the role base, awakening, items and jewel layers. The callbacks keep
// no team of their own, so they go on working after a logout and a new login.
void installEquipTeam() {
    app::RoleBaseServices& slots = app::roleBaseServices();
    // The role base makes the team before it fills the bag, so the bag's first counts know
    // what is worn; the new team changes the role's power.
    slots.makeEquipTeam = [](const module_hero::PBHeroTeamList& team) {
        // The new team must be current before the power is calculated, as that may ask for what is
        // worn.
        setCurrentEquipTeam(std::make_unique<EquipTeam>(team));
        app::PlayerData::Instance().calcRolePower();
    };
    // Does nothing without a team. Equipment and jewels are both updated, and the first run only
    // stores the starting levels.
    slots.updateResonance = [] {
        if (EquipTeam* team = currentEquipTeam()) {
            team->onUpdateResonate();
            team->onUpdateJewelResonate();
        }
    };
    // Drops the team at logout, so the next login does not find the old one.
    app::addLogoutHook("EquipTeam", app::LogoutStage::Caches, [] { setCurrentEquipTeam(nullptr); });
    // The awakening pieces' popup stops without a team and writes percentages as the team does.
    growth::AwakeEquipServices& awake = growth::awakeEquipServices();
    awake.hasEquipTeam = [] { return currentEquipTeam() != nullptr; };
    awake.percentText = [](int value) { return EquipTeam::getProperity(value); };
    items::ItemsServices& items = items::itemsServices();
    // -1 stands both for a piece that is not worn and for no team at all.
    items.equipTeamPosAtPackPos = [](int packPos) {
        const EquipTeam* team = currentEquipTeam();
        return team ? team->getEquipTeamPosAtPackPos(packPos) : -1;
    };
    items.tokenTeamPosAtPackPos = [](int packPos) {
        const EquipTeam* team = currentEquipTeam();
        return team ? team->getTokenTeamPosAtPackPos(packPos) : -1;
    };
    // The jewels sit below the equipment: their notice and pages reach the slots through these.
    jewels::JewelTeamHooks& jewels = jewels::jewelTeamHooks();
    // A change that arrives without a team is dropped with a warning; it is not kept for a later
    // team.
    jewels.onSetJewel = [](int teamPos, const module_hero::PBHeroPropsPos& entry) {
        if (EquipTeam* team = currentEquipTeam()) team->onSetJewel(teamPos, entry);
        else engine::Log::warning("jewel slot notice before the equipment team exists: ignored");
    };
    jewels.onSetToken = [](int teamPos, const module_hero::PBHeroPropsPos& entry) {
        if (EquipTeam* team = currentEquipTeam()) team->onSetToken(teamPos, entry);
        else engine::Log::warning("keepsake wear reply before the equipment team exists: ignored");
    };
    // Unlike the two setters above, this one stays silent without a team, since there is no level
    // to update.
    jewels.onUpdateJewelResonate = [] {
        if (EquipTeam* team = currentEquipTeam()) team->onUpdateJewelResonate();
    };
    jewels.jewelPackPosAtTeamPos = [](int teamPos, int slot) {
        const EquipTeam* team = currentEquipTeam();
        return team ? team->getJewelPackPosAtTeamPos(teamPos, slot) : -1;
    };
    jewels.equipPackPosAtTeamPos = [](int teamPos, int wearPos) {
        const EquipTeam* team = currentEquipTeam();
        return team ? team->getEquipPackPosAtTeamPos(teamPos, wearPos) : -1;
    };
    jewels.tokenPackPosAtTeamPos = [](int teamPos, int slot) {
        const EquipTeam* team = currentEquipTeam();
        return team ? team->getTokenPackPosAtTeamPos(teamPos, slot) : -1;
    };
    jewels.jewelCountAtTeamPos = [](int teamPos) {
        const EquipTeam* team = currentEquipTeam();
        const module_hero::PBHeroPropsPosList* list = team ? team->getJewelPosAtTeamIndex(teamPos) : nullptr;
        return list ? list->props_list_size() : 0;
    };
    // The list belongs to the current team, so callers should read it at once and not store the
    // pointer.
    jewels.jewelEntriesAtTeamPos = [](int teamPos) -> const module_hero::PBHeroPropsPosList* {
        const EquipTeam* team = currentEquipTeam();
        return team ? team->getJewelPosAtTeamIndex(teamPos) : nullptr;
    };
}

}  // namespace features::equipment

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
// The constant exists only so that its initializer registers the reset at program start. An empty
// holder is assigned, which deletes the team and forgets its player state. The registration stands
// in this source file because `current` is local to it.
[[maybe_unused]] const bool kFiledEquipTeam0 = features::base::services().onReset(
    "features::currentEquipTeam", [] { features::equipment::current() = {}; });
}  // namespace
