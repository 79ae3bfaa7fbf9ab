/*
 * Builds the team snapshots from server lists and answers lookups in both directions, from slot to
 * pack position and back. Each constructor first marks its slots empty with -1, then walks the
 * list once, skipping bad entries and collecting the distinct series of the members it places. The
 * two classes share the same file-local helpers for range checks, placing, searching and logging,
 * so a change to a helper affects the main, military exam and support teams alike.
 */
#include "app/hero_data/hero_team.h"

#include <algorithm>

#include "config/db_configs.pb.h"

#include "config/proto_manager.h"
#include "engine/log.h"
#include "app/hero_data/hero_config.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_kungfuexam.pb.h"

namespace app::hero_data {

namespace {

bool inSlots(int index) {
    return index >= 0 && index < HeroTeam::team_heros;
}

// Appends the series of the hero at the pack position unless the list has it; a hero missing
// from the package or from the hero table adds nothing.
void addSeries(std::vector<int>& series, const HeroPackage* package, int packPos) {
    if (package == nullptr) return;
    auto hero = package->find(packPos);
    if (hero == package->end()) return;
    auto heroes = config::ProtoManager::Instance().getProto<HeroConfig>();
    auto data = heroes ? heroes->getHeroConfigData(hero->second.base_info().hero_id()) : nullptr;
    // Compares by series, not by hero, and keeps the order of first appearance: members of series
    // 5, 9 and 5 give the list 5, 9.
    if (data && std::find(series.begin(), series.end(), data->seriesId) == series.end()) {
        series.push_back(data->seriesId);
    }
}

int firstIndexOf(const std::array<int, HeroTeam::team_heros>& slots, int heroPos) {
    // Empty slots hold -1, so without this check a search for -1 would return the first empty slot
    // as a match.
    if (heroPos <= 0) return -1;
    // With slots 4, -1, 7, -1, -1, -1 a search for 7 gives index 2.
    auto it = std::find(slots.begin(), slots.end(), heroPos);
    return it == slots.end() ? -1 : static_cast<int>(it - slots.begin());
}

std::vector<int> positivePositions(const std::array<int, HeroTeam::team_heros>& slots) {
    std::vector<int> list;
    for (int pos : slots)
        if (pos > 0) list.push_back(pos);
    return list;
}

// The lists are applied in their order, so a slot or square named twice holds the later entry
// (the earlier member's series stays in the series list, as each entry adds its own).
void take(std::array<int, HeroTeam::team_heros>& slots, int index, int packPos, const char* what) {
    // Relies on the arrays being filled with -1 beforehand, and on index having passed inSlots,
    // since the subscript is unchecked.
    if (slots[index] != -1) engine::Log::warningf("{} {} given twice; the last is kept", what, index);
    slots[index] = packPos;
}

// Counts what a server list got wrong, for one line per list.
struct Skipped {
    const char* what;
    int count = 0;
    // Runs when the constructor that declares the counter ends, so the warning comes once, after
    // the whole list has been read, and not at all when nothing was skipped.
    ~Skipped() {
        if (count > 0) {
            engine::Log::warningf("{}: {} entries or positions outside slots 0 to 5 ignored", what,
                                  count);
        }
    }
};

}  // namespace

HeroTeam::HeroTeam(const module_hero::PBHeroTeamList& list, const HeroPackage* package) {
    // The arrays have no default values in the class, so they must be filled before take compares
    // a slot with -1.
    mTeamHeroPoses.fill(-1);
    mSquareHeroPoses.fill(-1);
    // Counts the entries as sent, skipped ones included, so it can be larger than GetHeroCount.
    mHeros = list.hero_team_size();
    Skipped skipped{"hero team"};
    for (const module_hero::PBHeroTeam& member : list.hero_team()) {
        const int packPos = member.pack_pos();
        if (packPos < 1) {
            ++skipped.count;
            continue;
        }
        // Slot and square are judged apart: a member with a bad slot can still take its square,
        // and one with both out of range adds two to the count.
        if (!inSlots(member.team_pos())) {
            ++skipped.count;
        } else {
            take(mTeamHeroPoses, member.team_pos(), packPos, "hero team: team index");
            // Stored as a copy, so it outlives the server message. Null is written too, so when a
            // slot is given twice, the earlier member's bond list does not stay with the later
            // one.
            mJoinList[member.team_pos()] =
                member.has_join_list()
                    ? std::make_shared<const module_hero::PBJoinList>(member.join_list())
                    : nullptr;
            addSeries(mTeamSeriesIds, package, packPos);
        }
        // -1 is the record's value for a member that stands on no square.
        if (inSlots(member.square_pos())) {
            take(mSquareHeroPoses, member.square_pos(), packPos, "hero team: square");
        } else if (member.square_pos() != -1) {
            ++skipped.count;
        }
    }
}

HeroTeam::HeroTeam(const module_kungfuexam::PBKungfuSquareList& list, const HeroPackage* package) {
    mTeamHeroPoses.fill(-1);
    mSquareHeroPoses.fill(-1);
    mHeros = list.square_list_size();
    Skipped skipped{"military exam team"};
    for (const module_kungfuexam::PBKungfuSquare& member : list.square_list()) {
        const int packPos = member.pack_pos();
        if (packPos < 1) {
            ++skipped.count;
            continue;
        }
        if (inSlots(member.hero_index())) {
            take(mTeamHeroPoses, member.hero_index(), packPos, "military exam team: team index");
            addSeries(mTeamSeriesIds, package, packPos);
        } else {
            ++skipped.count;
        }
        // Unlike in the main team's list, a square of -1 is counted as skipped here.
        if (inSlots(member.square_index())) {
            take(mSquareHeroPoses, member.square_index(), packPos, "military exam team: square");
        } else {
            ++skipped.count;
        }
    }
}

int HeroTeam::GetHeroCount() const {
    return static_cast<int>(
        std::count_if(mTeamHeroPoses.begin(), mTeamHeroPoses.end(), [](int p) { return p > 0; }));
}

int HeroTeam::getHeroPosAtTeamIndex(int index) const {
    return inSlots(index) ? mTeamHeroPoses[index] : -1;
}

int HeroTeam::getHeroPosAtSquareIndex(int index) const {
    return inSlots(index) ? mSquareHeroPoses[index] : -1;
}

std::shared_ptr<const module_hero::PBJoinList> HeroTeam::getJoinListAtTeamIndex(int index) const {
    return inSlots(index) ? mJoinList[index] : nullptr;
}

int HeroTeam::getTeamIndex(int heroPos) const {
    return firstIndexOf(mTeamHeroPoses, heroPos);
}

int HeroTeam::getSquareIndex(int heroPos) const {
    return firstIndexOf(mSquareHeroPoses, heroPos);
}

std::vector<int> HeroTeam::GetTeamHeroList() const {
    return positivePositions(mTeamHeroPoses);
}

// The helpers take arrays of HeroTeam::team_heros elements. Support_heros has the same value, 6,
// so both teams have the same array type; changing one constant alone would stop this from
// compiling.
HeroSupportTeam::HeroSupportTeam(const module_hero::PBHeroSupportTeamList& list,
                                 const HeroPackage* package) {
    mSupportHeroTeamPoses.fill(-1);
    mSupports = list.support_team_size();
    Skipped skipped{"support team"};
    for (const module_hero::PBHeroSupportTeam& member : list.support_team()) {
        const int packPos = member.pack_pos();
        // A support member has no square, so a bad slot drops the whole entry, its series
        // included.
        if (packPos < 1 || !inSlots(member.team_pos())) {
            ++skipped.count;
            continue;
        }
        take(mSupportHeroTeamPoses, member.team_pos(), packPos, "support team: team index");
        addSeries(mSupportSeriesIDs, package, packPos);
    }
}

int HeroSupportTeam::getHeroPosAtSupportTeamIndex(int index) const {
    return inSlots(index) ? mSupportHeroTeamPoses[index] : -1;
}

int HeroSupportTeam::getTeamIndex(int heroPos) const {
    return firstIndexOf(mSupportHeroTeamPoses, heroPos);
}

// Empty slots are left out, so an index in this list is not a slot: slots 4, -1, 7 give 4, 7.
std::vector<int> HeroSupportTeam::GetSupportHeroTeamList() const {
    return positivePositions(mSupportHeroTeamPoses);
}

}  // namespace app::hero_data
