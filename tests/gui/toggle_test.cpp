// Toggles: clicks, radio groups (inactive members included), the check widget and callbacks.
#include <gtest/gtest.h>

#include "gui/toggle.h"
#include "input_fixture.h"

using namespace engine;
using namespace gui;

namespace guitest {
namespace {

// Fixture whose toggles write each change to one shared list, so a test can check the order of
// callbacks across toggles as well as their final values.
class ToggleTest : public InteractionTest {
public:
    // Callers space toggles 100 apart while each is 80 wide, so they never overlap and a tap
    // reaches just one of them.
    UIToggle* toggle(const std::string& name, int group, float x) {
        GameObject* go = widget(name, panelGo, {x, 0, 0}, 80, 40);
        GameObject* check = GameObject::create("Check", go);
        auto* mark = check->addComponent<UIWidget>();
        auto* t = go->addComponent<UIToggle>();
        t->setGroup(group);
        t->setActiveSprite(mark);
        // Reads the state through current() and not through t, which also proves that current() is
        // the changing toggle while its callbacks run. The name is captured by value because the
        // parameter may be gone by then.
        t->onChange.add([this, name] {
            changes.push_back(name + (UIToggle::current()->value() ? " on" : " off"));
        });
        return t;
    }
    std::vector<std::string> changes;
};

TEST_F(ToggleTest, AClickFlipsAnUngroupedToggle) {
    UIToggle* t = toggle("Sound", 0, 0);
    EXPECT_FALSE(t->value());
    EXPECT_FLOAT_EQ(t->activeSprite()->alpha(), 0);
    ASSERT_TRUE(tap(*t->gameObject()));
    frames(3);
    EXPECT_TRUE(t->isChecked());
    EXPECT_FLOAT_EQ(t->activeSprite()->alpha(), 1);
    ASSERT_TRUE(tap(*t->gameObject()));
    frames(3);
    EXPECT_FALSE(t->value());
    EXPECT_EQ(changes, (std::vector<std::string>{"Sound on", "Sound off"}));
}

TEST_F(ToggleTest, OnePerGroupAndClickingTheCheckedOneKeepsIt) {
    UIToggle* a = toggle("A", 1, -100);
    UIToggle* b = toggle("B", 1, 0);
    UIToggle* c = toggle("C", 1, 100);
    UIToggle* other = toggle("Other", 2, 200);
    other->setValue(true);
    // Drops the "Other on" entry, so the next list starts with A.
    changes.clear();
    // An inactive member is still unchecked.
    a->setValue(true);
    a->gameObject()->setActive(false);

    ASSERT_TRUE(tap(*b->gameObject()));
    frames(3);
    EXPECT_EQ(changes, (std::vector<std::string>{"A on", "A off", "B on"}));
    EXPECT_EQ(UIToggle::getActiveToggle(1), b);
    EXPECT_TRUE(other->value());

    changes.clear();
    ASSERT_TRUE(tap(*b->gameObject()));
    frames(3);
    EXPECT_TRUE(b->value());
    EXPECT_TRUE(changes.empty());

    // Unless the group may have none.
    b->setOptionCanBeNone(true);
    // The option is set on b alone, and b is the one tapped. The group then has no checked member,
    // and getActiveToggle gives null instead of falling back to c.
    ASSERT_TRUE(tap(*b->gameObject()));
    frames(3);
    EXPECT_FALSE(b->value());
    EXPECT_EQ(UIToggle::getActiveToggle(1), nullptr);
    EXPECT_FALSE(c->value());
}

TEST_F(ToggleTest, StartsActiveAppliesWithoutCallbacksAndDestroyedMembersLeave) {
    GameObject* go = GameObject::create("Late", panelGo);
    // The object is inactive before the toggle is added, so the start value and the callback are
    // both in place when it first becomes active.
    go->setActive(false);
    auto* t = go->addComponent<UIToggle>();
    t->setStartsActive(true);
    int calls = 0;
    t->onChange.add([&] { ++calls; });
    go->setActive(true);
    EXPECT_TRUE(t->value());
    EXPECT_EQ(calls, 0);

    UIToggle* a = toggle("A", 3, 0);
    a->setValue(true);
    // No frame runs after this, so the group must forget the destroyed member at once.
    destroyNow(a->gameObject());
    EXPECT_EQ(UIToggle::getActiveToggle(3), nullptr);
    UIToggle* b = toggle("B", 3, 100);
    b->setValue(true);
    EXPECT_EQ(UIToggle::getActiveToggle(3), b);
}

}  // namespace
}  // namespace guitest
