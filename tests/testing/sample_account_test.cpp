// The sandbox's own accounts: they open every feature of the client (the module-unlock table's
// highest opening level, a VIP level of the charge world's ladder with its exp), an account asked
// for as NAME:LEVEL takes that level, and a malformed ask is refused with why.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "protocol/module_props.pb.h"
#include "testing/server/world/charge_world.h"
#include "testing/server/world/player_state.h"

namespace {

namespace sampleprops = module_props;

// Holds the account's constants against the content table and the charge world's default ladder,
// so a change on either side that the other did not follow fails here.
TEST(SampleAccount, TheOpenAccountReachesTheHighestOpeningLevelAndVipLevel) {
    std::ifstream file(std::filesystem::path(VERMILION_CONTENT_DIR) /
                       "tables/module_unlock_config.json");
    ASSERT_TRUE(file);
    // An empty table would leave this at 0, which then has to match the constant like any other
    // result.
    std::int32_t highest = 0;
    for (const auto& row : nlohmann::json::parse(file))
        highest = std::max(highest, row.at("OpenLevel").get<std::int32_t>());
    EXPECT_EQ(testserver::kOpenLevel, highest) << "the table's highest opening level moved";

    const testserver::ChargeWorldSettings charge;
    // An assertion, not an expectation: the next line indexes the ladder and must not run on one
    // that is too short.
    ASSERT_GE(charge.vipThresholds.size(), static_cast<std::size_t>(testserver::kOpenVipLevel));
    // The ladder starts at VIP level 1, so level n has its threshold at index n - 1.
    EXPECT_EQ(testserver::kOpenVipExp, charge.vipThresholds[testserver::kOpenVipLevel - 1])
        << "the account's VIP exp is its level's threshold, so its header shows the way to the next";

    testserver::PlayerState state = testserver::sampleAccount("ann", "ann", 10002);
    // Set before the features are opened, because the point is that opening them raises a value
    // but does not cut a larger one: 50000 gold is still 50000 afterwards, while silver ends at a
    // million or more.
    state.values[sampleprops::NUMERICAL_GOLD] = 50000;  // more than the opening gives stays
    testserver::openEveryFeature(state);
    EXPECT_EQ(state.level, testserver::kOpenLevel);
    EXPECT_EQ(state.vipLevel, testserver::kOpenVipLevel);
    EXPECT_EQ(state.value(sampleprops::NUMERICAL_VIPEXP), testserver::kOpenVipExp);
    EXPECT_EQ(state.value(sampleprops::NUMERICAL_GOLD), 50000);
    EXPECT_GE(state.value(sampleprops::NUMERICAL_SILVER), 1000000);
}

TEST(SampleAccount, AnAccountIsAskedForAsNameOrNameAndLevel) {
    const struct {
        const char* spec;
        bool ok;
        const char* name;
        int level;  // 0: none asked for
        const char* why;
    } cases[] = {
        {"ann", true, "ann", 0, ""},
        {"ann:2", true, "ann", 2, ""},
        {"mei.li-2_x:200", true, "mei.li-2_x", 200, ""},
        {"ann:0", false, "", 0, "'0' is no level for ann (1 to 200)"},
        {"ann:201", false, "", 0, "'201' is no level for ann (1 to 200)"},
        {"ann:", false, "", 0, "'' is no level for ann (1 to 200)"},
        {"ann:x2", false, "", 0, "'x2' is no level for ann (1 to 200)"},
        {"ann:99999999999", false, "", 0, "'99999999999' is no level for ann (1 to 200)"},
        {":12", false, "", 0, "'' is no account name (letters, digits, _ . -)"},
        {"an n", false, "", 0, "'an n' is no account name (letters, digits, _ . -)"},
    };
    for (const auto& c : cases) {
        std::string name;
        std::optional<std::int32_t> level;
        std::string why;
        EXPECT_EQ(testserver::parseAccountSpec(c.spec, name, level, why), c.ok) << c.spec;
        // After a refusal only the reason is compared; what the name and level hold then is left
        // open.
        if (c.ok) {
            EXPECT_EQ(name, c.name) << c.spec;
            // An absent level reads as 0 here. That cannot hide a parsed 0, since "ann:0" is
            // itself refused.
            EXPECT_EQ(level.value_or(0), c.level) << c.spec;
        } else {
            EXPECT_EQ(why, c.why) << c.spec;
        }
    }
}

}  // namespace
