/*
 * Pins rounding to the nearest whole number with ties going to the even one, in an integer form
 * that clamps to the int32 range and turns NaN into 0, and in a float form.
 */
#include "ui/widgets/rounding.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Rounding, TiesGoToTheEvenNeighbourAndWildValuesStayInRange) {
    struct Case {
        double in;
        int32_t out;
    };
    // Values just off a tie, 2.4999 and 2.5001, go to their nearest neighbour.
    const Case cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999, 2},
        {2.5001, 3},
        {-3.2, -3},
        {1e12, INT32_MAX},
        {-1e12, INT32_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), INT32_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::roundHalfEven(c.in), c.out) << c.in;
    // The float form keeps whole values beyond the integer range.
    EXPECT_EQ(ui::roundHalfEvenF(2.5f), 2.0f);
    EXPECT_EQ(ui::roundHalfEvenF(-3.5f), -4.0f);
    EXPECT_EQ(ui::roundHalfEvenF(1e20f), 1e20f);
}

}  // namespace
