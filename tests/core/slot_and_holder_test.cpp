// The small helpers shared by the layers: calling a slot only when it is set, and an optional
// record held on the heap.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/call_if_set.h"
#include "core/heap_optional.h"

namespace {

TEST(CallIfSet, CallsASetSlotAndGivesTheDefaultOfAnEmptyOne) {
    std::function<int(int, int)> add;
    EXPECT_EQ(core::callIfSet(add, 2, 3), 0) << "empty: the result type's default";
    add = [](int a, int b) { return a + b; };
    EXPECT_EQ(core::callIfSet(add, 2, 3), 5);

    std::function<std::string()> name;
    EXPECT_EQ(core::callIfSet(name), "");

    std::function<void(std::unique_ptr<int>)> take;
    core::callIfSet(take, std::make_unique<int>(1));  // an empty void slot does nothing
    int taken = 0;
    take = [&](std::unique_ptr<int> p) { taken = *p; };
    core::callIfSet(take, std::make_unique<int>(7));  // arguments are forwarded (moved)
    EXPECT_EQ(taken, 7);
}

TEST(HeapOptional, ReadsLikeAnOptionalAndCopiesItsValue) {
    core::HeapOptional<std::string> a;
    EXPECT_FALSE(a.has_value());
    EXPECT_FALSE(a);
    a = std::string("first");
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, "first");
    EXPECT_EQ(a->size(), 5u);

    core::HeapOptional<std::string> b = a;  // a copy of its own
    b->append("!");
    EXPECT_EQ(*a, "first");
    EXPECT_EQ(*b, "first!");

    a.emplace(3, 'x');
    EXPECT_EQ(*a, "xxx");
    b = a;
    EXPECT_EQ(*b, "xxx");
    a.reset();
    EXPECT_FALSE(a);
    EXPECT_EQ(*b, "xxx");

    core::HeapOptional<std::string> moved = std::move(b);
    EXPECT_EQ(*moved, "xxx");
    b = a;  // copying an empty one empties
    EXPECT_FALSE(b);
}

}  // namespace
