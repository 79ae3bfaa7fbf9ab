// The player's main team and support team as the server last sent them: immutable snapshots
// that a team reply replaces whole. The main team holds, per slot, the pack position of the
// hero in it, the formation square each hero stands on and the bond list the server computed
// for that member; both teams keep the distinct series of their members.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace module_hero {
class PBHero;
class PBHeroTeamList;
class PBHeroSupportTeamList;
class PBJoinList;
}  // namespace module_hero
namespace module_kungfuexam {
class PBKungfuSquareList;
}

namespace app::hero_data {

// The player's heroes by pack position (the player state's heroPackage).
using HeroPackage = std::map<int, module_hero::PBHero>;

class HeroTeam {
public:
    static constexpr int team_heros = 6;  // the name other code uses
    using JoinLists = std::array<std::shared_ptr<const module_hero::PBJoinList>, team_heros>;

    // Slots and squares outside 0 to 5 and pack positions below 1 are skipped (one log line per
    // list). Members are looked up in `package` for their series; without a package, or for a
    // member the package lacks, the series list leaves them out.
    explicit HeroTeam(const module_hero::PBHeroTeamList& list,
                      const HeroPackage* package = nullptr);
    // The military exam's formation: slots and squares only, no bond lists.
    explicit HeroTeam(const module_kungfuexam::PBKungfuSquareList& list,
                      const HeroPackage* package = nullptr);

    // The number of team slots that hold a hero.
    int GetHeroCount() const;
    // The pack position at a team slot, or -1 when the slot holds nobody or is out of range.
    int GetPackPos(int teamPos) const { return getHeroPosAtTeamIndex(teamPos); }

    int getHeroPosAtTeamIndex(int index) const;
    int getHeroPosAtSquareIndex(int index) const;
    // The bond list the server sent for the member of the slot, or null.
    std::shared_ptr<const module_hero::PBJoinList> getJoinListAtTeamIndex(int index) const;
    // The first slot (square) holding the pack position; -1 when none and for positions below 1.
    int getTeamIndex(int heroPos) const;
    int getSquareIndex(int heroPos) const;
    // The number of entries in the server's list.
    int heros() const { return mHeros; }
    const std::vector<int>& TeamSeriesIds() const { return mTeamSeriesIds; }
    const JoinLists& JoinList() const { return mJoinList; }
    // The bond notice replaces the bond lists of every slot at once.
    void setJoinList(JoinLists lists) { mJoinList = std::move(lists); }
    const std::array<int, team_heros>& GetTeamHeroPoses() const { return mTeamHeroPoses; }
    // The pack positions of the members in slot order.
    std::vector<int> GetTeamHeroList() const;
    int checkTacType(int) const { return -1; }

private:
    std::array<int, team_heros> mTeamHeroPoses;
    std::array<int, team_heros> mSquareHeroPoses;
    JoinLists mJoinList;
    int mHeros = 0;
    std::vector<int> mTeamSeriesIds;
};

class HeroSupportTeam {
public:
    static constexpr int Support_heros = 6;  // the name other code uses

    explicit HeroSupportTeam(const module_hero::PBHeroSupportTeamList& list,
                             const HeroPackage* package = nullptr);

    int getHeroPosAtSupportTeamIndex(int index) const;
    // The first slot holding the pack position; -1 when none and for positions below 1.
    int getTeamIndex(int heroPos) const;
    int supports() const { return mSupports; }
    const std::vector<int>& SupportSeriesIDs() const { return mSupportSeriesIDs; }
    std::vector<int> GetSupportHeroTeamList() const;
    const std::array<int, Support_heros>& GetSupportHeroTeamPoses() const {
        return mSupportHeroTeamPoses;
    }

private:
    std::array<int, Support_heros> mSupportHeroTeamPoses;
    int mSupports = 0;
    std::vector<int> mSupportSeriesIDs;
};

}  // namespace app::hero_data
