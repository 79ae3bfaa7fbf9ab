// The hero grid's slide-in and slide-out timing, the grid items' touch judging (drag, drop,
// swipe) and the drop slots' removal hint, driven by real touches through hit testing.
#include "features/heroes/hero_grid.h"

#include "engine/input.h"
#include "engine/physics.h"
#include "engine/resources.h"
#include "features/heroes/hero_drag_select.h"
#include "features/heroes/hero_widgets_install.h"
#include "gui/tweens.h"
#include "gui/ui_root.h"

#include "../../ui/widgets/controls_touch_fixture.h"

namespace {

using features::heroes::HeroGridItem;
using features::heroes::HeroGridList;

// Supplies an inactive item template and a parent for HeroGridList, and separate touchable items
// whose callbacks write to one list. The timing tests read tween delays from drawn items; the
// touch tests compare the recorded calls.
class HeroGridTest : public controlstest::TouchTest {
protected:
    HeroGridTest() {
        engine::Log::setConsoleOutput(false);
        gui::registerComponents();
        features::heroes::registerHeroesComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        engine::GameObject* t = engine::GameObject::create("ItemTemplate");
        // The template only serves as the model for drawn items, so it stays inactive and takes no
        // part in the scene itself.
        t->setActive(false);
        itemTemplate = t->addComponent<HeroGridItem>();
        grid = engine::GameObject::create("Grid", panelGo);
    }
    // Positions start at 1, so the record at index 0 has heroPos 1.
    std::vector<HeroGridItem::ItemData> records(int n) {
        std::vector<HeroGridItem::ItemData> out(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)].heroPos = i + 1;
        return out;
    }
    // Works only for items that already have a position tween, as those drawn by the list do;
    // there is no check for a missing one.
    static double delayOf(HeroGridItem* item) {
        return item->gameObject()->getComponent<gui::TweenPosition>()->delay();
    }
    // A touchable grid item whose callbacks are recorded.
    HeroGridItem* touchable(bool enabled) {
        engine::GameObject* go = button("Item");
        auto* item = go->addComponent<HeroGridItem>();
        HeroGridItem::ItemData d;
        d.isEnabled = enabled;
        // The callbacks write to the fixture's list through this, so they stay usable after the
        // local data here is gone.
        d.onDrag = [this](HeroGridItem&, engine::Vec2) { calls.push_back("drag"); };
        d.onDragOver = [this](HeroGridItem&, engine::Vec2) { calls.push_back("over"); };
        d.onSlide = [this](HeroGridItem&, engine::Vec2 v) {
            // The x movement is stored in tenths as a whole number, so 10.5 units become "slide
            // 105" and half units stay visible in the comparison.
            calls.push_back("slide " + std::to_string(static_cast<int>(v.x * 10)));
        };
        item->setData(d);
        return item;
    }

    HeroGridItem* itemTemplate = nullptr;
    engine::GameObject* grid = nullptr;
    std::vector<std::string> calls;
};

TEST_F(HeroGridTest, ItemsComeInRowsOfFiveWithTheirColumnsStaggeredFromTheSideTheyEnter) {
    HeroGridList list(itemTemplate, &grid->transform(), {0, 0, 0}, 100, 120, 10);
    auto three = list.draw(records(3), true);
    ASSERT_EQ(three.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(three[i]->row, 0);
        EXPECT_EQ(three[i]->column, i);
        // The delays are 0.3, 0.35 and 0.4 s: entering from the right, the first column moves
        // first.
        EXPECT_NEAR(delayOf(three[i]), 0.3 + 0.05 * i, 1e-9);  // nothing was shown: d0 = 0.3
        // Each item starts 640 units to the right of its own place, so the spacing of 100 is kept
        // during the slide.
        EXPECT_EQ(three[i]->transform().localPosition().x, 100.0f * i + 640);
    }
    // The three leave to the left while seven come in from the left, the last column first.
    auto seven = list.draw(records(7), false);
    ASSERT_EQ(seven.size(), 7u);
    // d0 is 0.05 * 5 + 0.3 = 0.55 s.
    const double d0 = 0.05 * 5 + 0.3;  // the leaving set's last end (a = 3, column 0)
    EXPECT_NEAR(delayOf(three[0]), 0.05 * 3, 1e-9);
    // The new set starts from 0.1 s before d0: 0.55 - 0.1 + 0.25 = 0.7 s. The 0.25 is the longest
    // wait of a row, which column 0 gets when items enter from the left.
    EXPECT_NEAR(delayOf(seven[0]), d0 - 0.1 + 0.25, 1e-9);
    // With five items in a row, index 5 gives row 5 / 5 = 1 and column 5 % 5 = 0.
    EXPECT_EQ(seven[5]->row, 1);
    EXPECT_EQ(seven[5]->column, 0);
    // The stagger depends on the column alone, so items below each other move together.
    EXPECT_NEAR(delayOf(seven[5]), delayOf(seven[0]), 1e-9);
    // Index 6 is row 1, column 1: x = 1 * 100 and y = -1 * 120, as rows grow downwards.
    EXPECT_EQ(seven[6]->targetPos, engine::Vec3(100, -120, 0));
    EXPECT_TRUE(list.clearing());
}

TEST_F(HeroGridTest, AClearDuringASlideOutDestroysTheLeavingItemsAtOnce) {
    HeroGridList list(itemTemplate, &grid->transform(), {0, 0, 0}, 100, 120, 10);
    // An empty list still returns the base 0.3 s, the same delay the first set in the test above
    // gets.
    EXPECT_DOUBLE_EQ(list.clear(true), 0.3);
    // The items are destroyed during this test, so they are held as Refs, which turn false then
    // and can still be asked.
    auto refs = [](const std::vector<HeroGridItem*>& items) {
        return std::vector<engine::Ref<HeroGridItem>>(items.begin(), items.end());
    };
    auto first = refs(list.draw(records(2), true));
    frames(10);
    // Two items leave 0.05 s apart, so the slide-out ends after 0.05 + 0.3 = 0.35 s.
    EXPECT_NEAR(list.clear(true), 0.05 * 1 + 0.3, 1e-9);
    EXPECT_TRUE(first[1]);
    auto second = list.draw({}, true);
    EXPECT_TRUE(second.empty());
    // Nothing is shown now; the leaving two go when their tweens end.
    frames(6);
    EXPECT_FALSE(first[0]);
    EXPECT_FALSE(first[1]);
    EXPECT_FALSE(list.clearing());

    auto third = refs(list.draw(records(2), true));
    list.clear(true);
    auto fourth = refs(list.draw(records(1), true));
    // The first slide-out still runs: this set goes at once, the first one slides on.
    list.clear(true);
    // No frame has run since the second clear, so the item was destroyed inside that call and not
    // by a tween that ended.
    EXPECT_FALSE(fourth[0]);
    EXPECT_TRUE(third[0]);
    frames(6);
    EXPECT_FALSE(third[0]);
}

struct SwipeCase {
    const char* name;
    float moved;
    bool enabled;
    std::vector<std::string> calls;
};

// The limit itself does not count: 10 units give nothing and 10.5 give a swipe. The press lasts
// about 0.1 s, too short to become a drag. A disabled item still reports the swipe, so the flag
// holds back only the drag.
TEST_F(HeroGridTest, AQuickReleaseIsASwipeOnlyBeyondTenUnits) {
    const SwipeCase cases[] = {{"ten", 10, true, {}},
                               {"ten and a half", 10.5f, true, {"slide 105"}},
                               {"disabled swipe", 10.5f, false, {"slide 105"}}};
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        HeroGridItem* item = touchable(c.enabled);
        const engine::Vec2 at = screenOf(item->gameObject());
        input().touchDown(0, at);
        frame(0.05);
        input().touchMove(0, at + engine::Vec2(c.moved, 0));
        frame(0.05);
        input().touchUp(0, at + engine::Vec2(c.moved, 0));
        frame(0.02);
        EXPECT_EQ(calls, c.calls);
        // The item is removed at once, so that it cannot take the touch meant for the next case's
        // item at the same place.
        engine::destroyNow(item->gameObject());
    }
}

TEST_F(HeroGridTest, AHeldPressStartsTheDragBeforeAnyMovementAndItsReleaseIsTheDrop) {
    HeroGridItem* item = touchable(true);
    input().touchDown(0, screenOf(item->gameObject()));
    frame(0.1);  // the press lands in this frame
    frame(0.1);
    frame(0.1);  // exactly 0.2 s held
    EXPECT_TRUE(calls.empty());
    // The hold has to exceed 0.2 s. This frame brings it to 0.25 s, and the drag starts although
    // the finger has not moved.
    frame(0.05);
    EXPECT_EQ(calls, std::vector<std::string>{"drag"});
    release(item->gameObject());
    frame(0.05);
    // A release after the drag has started is reported as a drop and no longer judged as a swipe.
    EXPECT_EQ(calls, (std::vector<std::string>{"drag", "over"}));

    // Disabled: the long press stops judging and nothing is called, then or at the release.
    calls.clear();
    item->isEnabled(false);
    input().touchDown(0, screenOf(item->gameObject()));
    // The first frame lands the press and the other three hold it for 0.3 s, well past the point
    // where an enabled item would start its drag.
    frames(4, 0.1);
    release(item->gameObject());
    frame(0.05);
    EXPECT_TRUE(calls.empty());
}

TEST_F(HeroGridTest, AHeldSlotRemovesItsHeroOnlyAfterTheHintAndTwentyUnitsDown) {
    // Here the limit itself counts, unlike that of the swipe: 19 units down keep the hero and 20
    // remove it.
    const std::pair<float, bool> cases[] = {{19, false}, {20, true}};
    for (auto [down, removes] : cases) {
        SCOPED_TRACE(down);
        engine::GameObject* go = button("Slot");
        auto* slot = go->addComponent<features::heroes::HeroSelectedComponent>();
        engine::GameObject* tip = engine::GameObject::create("Tip", go);
        tip->setActive(false);
        slot->removeTip = tip->addComponent<features::heroes::HeroRemoveTip>();
        slot->heroId(1);  // no tables: the slot holds no valid hero, so the hint stays hidden
        int removed = 0;
        slot->onRemove = [&removed](features::heroes::HeroSelectedComponent&) { ++removed; };
        const engine::Vec2 at = screenOf(go);
        input().touchDown(0, at);
        // The press is held past the hint's time before any movement, which is what makes the
        // later distance count.
        frames(4, 0.1);
        EXPECT_FALSE(tip->activeSelf());
        input().touchMove(0, at - engine::Vec2(0, down));
        frame(0.02);
        input().touchUp(0, at - engine::Vec2(0, down));
        frame(0.02);
        EXPECT_EQ(removed, removes ? 1 : 0);

        // Released before the hint: nothing, whatever the movement.
        input().touchDown(0, at);
        frame(0.1);
        input().touchUp(0, at - engine::Vec2(0, 50));
        frame(0.02);
        // The count is still the one from the first press. This release lies 50 units down, far
        // beyond the limit, but came too early to remove anything.
        EXPECT_EQ(removed, removes ? 1 : 0);
        engine::destroyNow(go);
    }
}

}  // namespace

namespace {

TEST_F(HeroGridTest, TwoCardsOverASlotLeaveTheOneStillInsideAsTheReplacement) {
    auto* slot =
        engine::GameObject::create("Slot")->addComponent<features::heroes::HeroSelectedComponent>();
    // Builds a card with a drag component and returns its collider, since the slot's trigger
    // methods receive a collider. They are called directly below, so no physics step decides the
    // order.
    auto drag = [](const char* name, int pos) {
        engine::GameObject* go = engine::GameObject::create(name);
        auto* d = go->addComponent<features::heroes::HeroDragComponent>();
        d->heroPos = pos;
        return go->addComponent<engine::BoxCollider>();
    };
    engine::BoxCollider* a = drag("A", 11);
    engine::BoxCollider* b = drag("B", 12);
    slot->onTriggerEnter(*a);
    slot->onTriggerEnter(*b);
    // The card that entered last becomes the replacement.
    EXPECT_EQ(slot->tobeReplacedByPos(), 12);
    slot->onTriggerExit(*a);
    // Only the exit of the current card may clear the slot. If the exit of A did so, the slot
    // would forget B, which is still inside.
    EXPECT_EQ(slot->tobeReplacedByPos(), 12);
    ASSERT_NE(slot->currentDragComponent(), nullptr);
    EXPECT_EQ(slot->currentDragComponent()->heroPos, 12);
    slot->onTriggerExit(*b);
    // The value -1 stands for no card, together with a null drag component.
    EXPECT_EQ(slot->tobeReplacedByPos(), -1);
    EXPECT_EQ(slot->currentDragComponent(), nullptr);
}

}  // namespace
