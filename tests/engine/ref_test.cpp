/*
 * Checks that engine::Ref notices the death of the object it points at, and that object identity
 * outlives the object. Targets are destroyed by leaving a scope or resetting their owner, and the
 * surviving Ref is then read, compared or hashed.
 */
#include "engine/object.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {
struct Thing : engine::Object {
    int value = 7;
};
struct Special : Thing {};
}  // namespace

TEST(Ref, ReadsFalseAndThrowsOnceTheTargetIsGone) {
    engine::Ref<Thing> ref;
    EXPECT_FALSE(ref);
    EXPECT_THROW((void)ref->value, engine::MissingReference);
    {
        Thing thing;
        ref = &thing;
        EXPECT_TRUE(ref);
        EXPECT_EQ(ref->value, 7);
    }
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_THROW((void)ref->value, engine::MissingReference);
}

TEST(Ref, ComparesAndHashesByIdentityEvenAfterDeath) {
    auto a = std::make_unique<Thing>();
    Thing b;
    engine::Ref<Thing> ra1(a.get()), ra2(a.get()), rb(&b);
    EXPECT_TRUE(ra1 == ra2);
    EXPECT_FALSE(ra1 == rb);
    std::unordered_set<engine::Ref<Thing>> set{ra1, ra2, rb};
    EXPECT_EQ(set.size(), 2u);
    a.reset();
    EXPECT_TRUE(ra1 == ra2);
    // The hash must not change when the target dies, or the set would search the wrong bucket.
    EXPECT_EQ(set.count(ra1), 1u);
}

TEST(Ref, ConvertsToBaseAndCastsToDerived) {
    Special s;
    Thing t;
    engine::Ref<Thing> base(static_cast<Thing*>(&s));
    EXPECT_TRUE(base.as<Special>());
    EXPECT_FALSE(engine::Ref<Thing>(&t).as<Special>());
    engine::Ref<engine::Object> obj = engine::Ref<Special>(&s);
    // The two handles have different static types but lead to the same object, so they compare
    // equal.
    EXPECT_TRUE(obj == base);
}

TEST(Object, InstanceIdsAreUniqueAndNeverReused) {
    int32_t first;
    {
        Thing a;
        first = a.instanceId();
    }
    Thing b;
    EXPECT_NE(b.instanceId(), first);
    EXPECT_EQ(b.hashCode(), b.instanceId());
}
