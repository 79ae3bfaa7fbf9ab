/*
 * Checks that a loading tip is drawn from the tips whose kind is in the bit mask and whose level
 * range holds the player's level. As a draw returns one tip at random, the test gathers many draws
 * per case into a set and compares that with the full list of candidates.
 */
#include "ui/framework/loading_tip_config.h"

#include "config/db_configs.pb.h"

#include "engine/world.h"

#include <gtest/gtest.h>

#include <set>

using ui::LoadingTipConfig;
using ui::LoadingTipData;

TEST(LoadingTips, KindBitsAndLevelRangeChooseTheCandidates) {
    const std::vector<LoadingTipData> tips = {
        {1, 0, 0, "any level", ""},
        {1, 10, 20, "ten to twenty", ""},
        {2, 0, 0, "motto", ""},
    };
    struct Case {
        int bits, level;
        std::vector<std::string> possible;
    };
    // A range of 0 to 0 means no level limit, and both ends of 10 to 20 are included, so 20 still
    // matches and 21 does not. Mask 3 admits kinds 1 and 2 together; mask 4 matches no tip, and
    // pick then returns nothing.
    const Case cases[] = {
        {1, 5, {"any level"}},
        {1, 10, {"any level", "ten to twenty"}},
        {1, 20, {"any level", "ten to twenty"}},
        {1, 21, {"any level"}},
        {3, 21, {"any level", "motto"}},
        {2, 15, {"motto"}},
        {4, 15, {}},
    };
    engine::Random random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bits " << c.bits << " level " << c.level);
        std::set<std::string> seen;
        for (int i = 0; i < 40; ++i) {
            auto tip = LoadingTipConfig::pick(tips, c.bits, c.level, random);
            if (tip) seen.insert(tip->content);
        }
        EXPECT_EQ(seen, std::set<std::string>(c.possible.begin(), c.possible.end()));
    }
}
