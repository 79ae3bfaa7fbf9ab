// The decimal parser: the whole text or nothing, the sign rules and the range of each type.
#include "engine/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using engine::parseDecimal;
using engine::PlusSign;

// One row of the table. The name becomes part of the generated test's name, so it must be unique
// and made of letters and digits only; an expected nullopt means the text is refused.
struct IntCase {
    const char* name;
    std::string text;
    PlusSign plus;
    std::optional<int32_t> expected;
};

class DecimalInt32 : public testing::TestWithParam<IntCase> {};

TEST_P(DecimalInt32, ParsesTheWholeTextOrNothing) {
    const IntCase& c = GetParam();
    // The text is printed between quotes so that a leading or trailing blank shows up in a
    // failure.
    EXPECT_EQ(parseDecimal<int32_t>(c.text, c.plus), c.expected) << '"' << c.text << '"';
}

// The limits of the type parse, and one step beyond them gives nothing instead of a wrapped or
// clamped number. Accepting a plus allows one sign only: "+5" is 5, but "+-5" is refused.
const IntCase kIntCases[] = {
    {"Plain", "42", PlusSign::Refused, 42},
    {"Zero", "0", PlusSign::Refused, 0},
    {"LeadingZeros", "007", PlusSign::Refused, 7},
    {"Negative", "-15", PlusSign::Refused, -15},
    {"Empty", "", PlusSign::Refused, std::nullopt},
    {"SignAlone", "-", PlusSign::Refused, std::nullopt},
    {"PlusRefused", "+5", PlusSign::Refused, std::nullopt},
    {"PlusAccepted", "+5", PlusSign::Accepted, 5},
    {"PlusAloneAccepted", "+", PlusSign::Accepted, std::nullopt},
    {"PlusThenMinus", "+-5", PlusSign::Accepted, std::nullopt},
    {"DoubleMinus", "--5", PlusSign::Refused, std::nullopt},
    {"TrailingText", "12abc", PlusSign::Refused, std::nullopt},
    {"TrailingBlank", "12 ", PlusSign::Refused, std::nullopt},
    {"LeadingBlank", " 12", PlusSign::Refused, std::nullopt},
    {"Fraction", "1.5", PlusSign::Refused, std::nullopt},
    {"Hex", "0x10", PlusSign::Refused, std::nullopt},
    {"Largest", "2147483647", PlusSign::Refused, INT32_MAX},
    {"Smallest", "-2147483648", PlusSign::Refused, INT32_MIN},
    {"Overflow", "2147483648", PlusSign::Refused, std::nullopt},
    {"Underflow", "-2147483649", PlusSign::Refused, std::nullopt},
    {"FarOverflow", "99999999999999999999", PlusSign::Accepted, std::nullopt},
};

// Without the naming function the cases would be told apart only by their index.
INSTANTIATE_TEST_SUITE_P(Cases, DecimalInt32, testing::ValuesIn(kIntCases),
                         [](const testing::TestParamInfo<IntCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Decimal, EachTypeKeepsItsOwnRange) {
    // One more than INT32_MAX, refused for int32_t in the table above, fits here.
    EXPECT_EQ(parseDecimal<int64_t>("2147483648"), 2147483648LL);
    // One more than INT64_MAX.
    EXPECT_EQ(parseDecimal<int64_t>("9223372036854775808"), std::nullopt);
    EXPECT_EQ(parseDecimal<uint32_t>("4294967295"), UINT32_MAX);
    EXPECT_EQ(parseDecimal<uint32_t>("4294967296"), std::nullopt);
    // An unsigned type takes no sign at all.
    EXPECT_EQ(parseDecimal<uint32_t>("-1"), std::nullopt);
    // A plus is still taken when the caller accepts it.
    EXPECT_EQ(parseDecimal<uint32_t>("+1", PlusSign::Accepted), 1u);
}

TEST(Decimal, FloatingPointTakesFractionsAndExponentsOfTheWholeText) {
    // The values in these cases are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(parseDecimal<double>("1.5"), 1.5);
    EXPECT_EQ(parseDecimal<double>("-0.25"), -0.25);
    EXPECT_EQ(parseDecimal<double>("3"), 3.0);
    EXPECT_EQ(parseDecimal<double>("1e3"), 1000.0);
    EXPECT_EQ(parseDecimal<float>("+0.5", PlusSign::Accepted), 0.5f);
    // Leaving out the second argument refuses a plus.
    EXPECT_EQ(parseDecimal<double>("+0.5"), std::nullopt);
    EXPECT_EQ(parseDecimal<double>(""), std::nullopt);
    EXPECT_EQ(parseDecimal<double>("1.5s"), std::nullopt);
    EXPECT_EQ(parseDecimal<double>("."), std::nullopt);
    EXPECT_EQ(parseDecimal<float>("1e60"), std::nullopt);  // outside float's range
}

}  // namespace
