// What the result screens show, worked out apart from the widgets: the victory screen's drop
// strip, titles and six-slot hero row with its experience bars, the defeat screen's advice
// buttons, and a sweep entry's cells, sums and height.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "protocol/module_battle.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_props.pb.h"

namespace features::battle {

// Numerical kinds the result screens tell apart (`props_id` of a `props_type` 1 record).
namespace numerical {
inline constexpr int32_t kType = module_props::DROP_TYPE_NUMERICAL;
inline constexpr int32_t kExp = module_props::NUMERICAL_EXP;
inline constexpr int32_t kSilver = module_props::NUMERICAL_SILVER;
inline constexpr int32_t kGold = module_props::NUMERICAL_GOLD;
inline constexpr int32_t kBindGold = module_props::NUMERICAL_BIND_GOLD;
inline constexpr int32_t kHeroSoul = module_props::NUMERICAL_HERO_SOUL_X;
inline constexpr int32_t kHeroExp = module_props::NUMERICAL_HERO_EXP;
inline constexpr int32_t kGoldVolume = module_props::NUMERICAL_GOLD_VOLUME;
inline constexpr int32_t kGuildContribution = module_props::NUMERICAL_GUILD_CONTRIBUTION;
inline constexpr int32_t kBead = module_props::NUMERICAL_BEAD;
}  // namespace numerical

// The victory screen's strip: the records shown, in order, and the sums taken out of it.
struct WinStrip {
    std::vector<module_props::PBPropsInfo> shown;
    int64_t roleExp = 0;
    int64_t heroExp = 0;
    int64_t silver = 0;
    int64_t gold = 0;  // gold, bound gold and gold volume together
    int64_t soul = 0;
    int64_t contribution = 0;
};
// Souls, silver, contribution and gold (as one bound-gold record) lead, each only when above 0;
// then the listed records in the server's order. Experience never shows as a cell.
WinStrip buildWinStrip(const module_drop::PBDropList& list);

struct ResultTitle {
    std::string sprite;
    std::string tipKey;
};
inline constexpr int kTitleEndWidth = 240;
ResultTitle winTitle(int32_t stars, bool starsOn);
ResultTitle loseTitle(int32_t stars);

// Slot codes of a team card that holds no heroine.
namespace slot {
inline constexpr int32_t kBelowShowLevel = -1;  // open, the player is below the show level
inline constexpr int32_t kOpenEmpty = -2;       // open and empty: a tap leads to the formation
inline constexpr int32_t kLocked = -3;          // not unlocked yet
}  // namespace slot

// What the hero row needs of the player and the tables.
struct HeroRowInput {
    int32_t teamSize = 0;  // heroines in the player's battle team
    // The hero id shown at a team index (the face for the main heroine); nullopt: nobody there.
    std::function<std::optional<int32_t>(int32_t teamIndex)> heroAt;
    // Whether the team index holds the player's own heroine (shown in her fashion).
    std::function<bool(int32_t teamIndex)> isOwnHeroine;
    int32_t unlockArmCount = 0;
    int32_t playerLevel = 0;
    int32_t showLevel = 0;  // open level of "Battle_Win_Army_Unlock_Show_Level"
    std::function<int32_t(int32_t teamIndex)> unlockLevelByPos;
    // The cumulative experience needed for a level, by column (role for team index 0);
    // nullopt when the table has no row for the level.
    std::function<std::optional<int64_t>(int32_t level, bool roleColumn)> base;
};

struct ExpBarPlan {
    float startVal = 0;
    float startTotal = 1;
    float endVal = 0;
    float endTotal = 1;
    int32_t wraps = 0;
};

struct HeroCardPlan {
    int32_t heroId = 0;  // a hero id, or a slot code
    int32_t teamIndex = 0;
    float x = 0;
    int32_t level = 0;
    int32_t unlockLevel = 0;
    std::optional<ExpBarPlan> bar;  // heroine cards only
    bool firstPlaced = false;       // the first card placed shows the role's gain
    bool ownHeroine = false;
};
inline constexpr float kHeroRowX[6] = {-230, -138, -46, 46, 138, 230};
std::vector<HeroCardPlan> planHeroRow(const module_drop::PBDropDetail& detail,
                                      const HeroRowInput& in);
ExpBarPlan expBarPlan(const module_drop::PBDropHeroDetail& d, bool roleColumn,
                      const HeroRowInput& in);

// Advice kinds of the defeat screen (1 to 7) and where each leads (a BattleFinishJumpTo value).
int32_t adviceJump(int32_t kind);
// Button x positions on one line centred on 0, 140 apart.
std::vector<float> adviceRow(size_t count);

// A sweep entry: the records shown as cells, the sums and whether the two experience sums agree.
struct SweepEntry {
    std::vector<module_props::PBPropsInfo> cells;
    int64_t exp = 0;
    int64_t heroExp = 0;
    int64_t silver = 0;
    bool expAgrees = true;
};
SweepEntry buildSweepEntry(const module_drop::PBDropList& list);
// The entry's height in the list: 206 for one row of five, 96 more for every further row,
// counting the records whose `props_info_id` is not 1, 2 or 14.
int32_t sweepEntryHeight(const module_battle::PBBattleDrop& drop);

}  // namespace features::battle
