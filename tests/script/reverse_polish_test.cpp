/*
 * Checks the expression evaluator in its two phases: construction parses the text into items in
 * reverse Polish order, and calculate runs them with optional variable maps. Syntax errors are
 * expected from the constructor as ReversePolishException with a position, while trouble with
 * variables appears in calculate as ScriptError. The value and error tables cover the grammar, and
 * the later tests cover name lookup, item order and the random numbers. The random seed is shared
 * by all expressions, so its fixture saves and restores it.
 */
#include "script/reverse_polish.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using script::ReversePolish;
using script::ReversePolishException;
using script::ScriptError;

namespace {

// Parses and calculates in one go without variable maps, so it suits texts made of numbers,
// constants and functions.
double eval(const char* text) {
    return ReversePolish(text).calculate();
}

struct ValueCase {
    const char* text;
    double expected;
};

class ExpressionValue : public testing::TestWithParam<ValueCase> {};

// EXPECT_DOUBLE_EQ allows a few units in the last place, which results of functions such as log
// and sin may need.
TEST_P(ExpressionValue, Evaluates) {
    const ValueCase& c = GetParam();
    EXPECT_DOUBLE_EQ(eval(c.text), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExpressionValue,
    testing::Values(
        ValueCase{"", 0}, ValueCase{"   \t ", 0}, ValueCase{"1+2*3", 7}, ValueCase{"(1+2)*3", 9},
        ValueCase{"2^3^2", 64}, ValueCase{"-2^2", -4}, ValueCase{"-2+3", 1}, ValueCase{"+3", 3},
        ValueCase{"2*(-3)", -6}, ValueCase{"10-4-3", 3}, ValueCase{"24/4/3", 2},
        ValueCase{"2*3%4", 2}, ValueCase{"max(4,9,2)", 9}, ValueCase{"min(4)", 4},
        ValueCase{"max(-1, -7)", -1}, ValueCase{"abs (-3)", 3}, ValueCase{"round(2.5)", 2},
        ValueCase{"round(3.5)", 4}, ValueCase{"round(-2.5)", -2}, ValueCase{"round(2.4)", 2},
        ValueCase{"log(8,2)", 3}, ValueCase{"atan2(1,0)", M_PI / 2}, ValueCase{"5%3", 2},
        ValueCase{"-5%3", -2}, ValueCase{"1e3+0.5", 1000.5}, ValueCase{"2.5E1", 25},
        ValueCase{"pow(2, 10)", 1024}, ValueCase{"sqrt(16)+ceil(1.2)+floor(1.8)", 7},
        ValueCase{"lg(1000)", 3}, ValueCase{"ln(E)", 1}, ValueCase{"exp(0)+cos(0)+cosh(0)", 3},
        ValueCase{"sin(PI/2)", 1}, ValueCase{"sign(-4)+sign(0)+sign(9)", 0},
        ValueCase{"tan(0)+tanh(0)+sinh(0)+asin(0)+atan(0)", 0}, ValueCase{"acos(1)", 0},
        ValueCase{"max(1, min(5, 3)*2)", 6}, ValueCase{"((2))", 2}, ValueCase{"-(2+3)", -5}),
    [](const testing::TestParamInfo<ValueCase>& info) {
        // The index keeps names unique and non-empty: the blank first text becomes "0_", and
        // "1+2*3" becomes "2_1_2_3".
        return scripttest::caseName(info.index, info.param.text);
    });

TEST(ExpressionValue, DivisionFollowsFloatingPointRules) {
    EXPECT_EQ(eval("1/0"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(eval("-1/0"), -std::numeric_limits<double>::infinity());
    // NaN compares unequal even to itself, so this needs isnan where the infinities can use
    // EXPECT_EQ.
    EXPECT_TRUE(std::isnan(eval("0/0")));
}

// An expected failure. The index is the position the exception reports, or -1 when the statement
// as a whole is incomplete and no single character is to blame.
struct ExpressionErrorCase {
    const char* text;
    const char* message;
    int index;
};

class ExpressionError : public testing::TestWithParam<ExpressionErrorCase> {};

TEST_P(ExpressionError, ThrowsWithMessageAndPosition) {
    const ExpressionErrorCase& c = GetParam();
    try {
        // Construction alone has to throw; calculate is not called, which proves that these errors
        // are found while parsing.
        ReversePolish rp(c.text);
        FAIL() << "no error for " << c.text;
    } catch (const ReversePolishException& e) {
        EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        EXPECT_EQ(e.index(), c.index) << c.text;
        // The exception has to carry the full source text, so that a handler can show it beside
        // the position.
        EXPECT_EQ(e.statement(), c.text);
    }
}

// The position depends on the error. A malformed number reports where it starts, so "1+1e" gives
// 2. A wrong parameter count points at the closing parenthesis, 7 in "abs(1,2)", though the
// message does not mention it. A second value without an operator is noticed after it has been
// read, so "1 2" gives 3, the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Table, ExpressionError,
    testing::Values(
        ExpressionErrorCase{"2*-3", "unexpected operator '-', at index : 2", 2},
        ExpressionErrorCase{"*2", "unexpected operator '*', at index : 0", 0},
        ExpressionErrorCase{"(^2)", "unexpected operator '^', at index : 1", 1},
        ExpressionErrorCase{"1 2", "an operator is expected, at index : 3", 3},
        ExpressionErrorCase{"x y", "an operator is expected, at index : 3", 3},
        ExpressionErrorCase{"1+", "statement end with operator", -1},
        ExpressionErrorCase{"max(1,2", "one or more ')' required in the statement", -1},
        ExpressionErrorCase{"((1)", "one or more ')' required in the statement", -1},
        ExpressionErrorCase{"()", "therw is nothing between '(' and ')', at index : 1", 1},
        ExpressionErrorCase{"( )", "therw is nothing between '(' and ')', at index : 2", 2},
        ExpressionErrorCase{"(1,2)", "unexpected ',', at index : 2", 2},
        ExpressionErrorCase{"1,2", "unexpected ',', at index : 1", 1},
        ExpressionErrorCase{"max(,1)", "unexpected ',', at index : 4", 4},
        ExpressionErrorCase{"max(1,)", "unexpected ')', at index : 6", 6},
        ExpressionErrorCase{"1)", "unexpected ')', at index : 1", 1},
        ExpressionErrorCase{"(1+)", "unexpected ')', at index : 3", 3},
        ExpressionErrorCase{"abs(1,2)", "function 'abs' requires 1 parameters.", 7},
        ExpressionErrorCase{"pow(2)", "function 'pow' requires 2 parameters.", 5},
        ExpressionErrorCase{"abs", "no '(' followed by function : abs, at index : 3", 3},
        ExpressionErrorCase{"abs+1", "no '(' followed by function : abs, at index : 3", 3},
        ExpressionErrorCase{"3a", "unparsable number : 3a, at index : 0", 0},
        ExpressionErrorCase{"1+1e", "unparsable number : 1e, at index : 2", 2},
        ExpressionErrorCase{"1.2.3", "unparsable number : 1.2.3, at index : 0", 0},
        // A sign is an operator, so a negative exponent cannot be written.
        ExpressionErrorCase{"2.5e-1", "unparsable number : 2.5e, at index : 0", 0},
        ExpressionErrorCase{"a#b", "unexpected char '#', at index : 1", 1},
        ExpressionErrorCase{"x[1]", "unexpected char '[', at index : 1", 1},
        ExpressionErrorCase{"1+\xc3\xa9", "unexpected char '\xc3\xa9', at index : 2", 2},
        // The position counts 16-bit units: the two-byte character before counts as one.
        ExpressionErrorCase{"\xc3\xa9", "unexpected char '\xc3\xa9', at index : 0", 0},
        // A parenthesis right after a value is refused rather than dropping the value.
        ExpressionErrorCase{"(1)(2)", "an operator is expected, at index : 3", 3},
        ExpressionErrorCase{"2(3)", "an operator is expected, at index : 1", 1},
        ExpressionErrorCase{"x (3)", "an operator is expected, at index : 2", 2},
        ExpressionErrorCase{"abs(1)(2)", "an operator is expected, at index : 6", 6}),
    [](const testing::TestParamInfo<ExpressionErrorCase>& info) {
        // "1+" and "1)" both turn into "1_", so it is the index that tells such rows apart.
        return scripttest::caseName(info.index, info.param.text);
    });

TEST(ExpressionError, EveryIllegalCharacterIsRefusedInAName) {
    // The letter in front puts each character at position 1, inside a name that has already begun.
    for (char c : std::string("~`!@#$&=;:'\"?<>\\|[]{}")) {
        std::string text = std::string("a") + c;
        try {
            ReversePolish rp(text);
            // Records the failure and goes on, so one run lists each character that was wrongly
            // accepted.
            ADD_FAILURE() << "accepted " << text;
        } catch (const ReversePolishException& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("unexpected char '") + c + "', at index : 1");
        }
    }
}

TEST(ExpressionNames, CaseMattersAndOddNamesAreVariables) {
    // "Max" and "pi" differ from the function max and the constant PI by case alone, so they are
    // free as variable names. ".5" is a name too, because it does not begin with a digit; with the
    // value 5 in the map, a parse as the number 0.5 would show.
    script::DoubleVariableMaps maps{{{"Max", 1}, {"pi", 2}, {"x.y", 3}, {"_a1", 4}, {".5", 5}}};
    EXPECT_EQ(ReversePolish("Max+pi*10").calculate(maps), 21);
    EXPECT_EQ(ReversePolish("x.y").calculate(maps), 3);
    EXPECT_EQ(ReversePolish("_a1").calculate(maps), 4);
    EXPECT_EQ(ReversePolish(".5").calculate(maps), 5);
    EXPECT_DOUBLE_EQ(ReversePolish("PI").calculate(), M_PI);
    EXPECT_DOUBLE_EQ(ReversePolish("E").calculate(), M_E);
}

TEST(ExpressionVariables, GetterWinsAndNanHandsOnToTheMaps) {
    script::DoubleVariableMaps maps{{{"x", 7}, {"y", 8}}};
    ReversePolish rp("x*10+y");
    // NaN is the getter's way of saying that it does not know a name. x comes from the getter as 5
    // despite the 7 in the map, y falls through to the map's 8, and the result is 5 * 10 + 8 = 58.
    rp.variableGetterFunction = [](const std::string& name) {
        return name == "x" ? 5.0 : std::numeric_limits<double>::quiet_NaN();
    };
    EXPECT_EQ(rp.calculate(maps), 58);

    ReversePolish alone("x");
    try {
        alone.calculate();
        FAIL();
    } catch (const ReversePolishException&) {
        FAIL() << "a missing variable is a general error";
    } catch (const ScriptError& e) {
        EXPECT_STREQ(e.what(), "variable not found ...  x");
    }
    alone.variableGetterFunction = [](const std::string&) {
        return std::numeric_limits<double>::quiet_NaN();
    };
    // With no maps to fall back on, a NaN from the getter ends as a missing variable and not as a
    // NaN result.
    EXPECT_THROW(alone.calculate(), ScriptError);
    // The first map is empty, so the lookup has to go on to the second. The same object calculates
    // normally after its earlier failures, and 2.5 converts from float to double exactly.
    EXPECT_EQ(alone.calculate(script::FloatVariableMaps{{}, {{"x", 2.5f}}}), 2.5);
}

// The opposite of the getter's rule: a NaN found in a map is a real value and flows through the
// sum.
TEST(ExpressionVariables, MapValueNanIsUsedUnchanged) {
    script::DoubleVariableMaps maps{{{"x", std::numeric_limits<double>::quiet_NaN()}}};
    EXPECT_TRUE(std::isnan(ReversePolish("x+1").calculate(maps)));
}

TEST(ExpressionVariables, ReservedAndDuplicateKeysFailOnEveryCall) {
    // Runs the call and returns the error text, or "no error", so that each case below is a single
    // comparison.
    auto message = [](auto&& f) {
        try {
            f();
        } catch (const ScriptError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // The expression uses no variables at all, so the failures below show that calculate checks
    // the keys themselves, not just the names it looks up.
    ReversePolish rp("1");
    EXPECT_EQ(message([&] {
                  rp.calculate(script::DoubleVariableMaps{{{"PI", 1}}});
              }),
              "invalid variable name : PI");
    EXPECT_EQ(message([&] {
                  rp.calculate(script::FloatVariableMaps{{{"max", 1}}});
              }),
              "invalid variable name : max");
    EXPECT_EQ(message([&] {
                  rp.calculate(script::DoubleVariableMaps{{{"rand", 1}}});
              }),
              "invalid variable name : rand");
    // A name may appear in one map of the set; a repeat in another map is an error, not an
    // override.
    EXPECT_EQ(message([&] {
                  rp.calculate(script::DoubleVariableMaps{{{"a", 1}}, {{"a", 2}}});
              }),
              "duplicate variable name : a");
    EXPECT_EQ(rp.calculate(script::DoubleVariableMaps{{{"a", 1}}, {{"b", 2}}}), 1);
}

// The leading minus is stored as a subtraction from an inserted 0, which gives 0 2 x ^ - for the
// first term. The power comes out before the minus, and this is why -2^2 is -4. The function item
// records its number of arguments, since max accepts a varying number.
TEST(ExpressionItems, ConvertToReversePolishOrderWithTextForms) {
    ReversePolish rp("-2^x+max(1,2)");
    std::vector<std::string> texts;
    for (const auto& item : rp.items()) texts.push_back(item.toString());
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "[_ItemNumber: value=0]", "[_ItemNumber: value=2]", "[_ItemVariable: value=x]",
                  "[_ItemOperator: value=^]", "[_ItemOperator: value=-]", "[_ItemNumber: value=1]",
                  "[_ItemNumber: value=2]", "[_ItemFunction: value=max, param=2]",
                  "[_ItemOperator: value=+]"}));
}

// The seed is static state. Restoring it in TearDown, which runs after a failed assertion too,
// keeps the other tests independent of the order they run in.
class RandomSeed : public testing::Test {
protected:
    void SetUp() override { m_saved = ReversePolish::randomSeed(); }
    void TearDown() override { ReversePolish::setRandomSeed(m_saved); }
    int32_t m_saved = 0;
};

TEST_F(RandomSeed, EachUseTakesTheNextSeedAndWrapsAfterTheLast) {
    // First values of the classic subtractive generator for seeds 0 and 1.
    EXPECT_NEAR(ReversePolish::subtractiveFirstSample(0), 0.7262432699679598, 1e-15);
    EXPECT_NEAR(ReversePolish::subtractiveFirstSample(1), 0.24866858415709278, 1e-15);

    // One parsed expression is calculated twice: the first use takes seed 0, the second seed 1,
    // and 2 is left for the next. The value is drawn on each calculation, not fixed while parsing.
    ReversePolish::setRandomSeed(0);
    ReversePolish rp("rand");
    const double first = rp.calculate();
    EXPECT_EQ(first, ReversePolish::subtractiveFirstSample(0));
    EXPECT_EQ(rp.calculate(), ReversePolish::subtractiveFirstSample(1));
    EXPECT_EQ(ReversePolish::randomSeed(), 2);

    // 0x100000 is the last seed and is itself still used before the count returns to 0.
    ReversePolish::setRandomSeed(0x100000);
    const double last = ReversePolish::random();
    EXPECT_EQ(last, ReversePolish::subtractiveFirstSample(0x100000));
    EXPECT_EQ(ReversePolish::randomSeed(), 0);
    // Back at seed 0, random() repeats the value that "rand" gave at the start, so the function
    // and the expression draw from the same seed.
    EXPECT_EQ(ReversePolish::random(), first);

    // Samples have to lie in the half-open range from 0 to 1, with 1 itself excluded.
    for (int seed = 0; seed < 2000; ++seed) {
        double v = ReversePolish::subtractiveFirstSample(seed);
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
    }
}

}  // namespace
