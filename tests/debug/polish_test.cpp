// The condition evaluator: its arithmetic and condition rules as tables, the failures with
// their texts, and the seed cycle of "rand".
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "debug/polish.h"

namespace {

using debug::Polish;
using debug::PolishCondition;
using debug::PolishError;
using debug::PolishLogic;

// Runs the callable and returns the text of a PolishError it throws, so failures compare as plain
// strings. "(no failure)" stands for a normal return; checks that need only some failure compare
// against it with EXPECT_NE. An exception of another type is not caught here.
std::string failure(const std::function<void()>& run) {
    try {
        run();
    } catch (const PolishError& e) {
        return e.what();
    }
    return "(no failure)";
}

// The rows fix how operators group. Powers group from the left: "2^3^2" is (2^3)^2 = 64, not 2^9 =
// 512. The leading minus of "-2^2" applies after the power, giving -4. Blanks vanish before
// numbers are read, so "1 2+1" is 12+1 = 13.
TEST(Polish, ArithmeticFollowsItsOwnRules) {
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"1-2*3+4", -1}, {"2*-3", -6},   {"-2^2", -4},  {"2^3^2", 64},   {"7%4", 3},
        {"(1+2)*3", 9},  {"1 2+1", 13},  {"1.5*2", 3},  {"-(2+3)", -5},  {"10/4", 2.5f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Polish(c.text).calculate(), c.value) << c.text;
    // Division by zero is a value here, not a PolishError.
    EXPECT_EQ(Polish("1/0").calculate(), std::numeric_limits<float>::infinity());
}

TEST(Polish, FailuresSayWhat) {
    EXPECT_EQ(failure([] { Polish("(1+2").calculate(); }), "operator not OK : (");
    EXPECT_NE(failure([] { Polish("").calculate(); }), "(no failure)");
    // This row and the next only construct the object, so both texts must already be refused
    // there, before calculate().
    EXPECT_NE(failure([] { Polish("1a+2"); }), "(no failure)");
    EXPECT_NE(failure([] { Polish("1+2)"); }), "(no failure)");
    EXPECT_EQ(failure([] { Polish("x+1").calculate(); }), "no variables specified");
    // Lookup goes through all the sets: x comes from the second and y from the first, so x*3+y is
    // 2*3+1 = 7. A variable stored as NAN counts as not found, just like one that is absent.
    const debug::PolishVariables sets = {{{"y", 1.0f}}, {{"x", 2.0f}, {"n", NAN}}};
    EXPECT_FLOAT_EQ(Polish("x*3+y").calculate(&sets), 7);
    EXPECT_EQ(failure([&] { Polish("z").calculate(&sets); }), "variable not found exception  z");
    EXPECT_EQ(failure([&] { Polish("n").calculate(&sets); }), "variable not found exception  n");
}

TEST(Polish, RandUsesConsecutiveSeedsAndRepeatsAfter1025Draws) {
    std::vector<int32_t> seeds;
    const auto saved = Polish::randomDraw;
    Polish::randomDraw = [&](int32_t seed) {
        seeds.push_back(seed);
        // 1 << 30 is half of 2^31, which is why "rand" must give 0.5 for this draw.
        return 1 << 30;
    };
    // The counter is static and outlives each Polish object, so it is set to a known start.
    Polish::random_count = 0;
    const Polish rand("rand");
    EXPECT_FLOAT_EQ(rand.calculate(), 0.5f);
    for (int i = 1; i < 1026; ++i) rand.calculate();
    ASSERT_EQ(seeds.size(), 1026u);
    EXPECT_EQ(seeds[1], 1);
    EXPECT_EQ(seeds[1024], 1024);
    // Seeds 0 to 1024 make 1025 draws, so the 1026th starts again at 0.
    EXPECT_EQ(seeds[1025], 0);
    Polish::randomDraw = saved;
}

// "&&" and "||" have equal rank and run from left to right: "3>2 || 2>1 && 1>2" is (true) && false
// = false, where C++ would give true. "!" negates the whole comparison, so "!1>2" is true.
// Parentheses may hold a condition or arithmetic, and an empty text is false.
TEST(PolishCondition, ComparisonsAndConditions) {
    const struct {
        const char* text;
        bool result;
    } cases[] = {
        {"1>=1", true},
        {"1>2 || 2>1", true},
        {"1>2 && 2>1 || 3>2", true},   // the disjunction applies to the conjunction's result
        {"3>2 || 2>1 && 1>2", false},  // the conjunction applies to the disjunction's result
        {"!1>2", true},
        {"(1>2)", false},
        {"(1<2)&&(2<3)", true},
        {"!(1<2) || (2+1)*2==6", true},
        {"(1+2)*3>8", true},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PolishCondition(c.text).checkCondition(), c.result) << c.text;
}

TEST(PolishCondition, MalformedComparisonsAreRefused) {
    EXPECT_EQ(failure([] { PolishLogic("1=1"); }), "invalid polish condition : 1=1");
    EXPECT_EQ(failure([] { PolishLogic("1>2>3"); }), "invalid polish condition : 1>2>3");
    EXPECT_EQ(failure([] { PolishLogic(">1"); }), "invalid polish condition : >1");
    // "!" always negates, so the text before it is a statement without a comparison.
    EXPECT_EQ(failure([] { PolishCondition("1!=2"); }), "invalid polish condition : 1");
    EXPECT_EQ(failure([] { PolishCondition("x>1").checkCondition(); }), "no variables specified");
    EXPECT_NE(failure([] { PolishCondition("(1>2"); }), "(no failure)");
}

}  // namespace
