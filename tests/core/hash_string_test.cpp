#include "core/hash_string.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using core::HashString;
using core::HashStringGroup;

TEST(HashStringTest, EqualTextsShareOneEntryPerGroup) {
    auto names = std::make_shared<HashStringGroup>();
    auto talks = std::make_shared<HashStringGroup>();
    HashString a("Lady Zhen", names);
    HashString b(std::string("Lady ") + "Zhen", names);
    HashString c("Consort Hua", names);
    HashString d("Lady Zhen", talks);

    EXPECT_EQ(a.value(), "Lady Zhen");
    EXPECT_EQ(a.index(), b.index());
    EXPECT_EQ(&a.value(), &b.value());  // one stored copy
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_FALSE(a == d);  // groups are independent
    EXPECT_EQ(names->size(), 2u);
    EXPECT_EQ(talks->size(), 1u);

    // Many more texts do not move the ones already stored.
    const std::string* before = &a.value();
    for (int i = 0; i < 1000; ++i) HashString("name" + std::to_string(i), names);
    EXPECT_EQ(&a.value(), before);
    EXPECT_EQ(HashString("name999", names).value(), "name999");

    EXPECT_EQ(HashString().value(), "");
    EXPECT_EQ(HashString("x", nullptr).value(), "");
    EXPECT_EQ(names->text(-1), "");
    EXPECT_EQ(names->text(5000), "");
}

}  // namespace
