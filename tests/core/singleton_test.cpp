#include "core/singleton.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class Counter : public core::Singleton<Counter> {
public:
    int value = 0;
};

class NeverUsed : public core::Singleton<NeverUsed> {};

// A manager whose method drops its own singleton in the middle (a logout from a handler).
class SelfClearing : public core::Singleton<SelfClearing> {
public:
    int dropAndCount() {
        auto guard = keepAlive();
        clearInstance();
        return ++calls;  // still a live object thanks to the guard
    }
    int calls = 0;
};

TEST(SingletonTest, LazyInstanceIsDroppedOnClearAndRebuiltOnNextUse) {
    EXPECT_FALSE(NeverUsed::isInstance());
    EXPECT_FALSE(NeverUsed::isInstance());

    Counter& first = Counter::Instance();
    first.value = 5;
    EXPECT_TRUE(Counter::isInstance());
    EXPECT_EQ(&Counter::Instance(), &first);

    std::shared_ptr<Counter> held = Counter::sharedInstance();
    Counter::clearInstance();
    EXPECT_FALSE(Counter::isInstance());
    // The holder keeps working on the dropped instance; the next use builds a fresh one.
    EXPECT_EQ(held->value, 5);
    held->value = 6;
    EXPECT_EQ(Counter::Instance().value, 0);
    EXPECT_NE(&Counter::Instance(), held.get());
    Counter::clearInstance();
    Counter::clearInstance();  // clearing an empty slot is harmless
    EXPECT_FALSE(Counter::isInstance());
}

// Two managers alive at exit, the later-made one ending first: the other's destructor asks for
// it and must learn it is gone instead of reaching the destroyed object.
class BusLike : public core::Singleton<BusLike> {
public:
    int handlers = 1;
};
class AtlasLike : public core::Singleton<AtlasLike> {
public:
    ~AtlasLike() {
        if (BusLike::isInstance()) BusLike::Instance().handlers = 0;
    }
};

TEST(SingletonDeathTest, AManagerEndingAfterAnotherAtExitDoesNotReachIt) {
    EXPECT_EXIT(
        {
            AtlasLike::Instance();  // its slot is made first, so it ends last
            BusLike::Instance();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SingletonTest, AnInstanceCanDropItselfInsideItsOwnCall) {
    EXPECT_EQ(SelfClearing::Instance().dropAndCount(), 1);
    EXPECT_FALSE(SelfClearing::isInstance());
}

}  // namespace
