#include "core/bundle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using core::Bundle;

enum class Tab { First = 0, Second = 1 };
enum PlainEnum { PlainZero = 0, PlainThree = 3 };

struct Base {
    virtual ~Base() = default;
    int base = 1;
};
struct Derived : Base {
    int derived = 2;
};
struct Unrelated {
    virtual ~Unrelated() = default;
};
struct Plain {
    int x = 5;
};
// Its Derived part sits behind its Unrelated part: reads must adjust the address.
struct Mixed : Unrelated, Derived {};

TEST(BundleTest, TypedReadsMatchOnlyTheStoredType) {
    Bundle b;
    b.setValue("i64", int64_t{7})
        .setValue("f", 1.5f)
        .setValue("tab", Tab::Second)
        .setValue("plain", PlainThree)
        .setValue("text", std::string("3"))
        .setValue("i", 3)
        .setValue("u", 4u)
        .setValue("flag", true)
        .setValue("v", engine::Vec3{1, 2, 3});

    EXPECT_EQ(b.getValue<int>("i"), 3);
    EXPECT_EQ(b.getValue<int64_t>("i64"), 7);
    EXPECT_EQ(b.getValue<float>("f"), 1.5f);
    EXPECT_EQ(b.getValue<Tab>("tab"), Tab::Second);
    EXPECT_EQ(b.getValue<PlainEnum>("plain"), PlainThree);
    EXPECT_EQ(b.getValue<std::string>("text"), "3");
    EXPECT_EQ(b.getValue<uint32_t>("u"), 4u);
    EXPECT_TRUE(b.getValue<bool>("flag"));
    EXPECT_EQ(b.getValue<engine::Vec3>("v"), (engine::Vec3{1, 2, 3}));

    // Neither numbers of another width nor enumerations nor texts answer for an int, and an
    // int does not answer for an enumeration.
    for (const char* key : {"i64", "f", "tab", "plain", "text", "u", "flag"}) {
        EXPECT_EQ(b.getValue<int>(key), 0) << key;
    }
    EXPECT_EQ(b.getValue<Tab>("i"), Tab::First);
    EXPECT_EQ(b.getValue<PlainEnum>("i"), PlainZero);
    EXPECT_EQ(b.getValue<int64_t>("i"), 0);
    EXPECT_EQ(b.getValue<float>("missing"), 0.0f);
    EXPECT_EQ(b.getValue<engine::Vec3>("i"), engine::Vec3{});
    EXPECT_EQ(b.getValue<std::string>("i"), "");

    // Mistyped reads leave the entries as they were.
    EXPECT_EQ(b.size(), 9u);
    EXPECT_EQ(b.getValue<int64_t>("i64"), 7);
}

TEST(BundleTest, ClassValuesAnswerForEveryTypeTheObjectIs) {
    Bundle b;
    auto derived = std::make_shared<Derived>();
    b.setValue("obj", derived);

    std::shared_ptr<Derived> asDerived = b.getValue<std::shared_ptr<Derived>>("obj");
    std::shared_ptr<Base> asBase = b.getValue<std::shared_ptr<Base>>("obj");
    std::shared_ptr<const Base> asConstBase = b.getValue<std::shared_ptr<const Base>>("obj");
    EXPECT_EQ(asDerived, derived);
    EXPECT_EQ(asBase.get(), static_cast<Base*>(derived.get()));
    EXPECT_EQ(asConstBase.get(), static_cast<const Base*>(derived.get()));
    EXPECT_EQ(b.getValue<std::shared_ptr<Unrelated>>("obj"), nullptr);
    EXPECT_EQ(b.getValue<std::shared_ptr<Plain>>("obj"), nullptr);
    // The bag shares the object, it does not copy it.
    asBase->base = 9;
    EXPECT_EQ(derived->base, 9);

    // An object stored under its base type answers for the base and for its own type, not for
    // an unrelated one; a plain base object never answers for the derived type.
    b.setValue("asBase", std::shared_ptr<Base>(derived));
    EXPECT_EQ(*b.getTypeOf("asBase"), typeid(std::shared_ptr<Base>));
    EXPECT_EQ(b.getValue<std::shared_ptr<Derived>>("asBase"), derived);
    EXPECT_EQ(b.getValue<std::shared_ptr<Base>>("asBase").get(), derived.get());
    EXPECT_EQ(b.getValue<std::shared_ptr<Unrelated>>("asBase"), nullptr);
    b.setValue("baseOnly", std::make_shared<Base>());
    EXPECT_EQ(b.getValue<std::shared_ptr<Derived>>("baseOnly"), nullptr);
    EXPECT_NE(b.getValue<std::shared_ptr<Base>>("baseOnly"), nullptr);
    auto mixed = std::make_shared<Mixed>();
    b.setValue("mixed", std::shared_ptr<Base>(mixed));
    EXPECT_EQ(b.getValue<std::shared_ptr<Unrelated>>("mixed").get(),
              static_cast<Unrelated*>(mixed.get()));
    EXPECT_EQ(b.getValue<std::shared_ptr<Derived>>("mixed").get(),
              static_cast<Derived*>(mixed.get()));

    // A handle to const is never handed out as a handle to mutable.
    b.setValue("const", std::shared_ptr<const Derived>(derived));
    EXPECT_EQ(b.getValue<std::shared_ptr<Base>>("const"), nullptr);
    EXPECT_NE(b.getValue<std::shared_ptr<const Base>>("const"), nullptr);
    b.setValue("constBase", std::shared_ptr<const Base>(derived));
    EXPECT_EQ(b.getValue<std::shared_ptr<Derived>>("constBase"), nullptr);
    EXPECT_EQ(b.getValue<std::shared_ptr<const Derived>>("constBase").get(), derived.get());

    // Class values never answer for value types and the other way round.
    EXPECT_EQ(b.getValue<int>("obj"), 0);
    b.setValue("n", 3);
    EXPECT_EQ(b.getValue<std::shared_ptr<Base>>("n"), nullptr);

    // Non-polymorphic classes work by exact type.
    b.setValue("plain", std::make_shared<Plain>());
    EXPECT_EQ(b.getValue<std::shared_ptr<Plain>>("plain")->x, 5);
}

TEST(BundleTest, StoringReplacesAndAbsentHandlesRemove) {
    Bundle b;
    b.setValue("k", 5);
    ASSERT_EQ(*b.getTypeOf("k"), typeid(int));

    b.setValue("k", std::string("five"));
    EXPECT_EQ(*b.getTypeOf("k"), typeid(std::string));
    EXPECT_EQ(b.getValue<int>("k"), 0);
    EXPECT_EQ(b.getValue<std::string>("k"), "five");
    EXPECT_EQ(b.size(), 1u);

    b.setValue("k", std::shared_ptr<Derived>());
    EXPECT_FALSE(b.contains("k"));
    EXPECT_EQ(b.getTypeOf("k"), nullptr);

    b.setValue("a", 1);
    Bundle& same = b.removeValue("missing");
    EXPECT_EQ(&same, &b);
    EXPECT_EQ(b.size(), 1u);
    b.removeValue("a");
    EXPECT_TRUE(b.empty());

    // Keys are exact and case-sensitive; a literal text is stored as a std::string.
    b.setValue("Key", "text");
    EXPECT_FALSE(b.contains("key"));
    EXPECT_EQ(b.getValue<std::string>("Key"), "text");
}

TEST(BundleTest, TextFormJoinsEntriesInStoringOrder) {
    Bundle b;
    EXPECT_EQ(b.ToString(), "[Bundle] : {}");

    b.setValue("a", 3).setValue("b", std::vector<int>{1, 2});
    EXPECT_EQ(b.ToString(), "[Bundle] : {a:3,b:[1, 2]}");

    Bundle more;
    more.setValue("s", "x")
        .setValue("f", 0.5f)
        .setValue("on", false)
        .setValue("tab", Tab::Second)
        .setValue("list",
                  std::make_shared<std::vector<std::string>>(std::vector<std::string>{"p", "q"}))
        .setValue("empty", std::vector<int>{});
    EXPECT_EQ(more.ToString(), "[Bundle] : {s:x,f:0.5,on:false,tab:1,list:[p, q],empty:[]}");

    // An object without a text form shows its type.
    Bundle obj;
    obj.setValue("o", std::make_shared<Derived>());
    EXPECT_NE(obj.ToString().find("Derived"), std::string::npos) << obj.ToString();
}

}  // namespace
