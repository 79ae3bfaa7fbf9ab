/*
 * Turns drop messages and the player's state into plain values the screens can draw: cells, sums,
 * titles, card places and bar positions. Both drop lists are split alike: type 0 records are
 * skipped, non-numerical ones and beads become cells, and the other numerical kinds are summed,
 * logged or left out. planHeroRow calls expBarPlan for the heroine cards it places. Nothing is
 * kept between calls, and what is needed of the player comes in through HeroRowInput, whose
 * callbacks are each checked before use.
 */
#include "features/battle/result_rules.h"

#include "engine/log.h"

namespace features::battle {

namespace {

// Stands for a whole sum as one cell, with the kind in both id fields.
module_props::PBPropsInfo numericalRecord(int32_t kind, int64_t sum) {
    module_props::PBPropsInfo p;
    p.set_props_type(numerical::kType);
    p.set_props_id(kind);
    p.set_props_info_id(kind);
    p.set_props_num(static_cast<int32_t>(sum));
    return p;
}

}  // namespace

WinStrip buildWinStrip(const module_drop::PBDropList& list) {
    WinStrip s;
    for (const module_props::PBPropsInfo& p : list.props_list()) {
        if (p.props_type() == 0) continue;
        if (p.props_type() != numerical::kType) {
            s.shown.push_back(p);
            continue;
        }
        switch (p.props_id()) {
            case numerical::kExp: s.roleExp += p.props_num(); break;
            case numerical::kSilver: s.silver += p.props_num(); break;
            // Three kinds share one sum: 10 gold, 5 bound gold and 3 gold volume later show as a
            // single bound-gold record of 18.
            case numerical::kGold:
            case numerical::kBindGold:
            case numerical::kGoldVolume: s.gold += p.props_num(); break;
            case numerical::kHeroSoul: s.soul += p.props_num(); break;
            case numerical::kHeroExp: s.heroExp += p.props_num(); break;
            case numerical::kGuildContribution: s.contribution += p.props_num(); break;
            // Beads are numerical but stay a cell of their own, in their place among the listed
            // records.
            case numerical::kBead: s.shown.push_back(p); break;
            default: break;  // other numerical kinds are not shown
        }
    }
    // Each goes to the front in turn, so the strip reads souls, silver, contribution, gold.
    const std::pair<int32_t, int64_t> leaders[] = {{numerical::kBindGold, s.gold},
                                                   {numerical::kGuildContribution, s.contribution},
                                                   {numerical::kSilver, s.silver},
                                                   {numerical::kHeroSoul, s.soul}};
    // The table runs opposite to the reading order, because each insert pushes the earlier ones
    // right: with silver 500 and gold 20, gold goes in first and silver then lands before it. A
    // sum of 0 adds no cell.
    for (const auto& [kind, sum] : leaders) {
        if (sum > 0) s.shown.insert(s.shown.begin(), numericalRecord(kind, sum));
    }
    return s;
}

ResultTitle winTitle(int32_t stars, bool starsOn) {
    // Checked before the rating, so with stars off even a 3 gives the plain title and no tip.
    if (!starsOn) return {"txt_zhandoujieshu", ""};
    switch (stars) {
        case 1: return {"txt_xiansheng", "BattleWinStar1"};
        case 2: return {"txt_shengli", "BattleWinStar2"};
        case 3: return {"txt_wansheng", "BattleWinStar3"};
        default: return {"txt_shengli", ""};
    }
}

ResultTitle loseTitle(int32_t stars) {
    switch (stars) {
        case 1: return {"txt_xibai", "BattleLoseStar1"};
        case 2: return {"txt_shibai", "BattleLoseStar2"};
        case 3: return {"txt_wanbai", "BattleLoseStar3"};
        default: return {"txt_shibai", ""};
    }
}

// Turns cumulative experience into progress within a level. With bases 300, 500 and 800 for levels
// 3, 4 and 5, going from level 3 at 350 to level 4 at 620 starts at 50 of 200, ends at 120 of 300
// and wraps once.
ExpBarPlan expBarPlan(const module_drop::PBDropHeroDetail& d, bool roleColumn,
                      const HeroRowInput& in) {
    ExpBarPlan plan;
    // A missing callback counts as a missing table row, so it also leads to the full bar below.
    auto base = [&](int32_t level) { return in.base ? in.base(level, roleColumn) : std::nullopt; };
    const auto nextOfNew = base(d.new_lvl() + 1);
    const auto baseNew = base(d.new_lvl());
    const auto baseOld = base(d.old_lvl());
    const auto nextOfOld = base(d.old_lvl() + 1);
    if (!nextOfNew || !baseNew || !baseOld || !nextOfOld) {
        // The highest level: the bar stays full.
        const float full = d.new_exp() > 0 ? static_cast<float>(d.new_exp()) : 1.0f;
        // Value and total are equal, which reads as full; the fallback of 1 above keeps the total
        // from being 0.
        plan = {full, full, full, full, 0};
        return plan;
    }
    plan.startVal = static_cast<float>(d.old_exp() - *baseOld);
    plan.startTotal = static_cast<float>(*nextOfOld - *baseOld);
    plan.endVal = static_cast<float>(d.new_exp() - *baseNew);
    plan.endTotal = static_cast<float>(*nextOfNew - *baseNew);
    plan.wraps = d.new_lvl() - d.old_lvl();
    return plan;
}

// Walks the six team indexes and gives each placed card the next free x, so teamIndex and screen
// position can differ.
std::vector<HeroCardPlan> planHeroRow(const module_drop::PBDropDetail& detail,
                                      const HeroRowInput& in) {
    std::vector<HeroCardPlan> row;
    size_t next = 0;
    for (int32_t index = 0; index < 6; ++index) {
        HeroCardPlan card;
        card.teamIndex = index;
        if (index < in.teamSize) {
            const std::optional<int32_t> hero = in.heroAt ? in.heroAt(index) : std::nullopt;
            // A skipped index uses up no position: in a team of three without a drop detail for
            // index 1, index 2 moves up to x -138.
            if (!hero) continue;
            const module_drop::PBDropHeroDetail* found = nullptr;
            for (const auto& d : detail.hero_detail()) {
                if (d.team_pos() == index) found = &d;  // the last one wins
            }
            if (!found) continue;
            card.heroId = *hero;
            card.ownHeroine = in.isOwnHeroine && in.isOwnHeroine(index);
            card.level = found->new_lvl();
            // Only index 0 reads the role column of the level table; the other heroines read the
            // hero column.
            card.bar = expBarPlan(*found, index == 0, in);
        } else if (index >= in.unlockArmCount) {
            // Tested before the show level, so a locked slot stays locked whatever the player's
            // level.
            card.heroId = slot::kLocked;
        } else if (in.playerLevel < in.showLevel) {
            card.heroId = slot::kBelowShowLevel;
        } else {
            card.heroId = slot::kOpenEmpty;
        }
        // Slot codes are negative, so only cards without a heroine ask for an unlock level.
        if (card.heroId < 0 && in.unlockLevelByPos) card.unlockLevel = in.unlockLevelByPos(index);
        // Must be read before the increment on the next line. It marks the first card placed,
        // which need not be team index 0.
        card.firstPlaced = next == 0;
        card.x = kHeroRowX[next++];
        row.push_back(card);
    }
    return row;
}

int32_t adviceJump(int32_t kind) {
    switch (kind) {
        case 1: return 1;           // draw cards
        case 2: case 5: return 2;   // the formation
        case 3: case 4: case 6: return 3;  // equipment
        case 7: return 10;          // gem inlay
        default: return 0;
    }
}

// Three buttons stand at -140, 0 and 140, two at -70 and 70. For a count of 0 the loop never runs,
// so count - 1 is never worked out.
std::vector<float> adviceRow(size_t count) {
    std::vector<float> xs;
    for (size_t i = 0; i < count; ++i) {
        xs.push_back(140.0f * static_cast<float>(i) - 70.0f * static_cast<float>(count - 1));
    }
    return xs;
}

SweepEntry buildSweepEntry(const module_drop::PBDropList& list) {
    SweepEntry e;
    for (const module_props::PBPropsInfo& p : list.props_list()) {
        if (p.props_type() == 0) continue;
        if (p.props_type() != numerical::kType) {
            e.cells.push_back(p);
            continue;
        }
        switch (p.props_id()) {
            case numerical::kExp: e.exp += p.props_num(); break;
            case numerical::kSilver:
                e.silver += p.props_num();
                engine::Log::info("sweep: silver " + std::to_string(p.props_num()));
                break;
            case numerical::kGold:
            case numerical::kBindGold:
            case numerical::kGoldVolume:
                // Gold of these three kinds is only logged here; it enters neither the cells nor a
                // sum.
                engine::Log::info("sweep: gold kind " + std::to_string(p.props_id()) + " " +
                                  std::to_string(p.props_num()));
                break;
            case numerical::kHeroExp: e.heroExp += p.props_num(); break;
            case numerical::kBead: e.cells.push_back(p); break;
            default: break;
        }
    }
    // Also true when the list holds neither kind of experience, since both sums are then 0.
    e.expAgrees = e.exp == e.heroExp;
    return e;
}

int32_t sweepEntryHeight(const module_battle::PBBattleDrop& drop) {
    int32_t k = 0;
    for (const auto& p : drop.drop_list().props_list()) {
        const int32_t info = p.props_info_id();
        if (info != 1 && info != 2 && info != 14) ++k;
    }
    // Rounds up to rows of five: 5 records give 9 / 5 = 1 row and a height of 206, 6 give 10 / 5 =
    // 2 rows and 302. With none counted, the height is still that of one row.
    const int32_t rows = k == 0 ? 1 : (k + 4) / 5;
    return 206 + 96 * (rows - 1);
}

}  // namespace features::battle
