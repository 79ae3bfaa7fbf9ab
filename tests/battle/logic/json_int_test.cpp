// The battle's JSON integer reader: which values count as integers, the 32-bit range and fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "battle/logic/json_int.h"

namespace {

using nlohmann::json;

// One row of the table: the JSON text to parse and what each reader must give for it, where
// nullopt means the value is refused.
struct IntCase {
    const char* name;
    const char* text;
    std::optional<int64_t> wide;
    std::optional<int32_t> narrow;
};

class JsonIntTest : public ::testing::TestWithParam<IntCase> {};

// Both readers get the same parsed value, so a row can tell a non-integer from an integer that is
// merely too large: 2147483648 gives a wide result but no narrow one.
TEST_P(JsonIntTest, ReadsWholeNumbersOnly) {
    const IntCase& c = GetParam();
    const json value = json::parse(c.text);
    EXPECT_EQ(battle::jsonInteger(value), c.wide);
    EXPECT_EQ(battle::jsonInt32(value), c.narrow);
}

constexpr int64_t kInt64Max = 9223372036854775807;

// A row's name becomes part of its test's name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, JsonIntTest,
    ::testing::Values(IntCase{"Zero", "0", 0, 0}, IntCase{"Negative", "-12", -12, -12},
                      IntCase{"Int32Top", "2147483647", 2147483647, 2147483647},
                      IntCase{"Int32Bottom", "-2147483648", -2147483648LL, INT32_MIN},
                      IntCase{"AboveInt32", "2147483648", 2147483648LL, std::nullopt},
                      IntCase{"BelowInt32", "-2147483649", -2147483649LL, std::nullopt},
                      // Not wrapped round to -1.
                      IntCase{"HugeUnsigned", "18446744073709551615", kInt64Max, std::nullopt},
                      IntCase{"Fraction", "1.5", std::nullopt, std::nullopt},
                      IntCase{"Text", "\"7\"", std::nullopt, std::nullopt},
                      IntCase{"Boolean", "true", std::nullopt, std::nullopt},
                      IntCase{"Null", "null", std::nullopt, std::nullopt}),
    [](const ::testing::TestParamInfo<IntCase>& info) { return std::string(info.param.name); });

TEST(JsonIntFieldTest, ReadsAFieldOfAnObjectOnly) {
    const json object = json::parse(R"({"crit": 30, "rate": 0.5, "big": 4294967296})");
    EXPECT_EQ(battle::jsonInt32Field(object, "crit"), 30);
    EXPECT_EQ(battle::jsonInt32Field(object, "rate"), std::nullopt);
    // 4294967296 is 2^32, whose low 32 bits are all zero, so a plain narrowing cast would give 0
    // here instead of no value.
    EXPECT_EQ(battle::jsonInt32Field(object, "big"), std::nullopt);
    EXPECT_EQ(battle::jsonInt32Field(object, "absent"), std::nullopt);
    // A field lookup on an array or on null must give no value rather than throw.
    EXPECT_EQ(battle::jsonInt32Field(json::parse("[30]"), "crit"), std::nullopt);
    EXPECT_EQ(battle::jsonInt32Field(json(), "crit"), std::nullopt);
}

}  // namespace
