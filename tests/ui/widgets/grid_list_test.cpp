/*
 * Runs GridList and GridListPipe on a clipped 300 x 200 panel and checks where items land, when
 * they appear and when the content may be dragged. cards() makes the data, an inactive template
 * supplies the look, and the list creates one CardItem per card, which records the id it was
 * given. Most grid tests switch animate off so that positions can be read right after setList; the
 * others, and the pipe tests, advance frames until the tweens are done. Touch input and direct
 * onPress and onDrag calls cover dragging, including an inner list whose items can move either of
 * two canvases.
 */
#include "ui/widgets/grid_list.h"
#include "ui/widgets/grid_list_item_drag_direction_specifier.h"
#include "ui/widgets/grid_list_pipe.h"
#include "ui/widgets/ui_dragable_object.h"

#include "controls_touch_fixture.h"
#include "engine/component_types.h"
#include "gui/sprite.h"
#include "gui/tweens.h"
#include "gui/ui_root.h"

#include <vector>

namespace {

struct Card : ui::GridListItemDataBase {
    int id = 0;
};

class CardItem : public ui::GridListItem<Card> {
public:
    // Stays -1 until initialize() runs, so an item that was created but never filled cannot be
    // mistaken for card 0.
    int shown = -1;
    // Counts calls, so that a test can tell one fill from repeated ones.
    int initializations = 0;
    void initialize(const Card& card) override {
        shown = card.id;
        ++initializations;
    }
};

// Ids run upwards from firstId, which lets cards appended later continue the numbering of those
// already shown. With n = 0 the result is empty.
std::vector<Card> cards(int n, float w = 100, float h = 100, int firstId = 0) {
    std::vector<Card> out;
    for (int i = 0; i < n; ++i) {
        Card c;
        c.id = firstId + i;
        c.ItemSize = {w, h};
        out.push_back(c);
    }
    return out;
}

class GridListTest : public controlstest::TouchTest {
protected:
    GridListTest() {
        engine::registerEngineComponents();
        gui::registerComponents();
        // CardItem exists only in this test, so the two general registration calls above cannot
        // cover it.
        engine::ComponentTypes::add<CardItem>("TestCardItem");
        panel = panelGo->getComponent<gui::UIPanel>();
        panel->setClipping(gui::Clipping::SoftClip);
        // A centre of (0, 0) and a size of 300 x 200 give a view from -150 to 150 across and -100
        // to 100 down. The positions and drag limits expected below follow from this.
        panel->setBaseClipRegion({0, 0, 300, 200});
        itemTemplate = makeTemplate(*panelGo, "card");
    }
    // An inactive item: a 90 x 90 sprite with a collider.
    CardItem* makeTemplate(engine::GameObject& parent, const char* name) {
        auto* go = engine::GameObject::create(name, &parent);
        go->addComponent<gui::UISprite>()->setDimensions(90, 90);
        go->addComponent<engine::BoxCollider>()->setSize({90, 90, 0});
        auto* item = go->addComponent<CardItem>();
        go->setActive(false);
        return item;
    }
    // An index past the end throws from at(), and an item of another type gives null.
    CardItem* item(const ui::GridList& list, size_t i) {
        return dynamic_cast<CardItem*>(list.items().at(i).get());
    }
    static engine::Vec3 local(const ui::GridListItemBase* it) {
        return it->transform().localPosition();
    }

    gui::UIPanel* panel;
    CardItem* itemTemplate;
};

TEST_F(GridListTest, OnlyVisibleItemsGlideAndTheirDelaysCountEveryItem) {
    auto* list = ui::GridList::create(*panel, ui::GridList::eDirection::Vertical, 3, 0);
    // Nine cards in three columns make three rows, at y 0, -100 and -200. The last argument is the
    // delay before the first glide.
    list->setList(*itemTemplate, cards(9), 0.1f);
    ASSERT_EQ(list->items().size(), 9u);
    // Rows at y 0 and -100 are in the band [-100, 100]; the third row is not.
    for (size_t i = 0; i < 9; ++i) {
        auto* tween = item(*list, i)->gameObject()->getComponent<gui::TweenPosition>();
        const bool glides = i < 6;
        EXPECT_EQ(tween != nullptr, glides) << i;
        if (tween) {
            // The index adds 0.05 per item and not per row: item 0 waits 0.1 and item 5 waits 0.1
            // + 5 * 0.05 = 0.35.
            EXPECT_NEAR(tween->delay(), 0.1 + 0.05 * i, 1e-6) << i;
            EXPECT_EQ(tween->method(), gui::TweenMethod::EaseOut);
            EXPECT_EQ(local(item(*list, i)).x, 100.0f * (i % 3) + 300)
                << i;  // one clip width right
        }
    }
    // An item outside the band gets no tween and stands at its final place at once: column 7 % 3 =
    // 1, row 2.
    EXPECT_EQ(local(item(*list, 7)), (engine::Vec3{100, -200, 0}));
    EXPECT_TRUE(list->canDrag());
    EXPECT_FALSE(list->dragable());  // until the last glide ends
    frames(10);
    EXPECT_EQ(local(item(*list, 5)), (engine::Vec3{200, -100, 0}));
    EXPECT_TRUE(list->dragable());
    frames(1);
    EXPECT_EQ(item(*list, 4)->shown, 4);
    // The item is filled once; the glide and the frames after it do not fill it again.
    EXPECT_EQ(item(*list, 4)->initializations, 1);
}

TEST_F(GridListTest, CanDragCountsTheOpenRowAgainstTheClipHeight) {
    struct Case {
        int items;
        bool canDrag;
    };
    // Four cards in three columns need a second row, 200 in all against a clip height of 200, and
    // that is enough to drag; three cards stay in one row of 100. The final 2 follows the 4 to
    // show that the answer is worked out anew for each list and does not stick.
    const Case cases[] = {{0, false}, {3, false}, {4, true}, {2, false}};
    auto* list = ui::GridList::create(*panel, ui::GridList::eDirection::Vertical, 3, 0);
    list->animate = false;
    for (const Case& c : cases) {
        list->setList(*itemTemplate, cards(c.items), 0);
        EXPECT_EQ(list->canDrag(), c.canDrag) << c.items;
        EXPECT_TRUE(list->dragable()) << c.items;  // switched on after every draw
        EXPECT_EQ(list->items().size(), static_cast<size_t>(c.items));
    }
}

TEST_F(GridListTest, HorizontalColumnsAndMaxOneColumns) {
    auto* list = ui::GridList::create(*panel, ui::GridList::eDirection::Horizontal, 2, 10);
    list->animate = false;
    // With two cards to a column, card 1 goes below card 0 at -(40 + 10) = -50 and card 2 starts
    // the next column at 50 + 10 = 60.
    list->setList(*itemTemplate, cards(3, 50, 40), 0);
    EXPECT_EQ(local(item(*list, 1)), (engine::Vec3{0, -50, 0}));
    EXPECT_EQ(local(item(*list, 2)), (engine::Vec3{60, 0, 0}));

    // A maximum of 0 acts as a single column, so card 2 lies two steps of 40 + 5 down, at -90.
    auto* column = ui::GridList::create(*panel, ui::GridList::eDirection::Vertical, 0, 5);
    column->animate = false;
    column->setList(*itemTemplate, cards(3, 50, 40), 0);
    EXPECT_EQ(local(item(*column, 2)), (engine::Vec3{0, -90, 0}));
}

TEST_F(GridListTest, AppendWithFocusScrollsFirstAndDrawsAfterTheScroll) {
    auto* list = ui::GridList::create(*panel, ui::GridList::eDirection::Vertical, 1, 0);
    list->animate = false;
    list->appendList(*itemTemplate, cards(2), true, 0.5f);  // before setList: at once
    EXPECT_EQ(list->items().size(), 2u);
    // Ids continue at 2. The scroll takes 0.2 here, and the new card must not exist until it has
    // ended, hence the unchanged count just below.
    list->appendList(*itemTemplate, cards(1, 100, 100, 2), true, 0.2f);
    EXPECT_EQ(list->items().size(), 2u);  // waits for the scroll
    frames(3);
    EXPECT_EQ(list->items().size(), 3u);
    EXPECT_NEAR(list->canvas->localPosition().y, 100, 1e-3f);         // 0 - (-200 - 100) - 200
    list->appendList(*itemTemplate, cards(1, 100, 100, 3), true, 0);  // no time: at once
    EXPECT_EQ(list->items().size(), 4u);
    EXPECT_NEAR(list->canvas->localPosition().y, 200, 1e-3f);
    // Without focus there is no scroll to wait for, so the card is there when the call returns.
    list->appendList(*itemTemplate, cards(1), false);
    EXPECT_EQ(list->items().size(), 5u);
}

TEST_F(GridListTest, MissingPanelIsReportedAndNothingDrawn) {
    auto* go = engine::GameObject::create("bare", panelGo);
    // Adding the component directly, without create(), leaves the list without a panel.
    auto* list = go->addComponent<ui::GridList>();
    list->setList(*itemTemplate, cards(2), 0);
    EXPECT_TRUE(log.contains("grid list was failed inited"));
    EXPECT_TRUE(list->items().empty());
}

TEST_F(GridListTest, DraggingMovesTheCanvasAlongTheAxisInWholeUnitsAndSpringsBack) {
    auto* list = ui::GridList::create(*panel, ui::GridList::eDirection::Vertical, 1, 0);
    list->animate = false;
    list->setList(*itemTemplate, cards(2), 0);  // 200 tall: fits the panel
    frames(2);
    // Without a drag object the touch below would move nothing, so the test stops here if it is
    // missing.
    ASSERT_TRUE(list->dragObject());
    engine::Vec2 at = screenOf(item(*list, 0)->gameObject());
    input().touchDown(0, at);
    frame();
    for (int i = 0; i < 4; ++i) {
        // Neither component is a whole number, so both the axis lock and the rounding are put to
        // the test: four steps add up to 29.2 across and 50 up.
        at = at + engine::Vec2{7.3f, 12.5f};
        input().touchMove(0, at);
        frame();
    }
    const engine::Vec3 moved = list->canvas->localPosition();
    EXPECT_EQ(moved.x, 0);                    // locked axis
    EXPECT_GT(moved.y, 0);                    // moved with the finger
    // std::round only tests for wholeness here. It treats halves differently from SnapPos, but a
    // whole number passes through it unchanged.
    EXPECT_EQ(moved.y, std::round(moved.y));  // whole units
    input().touchUp(0, at);
    frames(30);
    // Content that fits springs back to where it started.
    EXPECT_NEAR(list->canvas->localPosition().y, 0, 0.5f);
}

TEST_F(GridListTest, NestedListsChooseTheAxisByTheFirstMovement) {
    auto* outer = ui::GridList::create(*panel, ui::GridList::eDirection::Horizontal, 1, 0);
    outer->animate = false;
    // The outer item holds an inner vertical list.
    auto* holderTpl = makeTemplate(*panelGo, "holder");
    outer->setList(*holderTpl, cards(4, 100, 200), 0);
    auto* holder = item(*outer, 0);
    auto* inner = ui::GridList::create(*panel, ui::GridList::eDirection::Vertical, 1, 0);
    // The inner list has to sit under the holder before it draws its items, because the two
    // draggables expected on each inner item, one per canvas, depend on that nesting.
    inner->transform().setParent(&holder->transform(), false);
    inner->animate = false;
    inner->setList(*itemTemplate, cards(4), 0);
    auto* innerItem = item(*inner, 0);
    auto draggables = innerItem->gameObject()->getComponents<ui::UIDragableObject>();
    ASSERT_EQ(draggables.size(), 2u);  // inner canvas and outer canvas
    auto* spec = ui::GridListItemDragDirectionSpecifier::Get(*innerItem->gameObject(), false);
    ASSERT_NE(spec, nullptr);
    ASSERT_TRUE(spec->mDragHorizontal && spec->mDragVertical);
    EXPECT_EQ(spec->mDragHorizontal->target.get(), outer->canvas.get());

    // A press enables both; the first movement (sideways) keeps the horizontal one.
    spec->onPress(true);
    EXPECT_TRUE(spec->mDragHorizontal->enabled());
    EXPECT_TRUE(spec->mDragVertical->enabled());
    spec->onDrag({5, 2});
    EXPECT_FALSE(spec->mDragVertical->enabled());
    spec->onDrag({0, 9});  // later movements change nothing
    EXPECT_TRUE(spec->mDragHorizontal->enabled());
    // The choice lasts for one press. Releasing and pressing again opens it anew, so the same
    // specifier can pick the other axis.
    spec->onPress(false);
    spec->onPress(true);
    spec->onDrag({3, 3});  // a tie goes to the vertical axis
    EXPECT_FALSE(spec->mDragHorizontal->enabled());
    EXPECT_TRUE(spec->mDragVertical->enabled());

    // Clearing the outer list destroys the inner one; switching dragging must skip it.
    outer->clear();
    outer->setDragable(true);
    frames(1);
    EXPECT_TRUE(outer->items().empty());
}

// ---- pipe ----

class PipeTest : public GridListTest {
protected:
    // Without soft edges the whole clip width of 300 counts as view, which the exact-fit and
    // excess figures below rely on.
    PipeTest() { panel->setClipSoftness({0, 0}); }
    // Both kinds of pipe get the same two callbacks. They append to reports and count finishes, so
    // a test can check how often something was announced as well as what was said last.
    ui::GridListPipe* pipe(bool withScrollView) {
        auto* p = withScrollView ? ui::GridListPipe::create(
                                       *panel, ui::GridListPipe::eDirection::Horizontal, 0)
                                 : ui::GridListPipe::createWithDragCanvas(
                                       *panel, ui::GridListPipe::eDirection::Horizontal, 0);
        p->onMoveableChange = [this](bool previous, bool next) {
            reports.push_back({previous, next});
        };
        p->onDrawFinish = [this](ui::GridListPipe&) { ++finishes; };
        return p;
    }
    std::vector<std::pair<bool, bool>> reports;
    int finishes = 0;
};

TEST_F(PipeTest, EmptyListFinishesInTheCall) {
    auto* p = pipe(true);
    p->setList(*itemTemplate, std::vector<Card>{}, 0);
    // No frame has passed yet: with nothing to fly in, both callbacks run inside setList.
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_FALSE(p->drawing());
    ASSERT_NE(p->dragAreaObject(), nullptr);
    EXPECT_EQ(p->dragAreaObject()->name(), "Panel_dragarea");
}

TEST_F(PipeTest, ExactFitReportsNeitherSideAndKeepsScrollingOff) {
    auto* p = pipe(true);
    // Three cards of 100 fill the 300 wide view exactly, so nothing lies hidden on either side.
    p->setList(*itemTemplate, cards(3), 0);
    EXPECT_TRUE(p->drawing());
    EXPECT_FALSE(p->scroll->enabled());  // off while drawing
    frames(30);
    EXPECT_EQ(p->items().size(), 3u);
    EXPECT_EQ(finishes, 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.back(), std::make_pair(false, false));
    EXPECT_FALSE(p->dragable());
    // Each item flew in from at least 160 units beyond its place and landed there.
    EXPECT_EQ(local(p->items()[2].get()), (engine::Vec3{200, 0, 0}));
}

TEST_F(PipeTest, ExcessScrollsTheCanvasFirstAndDelaysTheFlight) {
    auto* p = pipe(false);
    // The first card takes 200 and the second reaches 400, which is 100 more than the view shows.
    p->setList(*itemTemplate, cards(2, 200, 100), 0);
    frames(3);  // the first item has landed, the second is queued behind the interval
    auto* second = p->items().size() > 1 ? p->items()[1].get() : nullptr;
    ASSERT_NE(second, nullptr);
    auto* fly = second->gameObject()->getComponent<gui::TweenPosition>();
    ASSERT_NE(fly, nullptr);
    EXPECT_NEAR(fly->delay(), 0.05 + 0.3, 1e-6);
    frames(10);
    // 400 of content in a 300 view: the canvas moved on by the excess of 100.
    EXPECT_NEAR(p->canvas->localPosition().x, -150 - 100, 1e-3f);
    EXPECT_TRUE(p->dragable());
    EXPECT_EQ(reports.back(), std::make_pair(true, false));
    // Moves the canvas back from -250 to -150, its starting place at the left edge of the view.
    // The hidden part is then ahead, so the two flags swap.
    p->scrollBy(100, 0.2f);
    frames(3);
    EXPECT_EQ(reports.back(), std::make_pair(false, true));
}

TEST_F(PipeTest, StopAnimShortensEveryTiming) {
    auto* p = pipe(true);
    // Set before setList, so that the whole drawing runs with the short timings.
    p->stopAnim = true;
    EXPECT_FLOAT_EQ(p->mInterval(), 0.001f);
    EXPECT_FLOAT_EQ(p->mMoveDuration(), 0.001f);
    EXPECT_FLOAT_EQ(p->mFlyDuration(), 0.001f);
    p->setList(*itemTemplate, cards(5), 0);
    // Five cards with at most one frame for the flight and one for the pause need no more than 10
    // frames; 12 leaves some room.
    frames(12);  // a flight and a pause a frame at most
    EXPECT_EQ(finishes, 1);
    p->setList(*itemTemplate, cards(2), 0);  // replaces the first list
    frames(6);
    EXPECT_EQ(p->items().size(), 2u);
}

TEST(UIDragableObjectSnap, HalvesGoToEven) {
    // 2.5 goes down to 2 and 3.5 up to 4, since a half goes to the even neighbour; rounding halves
    // away from zero would give 3, 4 and -3.
    EXPECT_EQ(ui::UIDragableObject::SnapPos({2.5f, 3.5f, -2.5f}), (engine::Vec3{2, 4, -2}));
    EXPECT_EQ(ui::UIDragableObject::SnapPos({2.6f, -0.4f, 1}), (engine::Vec3{3, 0, 1}));
}

}  // namespace
