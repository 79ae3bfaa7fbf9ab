// The bond calculator: for each main team member the full list of bonds its series can have,
// with the server's entries where they exist; the heroes that would complete the members'
// bonds; and whether the support team has a hero worth sending. It keeps no state and never
// writes into the teams or records it reads: every result is built from copies.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "core/singleton.h"
#include "features/base/layer_services.h"
#include "protocol/module_card_luck.pb.h"
#include "protocol/module_hero.pb.h"

namespace features::heroes {

// Where a hero stands (the values the bond rows use).
enum class HeroStatus : int { NotGain = -1, Idle = 0, Team = 1, SupportTeam = 2 };

struct HeroTeamJoinData {
    HeroTeamJoinData(int pos, int hid) : heroPos(pos), heroId(hid) {}

    int heroPos = 0;
    int heroId = 0;
    // Hero bonds in table order, then equipment bonds; a bond is active when its join_id list
    // is not empty.
    std::vector<module_hero::PBJoin> joinList;
    // The player-defined bonds; when present, joinList stays empty.
    std::vector<module_card_luck::PBCardLuck> cardLucks;
};

struct HeroJoinAdviceData {
    int heroId = 0;
    HeroStatus status = HeroStatus::NotGain;
    // The members whose bonds the advised hero would complete, in the order met.
    std::vector<int> heroIds;
};

// Series id -> hero id, in the order the entries were made; a series appears once.
using SeriesHeroes = std::vector<std::pair<int, int>>;

class HeroJoinCalc : public core::Singleton<HeroJoinCalc> {
public:
    // One entry per main team member with a hero record, in slot order.
    std::vector<HeroTeamJoinData> GetHeroTeamJoinDatas() const;
    // The server's bonds by join_series_id (copies; the first of a repeated series kept, the
    // repeat logged); none for a missing or empty list.
    static std::optional<std::vector<module_hero::PBJoin>> FormatJoinData(
        const module_hero::PBJoinList* joinList);
    // The heroes that would complete bonds of the main team, leaving out the member of slot
    // `teamIndex` (-1 keeps all).
    std::vector<HeroJoinAdviceData> GetHeroJoinAdviceDatas(int teamIndex) const;

    // The main team's members by series, leaving out slot `teamIndex`; the main heroine (pack
    // position 1) stands under both of her series.
    SeriesHeroes GetTeamHerosDict(int teamIndex) const;
    // Every owned hero by series, the first met in pack order kept.
    SeriesHeroes GetPackHerosDict() const;
    SeriesHeroes GetSupportHerosDict() const;

    // Whether the support team is open and some owned hero outside both teams would complete a
    // bond of a main team member (the tutorial's support-team trigger asks it).
    bool canSupport() const;

private:
    friend class core::Singleton<HeroJoinCalc>;
    HeroJoinCalc() = default;
};

}  // namespace features::heroes
