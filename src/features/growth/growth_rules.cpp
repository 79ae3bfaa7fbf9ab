/*
 * Turns plain values into decisions for the growth screens, without touching a widget or a cache.
 * The functions keep no state between calls, so a screen gathers the inputs, asks once and acts on
 * the answer. Where several tests are chained, the first match decides, so their order is part of
 * the result.
 */
#include "features/growth/growth_rules.h"

#include "engine/log.h"
#include "protocol/module_hero.pb.h"

namespace features::growth {

// With count 0 the item source wins even when the hero is at the player's level. Experience equal
// to the cap still sends: heroExp 500 against capExp 500 gives Send, 501 gives OverflowToast.
BookUse decideBookUse(const BookUseInput& in, int bookId, int count) {
    if (in.pending || bookId < 1) return BookUse::Ignore;
    if (count < 1) return BookUse::ItemSource;
    if (!in.hasHero) return BookUse::Ignore;
    if (in.heroLevel >= in.playerLevel) return BookUse::MaxLevelToast;
    if (in.isMax || !in.capExp) return BookUse::Ignore;
    if (in.heroExp > *in.capExp) return BookUse::OverflowToast;
    return BookUse::Send;
}

std::optional<int> firstHeldBook(const std::vector<int>& counts) {
    for (std::size_t i = 0; i < counts.size() && i < std::size(kExpBookIds); ++i)
        if (counts[i] >= 1) return static_cast<int>(i);
    return std::nullopt;
}

// Totals are cumulative: exp 250 with levelExp 200 and nextExp 300 gives 50 of 100.
ExpShown expShown(std::int64_t exp, std::int64_t levelExp, std::optional<std::int64_t> nextExp) {
    if (!nextExp) return {exp, exp};
    return {exp - levelExp, *nextExp - levelExp};
}

TrainButtons trainButtons(int lifeMax, int atk, int wuliDef, int fashuDef) {
    const int values[] = {lifeMax, atk, wuliDef, fashuDef};
    bool loss = false;
    bool gain = false;
    // One loss outweighs the gains: 5, -2, 0, 0 shows both buttons, 5, 0, 0, 0 only replace, and
    // four zeros only train.
    for (int v : values) {
        loss = loss || v < 0;
        gain = gain || v > 0;
    }
    TrainButtons b;
    if (loss) {
        b.train = b.replace = true;
        b.replaceY = TrainButtons::kUpperY;
        b.trainY = TrainButtons::kLowerY;
    } else if (gain) {
        b.replace = true;
        b.replaceY = TrainButtons::kLowerY;
    } else {
        b.train = true;
        b.trainY = TrainButtons::kLowerY;
    }
    return b;
}

TrainCosts trainCosts(const std::vector<module_hero::PBHeroTrainMethod>& methods) {
    TrainCosts c;
    const std::size_t offered = std::min<std::size_t>(methods.size(), 3);
    c.perMethod.assign(offered, 0);
    c.secondCost.assign(offered, 0);
    static const char* const kErrors[] = {"Consume1 is Error", "Consume2 is Error", "Consume3 is Error"};
    for (std::size_t m = 0; m < offered; ++m) {
        const auto& list = methods[m].consume().props_list();
        const int needed = m == 0 ? 1 : 2;
        if (list.size() < needed) {
            engine::Log::error(kErrors[m]);
            break;
        }
        // Method 0 must come first, because the id taken here sorts the entries of the later
        // methods.
        if (m == 0) c.stuffId = list.Get(0).props_info_id();
        for (const auto& cost : list) {
            if (cost.props_info_id() == c.stuffId)
                c.perMethod[m] += cost.props_num();
            else if (m > 0)
                c.secondCost[m] = cost.props_num();
        }
    }
    if (c.stuffId < 1 && !methods.empty()) engine::Log::error("StuffID is not Init ");
    return c;
}

EvolveCheck evolveCheck(int heroLevel, int needLevel, int souls, int needSouls,
                        std::int64_t silver, std::int64_t cost) {
    if (heroLevel < needLevel) return EvolveCheck::LevelShort;
    if (souls < needSouls) return EvolveCheck::SoulsShort;
    if (silver < cost) return EvolveCheck::SilverShort;
    return EvolveCheck::Ready;
}

// Both branches meet at 72, which gives 80.
int soulBackgroundWidth(int labelWidth) { return labelWidth <= 72 ? labelWidth + 8 : 80; }

std::string unlockFrameName(int iconColor) {
    static const char* const kFrames[] = {"gray", "green", "blue", "purple", "orange", "orange"};
    // Colours 5 and 6 share the orange frame.
    if (iconColor < 1 || iconColor > 6) return {};
    return std::string("textures/icons/item/frame/card_frame_") + kFrames[iconColor - 1] + "_s.png";
}

}  // namespace features::growth
