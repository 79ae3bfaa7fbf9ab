/*
 * Checks what a panel makes of its widgets: it sorts them by depth, merges neighbours that share a
 * material into draw calls, numbers those across panels, and rebuilds them when something changes.
 * The helpers panel() and sprite() build the scene, frame() fills the geometry and builds the draw
 * calls, and the cases then read them back through drawCalls() and widgets(). Render queue numbers
 * run on from panel to panel, and the pool of draw calls is static, so both reach beyond a single
 * panel. The last part runs one scenario over a table of changes.
 */
#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "gui/draw_call.h"
#include "gui/panel.h"
#include "gui/panel_depth.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using gui::UIDrawCall;
using gui::UIPanel;
using gui::UISprite;

namespace {

class PanelTest : public guitest::DrawTest {
protected:
    UIPanel* panel(const std::string& name, int depth, engine::GameObject* parent = nullptr) {
        auto* p = make(name, parent)->addComponent<UIPanel>();
        p->setDepth(depth);
        return p;
    }
    // The atlas decides the material, so sprites of one atlas can merge and sprites of two cannot.
    // `name` is the picture in the atlas; the object is named after its depth, so sprites of equal
    // depth share a name.
    UISprite* sprite(engine::GameObject* parent, int depth, std::shared_ptr<gui::UIAtlas> a,
                     const char* name = "a") {
        auto* s = make("S" + std::to_string(depth), parent)->addComponent<UISprite>();
        s->setAtlas(std::move(a));
        s->setSpriteName(name);
        s->setDepth(depth);
        return s;
    }
    static std::vector<int> depths(const UIDrawCall& dc) {
        std::vector<int> out;
        for (auto* w : dc.widgets()) out.push_back(w->depth());
        return out;
    }
};

TEST_F(PanelTest, ConsecutiveWidgetsSharingAMaterialFormOneDrawCall) {
    UIPanel* p = panel("Panel", 0);
    auto a = atlas(), b = otherAtlas();
    // Made out of depth order on purpose: the panel sorts.
    sprite(p->gameObject(), 4, a);
    sprite(p->gameObject(), 1, a);
    sprite(p->gameObject(), 3, b);
    sprite(p->gameObject(), 2, a);
    frame();

    const auto& calls = p->drawCalls();
    // Stops the test on a wrong count, since the lines below index the calls.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(depths(*calls[0]), (std::vector<int>{1, 2}));
    EXPECT_EQ(depths(*calls[1]), (std::vector<int>{3}));
    // Depth 4 has the first call's material but cannot join it: 3 lies between them, and merging
    // would draw 4 under 3.
    EXPECT_EQ(depths(*calls[2]), (std::vector<int>{4}));
    EXPECT_EQ(calls[0]->baseMaterial(), a->spriteMaterial());
    EXPECT_EQ(calls[1]->baseMaterial(), b->spriteMaterial());
    EXPECT_EQ(calls[0]->renderQueue(), 3000);
    EXPECT_EQ(calls[1]->renderQueue(), 3001);
    EXPECT_EQ(calls[2]->renderQueue(), 3002);
    EXPECT_EQ(calls[2]->dynamicMaterial()->renderQueue(), 3002);
    EXPECT_EQ(calls[0]->depthStart(), 1);
    EXPECT_EQ(calls[0]->depthEnd(), 2);
    // Two quads merged, in the panel's space, as two triangles each.
    EXPECT_EQ(calls[0]->verts().size(), 8u);
    // The second quad repeats the first one's pattern with 4 added, which works because a quad has
    // exactly four vertices.
    EXPECT_EQ(calls[0]->indices(), (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    EXPECT_EQ(p->widgets().front()->drawCall(), calls[0].get());
    EXPECT_EQ(calls[0]->textureName(), a->texture()->name());
}

TEST_F(PanelTest, EqualDepthsBatchInCreationOrder) {
    UIPanel* p = panel("Panel", 0);
    UISprite* first = sprite(p->gameObject(), 5, atlas());
    UISprite* second = sprite(p->gameObject(), 5, otherAtlas());
    // Has the same material as first, but second, made between them at the same depth, keeps the
    // two apart. Once second moves to depth 6 they are neighbours and merge.
    UISprite* third = sprite(p->gameObject(), 5, atlas());
    frame();
    ASSERT_EQ(p->drawCalls().size(), 3u);
    EXPECT_EQ(p->drawCalls()[0]->widgets(), (std::vector<gui::UIWidget*>{first}));
    EXPECT_EQ(p->drawCalls()[1]->widgets(), (std::vector<gui::UIWidget*>{second}));
    EXPECT_EQ(p->drawCalls()[2]->widgets(), (std::vector<gui::UIWidget*>{third}));

    // Raising one widget's depth regroups the batches.
    second->setDepth(6);
    frame();
    ASSERT_EQ(p->drawCalls().size(), 2u);
    EXPECT_EQ(p->drawCalls()[0]->widgets(), (std::vector<gui::UIWidget*>{first, third}));
}

TEST_F(PanelTest, PanelsShareTheQueueNumberingInDepthOrder) {
    UIPanel* back = panel("Back", 1);
    UIPanel* front = panel("Front", 10);
    UIPanel* fixed = panel("Fixed", 5);
    UIPanel* startAt = panel("StartAt", 20);
    fixed->setRenderQueue(UIPanel::RenderQueue::Explicit);
    // Keeps the Explicit mode set just before. On startAt, whose mode was not set, the same call
    // switches to StartAt, as the check below shows.
    fixed->setStartingRenderQueue(4000);
    startAt->setStartingRenderQueue(3500);
    EXPECT_EQ(startAt->renderQueue(), UIPanel::RenderQueue::StartAt);
    for (UIPanel* p : {back, front, fixed, startAt}) {
        // Two atlases make two draw calls a panel, which shows whether its numbers step (3000,
        // 3001) or stay the same (4000, 4000).
        sprite(p->gameObject(), 1, atlas());
        sprite(p->gameObject(), 2, otherAtlas());
    }
    UIPanel* last = panel("Last", 30);
    sprite(last->gameObject(), 1, atlas());
    frame();

    auto queues = [](UIPanel* p) {
        std::vector<int> q;
        for (const auto& dc : p->drawCalls()) q.push_back(dc->renderQueue());
        return q;
    };
    EXPECT_EQ(queues(back), (std::vector<int>{3000, 3001}));
    EXPECT_EQ(queues(fixed), (std::vector<int>{4000, 4000}));  // does not move the numbering
    EXPECT_EQ(queues(front), (std::vector<int>{3002, 3003}));
    EXPECT_EQ(front->startingRenderQueue(), 3002);
    EXPECT_EQ(queues(startAt), (std::vector<int>{3500, 3501}));
    // The numbering goes on from the StartAt panel, 3501 + 1, and not from Front's 3003.
    EXPECT_EQ(queues(last), (std::vector<int>{3502}));

    std::vector<UIPanel*> order = UIPanel::list();
    // Sorted by depth (1, 5, 10, 20, 30), although Front was made before Fixed.
    EXPECT_EQ(order, (std::vector<UIPanel*>{back, fixed, front, startAt, last}));
}

TEST_F(PanelTest, AScreensPanelsMoveTogetherKeepingTheirOrderInactiveOnesIncluded) {
    // A screen with a panel of its own: its nested panels keep their distance from it.
    UIPanel* screen = panel("Screen", 3);
    UIPanel* list = panel("List", 5, screen->gameObject());
    UIPanel* cover = panel("Cover", 4, list->gameObject());
    cover->gameObject()->setActive(false);
    // Screen goes from 3 to 20, so the whole subtree shifts by 17: 5 becomes 22 and 4 becomes 21.
    // Cover is nested in List yet lies behind it; left out as inactive it would stay at 4 and be
    // behind Screen too when shown again.
    gui::setPanelTreeDepth(*screen->gameObject(), 20);
    EXPECT_EQ(screen->depth(), 20);
    EXPECT_EQ(list->depth(), 22);
    EXPECT_EQ(cover->depth(), 21);
    gui::shiftPanelDepths(*screen->gameObject(), -20);
    EXPECT_EQ(screen->depth(), 0);
    EXPECT_EQ(list->depth(), 2);
    EXPECT_EQ(cover->depth(), 1);

    // An object with no panel of its own places its panels as if it had one at depth 0.
    engine::GameObject* banner = make("Banner");
    UIPanel* text = panel("Text", 1, banner);
    UIPanel* icon = panel("Icon", 2, banner);
    gui::setPanelTreeDepth(*banner, 10);
    EXPECT_EQ(text->depth(), 11);
    EXPECT_EQ(icon->depth(), 12);
}

TEST_F(PanelTest, WidgetsWithoutMaterialOrGeometryAreNotDrawnAndAMissingSpriteIsABox) {
    UIPanel* p = panel("Panel", 0);
    make("Plain", p->gameObject())->addComponent<gui::UIWidget>();  // no material
    UISprite* hidden = sprite(p->gameObject(), 1, atlas());
    hidden->setAlpha(0);
    UISprite* missing = sprite(p->gameObject(), 2, atlas(), "nothing");
    auto* tex = make("Tex", p->gameObject())->addComponent<gui::UITexture>();
    tex->setMainTexture(engine::Resources::registerTexture("test/T", 4, 4));
    tex->setDepth(3);
    frame();
    ASSERT_EQ(p->drawCalls().size(), 2u);
    EXPECT_EQ(depths(*p->drawCalls()[0]), (std::vector<int>{2}));
    EXPECT_EQ(missing->drawCall(), p->drawCalls()[0].get());
    // A picture name the atlas lacks does not drop the widget: it draws with a texture of its own
    // in place of the atlas's.
    EXPECT_EQ(p->drawCalls()[0]->mainTexture()->name(), "missing sprite");
    EXPECT_EQ(depths(*p->drawCalls()[1]), (std::vector<int>{3}));
    EXPECT_EQ(p->drawCalls()[1]->mainTexture(), tex->mainTexture());
    EXPECT_EQ(p->drawCalls()[1]->dynamicMaterial()->mainTexture(), tex->mainTexture());
    EXPECT_EQ(hidden->drawCall(), nullptr);
    // Widgets that draw nothing still belong to the panel, so the plain and the hidden one are
    // counted.
    EXPECT_EQ(p->widgets().size(), 4u);
}

TEST_F(PanelTest, FinalAlphaIsTheWidgetsOwnTimesItsPanels) {
    UIPanel* p = panel("Panel", 0);
    p->setAlpha(0.5f);
    UISprite* parent = sprite(p->gameObject(), 1, atlas());
    parent->setAlpha(0.5f);
    UISprite* child = sprite(parent->gameObject(), 2, atlas());
    child->setColor(Color(1, 0, 0, 0.5f));
    frame();
    // The parent widget's alpha does not multiply in: a group fade tweens every widget.
    EXPECT_FLOAT_EQ(child->finalAlpha(), 0.25f);
    EXPECT_TRUE(engine::approx(child->geometry().cols[0], Color(1, 0, 0, 0.25f)));

    // A child under a container at alpha 0 still shows (and so takes touches).
    parent->setAlpha(0);
    frame();
    EXPECT_FALSE(parent->isVisible());
    EXPECT_TRUE(child->isVisible());
    EXPECT_TRUE(child->hasVertices());

    // A panel alpha change refills its widgets with the new alpha.
    p->setAlpha(1);
    frame();
    // Vertex colours hold the final alpha, so the panel's change has to reach the geometry: 1 *
    // 0.5 now.
    EXPECT_TRUE(engine::approx(child->geometry().cols[0], Color(1, 0, 0, 0.5f)));
    p->setAlpha(0);
    frame();
    EXPECT_FALSE(child->hasVertices());
    EXPECT_TRUE(p->drawCalls().empty());

    // A nested panel takes the outer panel's alpha too.
    p->setAlpha(0.5f);
    UIPanel* inner = panel("Inner", 1, p->gameObject());
    inner->setAlpha(0.5f);
    EXPECT_FLOAT_EQ(inner->finalAlpha(), 0.25f);
}

TEST_F(PanelTest, SaturationAndBrightenTravelInTheSecondChannel) {
    UIPanel* p = panel("Panel", 0);
    UISprite* s = sprite(p->gameObject(), 1, atlas());
    s->setSaturation(0.25f);
    s->setBrighten(0.4f);
    frame();
    ASSERT_EQ(s->geometry().uv2.size(), 4u);
    // The first value is 1 - saturation, so 0.25 is stored as 0.75 and full saturation as 0; the
    // second is the brightening as it was set.
    for (Vec2 v : s->geometry().uv2) EXPECT_TRUE(engine::approx(v, Vec2(0.75f, 0.4f)));
    ASSERT_EQ(p->drawCalls().size(), 1u);
    EXPECT_TRUE(engine::approx(p->drawCalls()[0]->uv2()[3], Vec2(0.75f, 0.4f)));
    s->setSaturation(1);
    frame();
    EXPECT_TRUE(engine::approx(s->geometry().uv2[0], Vec2(0, 0.4f)));
}

TEST_F(PanelTest, ChangeNotificationFollowsAFrameWithAChangedWidget) {
    UIPanel* p = panel("Panel", 0);
    UISprite* s = sprite(p->gameObject(), 1, atlas());
    int calls = 0;
    int id = p->addOnChange([&] { ++calls; });
    frame();
    EXPECT_EQ(calls, 1);  // the widget's first fill
    frame();
    EXPECT_EQ(calls, 1);  // nothing changed
    s->setColor(Color(0, 1, 0));
    frame();
    EXPECT_EQ(calls, 2);
    s->transform().setLocalPosition({5, 0, 0});  // moving counts as a change
    frame();
    EXPECT_EQ(calls, 3);
    // Vertices are kept in the panel's space, so moving the panel leaves them as they are and no
    // widget needs a refill.
    p->transform().setLocalPosition({5, 0, 0});  // moving the whole panel does not
    frame();
    EXPECT_EQ(calls, 3);
    p->removeOnChange(id);
    s->setWidth(10);
    frame();
    EXPECT_EQ(calls, 3);
    // The count goes on without a listener: first fill, colour, move and width make 4, while the
    // listener saw 3.
    EXPECT_EQ(p->changeCount(), 4);
}

TEST_F(PanelTest, ChangeListenerThatThrowsIsLoggedAndTheOthersStillRun) {
    UIPanel* p = panel("Panel", 0);
    sprite(p->gameObject(), 1, atlas());
    int after = 0;
    // Stands before the counting listener, so an exception that got out of it would keep that one
    // from running.
    p->addOnChange([] { throw std::runtime_error("listener broke"); });
    p->addOnChange([&] { ++after; });
    frame();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.contains("listener broke"));
}

TEST_F(PanelTest, DrawCallsAreRecycledUntilReleased) {
    UIPanel* p = panel("Panel", 0);
    UISprite* s = sprite(p->gameObject(), 1, atlas());
    frame();
    ASSERT_EQ(p->drawCalls().size(), 1u);
    // Holding a share keeps the call alive, so the pointer comparison below cannot be met by a new
    // call at a freed address.
    std::shared_ptr<UIDrawCall> first = p->drawCalls()[0];
    s->setColor(Color(1, 0, 0));
    frame();
    // Rebuilt with the same batch: the pooled call comes back with its material copy.
    ASSERT_EQ(p->drawCalls().size(), 1u);
    EXPECT_EQ(p->drawCalls()[0], first);
    EXPECT_TRUE(engine::approx(first->cols()[0], Color(1, 0, 0)));

    // Takes effect without a frame: the panel's call leaves it for the inactive list, where it
    // waits for reuse or release.
    p->gameObject()->setActive(false);
    EXPECT_EQ(UIDrawCall::inactiveList().size(), 1u);
    EXPECT_FALSE(first->isActive());
    // The counter is static and may already hold releases from other cases, so the check is
    // relative.
    int before = UIDrawCall::releaseInactiveCount();
    UIDrawCall::releaseInactive();
    EXPECT_EQ(UIDrawCall::releaseInactiveCount(), before + 1);
    EXPECT_TRUE(UIDrawCall::inactiveList().empty());

    p->gameObject()->setActive(true);
    frame();
    EXPECT_EQ(p->drawCalls().size(), 1u);
    EXPECT_EQ(UIDrawCall::activeList().size(), 1u);
}

TEST_F(PanelTest, WidgetMovedUnderAnotherPanelJoinsIt) {
    UIPanel* a = panel("A", 0);
    UIPanel* b = panel("B", 1);
    UISprite* s = sprite(a->gameObject(), 1, atlas());
    frame();
    EXPECT_EQ(s->panel(), a);
    // The panel change is picked up in the next frame, unlike the destruction below, which is seen
    // with no frame between.
    s->gameObject()->setParent(b->gameObject());
    frame();
    EXPECT_EQ(s->panel(), b);
    EXPECT_TRUE(a->widgets().empty());
    EXPECT_TRUE(a->drawCalls().empty());
    ASSERT_EQ(b->drawCalls().size(), 1u);
    EXPECT_TRUE(b->drawCalls()[0]->draws(*s));

    // Destroying the widget takes it out at once.
    engine::destroyNow(s->gameObject());
    EXPECT_TRUE(b->widgets().empty());
    // The draw call outlives the widget but has dropped it: the list holds raw pointers, and one
    // left there would dangle.
    EXPECT_TRUE(b->drawCalls()[0]->widgets().empty());
}

TEST_F(PanelTest, SoftClipCullsWidgetsOutsideTheFinalRegion) {
    UIPanel* p = panel("List", 0);
    p->setClipping(gui::Clipping::SoftClip);
    // Centre x, centre y, width, height: the region covers -50 to 50 both ways, and the second
    // sprite, at 190 to 210, lies wholly outside.
    p->setBaseClipRegion({0, 0, 100, 100});
    p->setClipSoftness({0, 0});
    UISprite* inside = sprite(p->gameObject(), 1, atlas());
    UISprite* outside = sprite(p->gameObject(), 2, atlas());
    inside->setDimensions(20, 20);
    outside->setDimensions(20, 20);
    outside->transform().setLocalPosition({200, 0, 0});
    frame();
    EXPECT_TRUE(inside->isVisible());
    EXPECT_FALSE(outside->isVisible());
    ASSERT_EQ(p->drawCalls().size(), 1u);
    EXPECT_EQ(depths(*p->drawCalls()[0]), (std::vector<int>{1}));

    // Scrolling: the clip offset moves the region over the second widget.
    p->setClipOffset({180, 0});
    // The region now covers 130 to 230 in x: it takes in 190 to 210 and leaves out the first
    // sprite at -10 to 10, as well as the point at x 100 below.
    EXPECT_EQ(p->finalClipRegion(), Vec4(180, 0, 100, 100));
    frame();
    EXPECT_FALSE(inside->isVisible());
    EXPECT_TRUE(outside->isVisible());
    EXPECT_EQ(depths(*p->drawCalls()[0]), (std::vector<int>{2}));
    EXPECT_TRUE(p->isVisible(Vec3(200, 40, 0)));
    EXPECT_FALSE(p->isVisible(Vec3(100, 0, 0)));
    // The shader gets one over the region's half width: 1 / 50 = 0.02.
    EXPECT_FLOAT_EQ(p->drawCalls()[0]->dynamicMaterial()->getVector("_ClipRange0").z, 0.02f);
}

TEST_F(PanelTest, ConstrainOffsetBringsARectangleInside) {
    UIPanel* p = panel("List", 0);
    p->setClipping(gui::Clipping::SoftClip);
    p->setBaseClipRegion({0, 0, 100, 100});
    p->setClipSoftness({5, 0});
    struct Case {
        Vec2 min, max;
        Vec3 offset;
    };
    // The softness of 5 narrows the area to -45 to 45 in x, while y keeps -50 to 50. In the first
    // case the left edge at -80 must reach -45, hence 35. The last rectangle, 300 wide, cannot
    // fit, so it moves just until it covers the area: its left edge goes from -20 to -45.
    const Case cases[] = {
        {{-80, -20}, {-40, 20}, {35, 0, 0}},   // left of the area, inside the softness
        {{-20, 30}, {20, 70}, {0, -20, 0}},    // above
        {{-10, -10}, {10, 10}, {0, 0, 0}},     // inside
        {{-150, -10}, {150, 10}, {0, 0, 0}},   // wider than the area, covers it
        {{-20, -10}, {280, 10}, {-25, 0, 0}},  // wider, leaving a gap on the left
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(engine::approx(p->calculateConstrainOffset(c.min, c.max), c.offset))
            << engine::toString(p->calculateConstrainOffset(c.min, c.max));
    }
    p->setClipping(gui::Clipping::None);
    EXPECT_EQ(p->calculateConstrainOffset({-500, 0}, {-400, 1}), Vec3());

    // Moving a target: its widgets' bounds are brought inside.
    p->setClipping(gui::Clipping::ConstrainButDontClip);
    UISprite* s = sprite(p->gameObject(), 1, atlas());
    s->setDimensions(20, 20);
    s->transform().setLocalPosition({100, 0, 0});
    // The sprite spans 90 to 110, and bringing its right edge to 50 puts its centre at 40. The
    // softness is not taken off in this mode, or the result would be 35. The second call finds
    // nothing to move and answers false.
    EXPECT_TRUE(p->constrainTargetToBounds(s->transform()));
    EXPECT_TRUE(engine::approx(s->transform().localPosition(), Vec3(40, 0, 0)));
    EXPECT_FALSE(p->constrainTargetToBounds(s->transform()));
}

// A widget of another module whose fill breaks the four-a-quad rule.
class BrokenWidget : public gui::UIWidget {
public:
    void onFill(std::vector<Vec3>& verts, std::vector<Vec2>& uvs,
                std::vector<Color>& cols) override {
        // The three lists agree in length, so the count alone, not a multiple of four, is what the
        // panel has to catch.
        verts.resize(3);
        uvs.resize(3);
        cols.resize(3);
    }
};

TEST_F(PanelTest, MalformedFillIsReportedAndDrawsNothing) {
    UIPanel* p = panel("Panel", 0);
    auto* w = make("Broken", p->gameObject())->addComponent<BrokenWidget>();
    frame();
    EXPECT_FALSE(w->hasVertices());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "four of each a quad")) << log.text();
}


// A panel at rest skips its widgets; each way of changing what they draw must still reach the
// draw calls on the next frame.
struct RestingChange {
    // Ends up in the test's name, so it must be unique in the table and hold only letters, digits
    // and underscores.
    const char* name;
    // A plain function pointer: the lambdas in the table cannot capture and get what they change
    // as arguments. A change must leave at least one sprite drawn, since the test needs a draw
    // call to compare.
    void (*apply)(UIPanel& panel, UISprite& first, UISprite& second);
};

// PanelTest already derives from the gtest base class, so just the parameter interface is added;
// TestWithParam would bring in that base a second time.
class PanelAtRestTest : public PanelTest, public ::testing::WithParamInterface<RestingChange> {};

TEST_P(PanelAtRestTest, AChangeAfterRestingFramesReachesTheDrawCalls) {
    UIPanel* p = panel("Panel", 0);
    auto a = atlas();
    UISprite* first = sprite(p->gameObject(), 1, a);
    UISprite* second = sprite(p->gameObject(), 2, a);
    // The first frames fill and build; the later ones have nothing to do, which puts the panel at
    // rest before the change.
    for (int i = 0; i < 4; ++i) frame();
    ASSERT_EQ(p->drawCalls().size(), 1u);
    const UIDrawCall& before = *p->drawCalls()[0];
    // Copies, since the panel may rebuild the same pooled draw call: read through the reference,
    // old and new data would then be the same.
    const std::vector<Vec3> verts = before.verts();
    const std::vector<Color> cols = before.cols();
    const size_t widgets = before.widgets().size();

    GetParam().apply(*p, *first, *second);
    frame();

    ASSERT_FALSE(p->drawCalls().empty());
    const UIDrawCall& after = *p->drawCalls()[0];
    // Any one difference is enough: moving, scaling or resizing shows in the vertices, an alpha in
    // the colours, and a sprite taken out in the widget count, which falls from 2 to 1.
    EXPECT_TRUE(after.verts() != verts || after.cols() != cols ||
                after.widgets().size() != widgets);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PanelAtRestTest,
    ::testing::Values(
        RestingChange{"WidgetMoved",
                      [](UIPanel&, UISprite& s, UISprite&) {
                          s.transform().setLocalPosition({7, 3, 0});
                      }},
        RestingChange{"WidgetScaled",
                      [](UIPanel&, UISprite&, UISprite& s) {
                          s.transform().setLocalScale({2, 2, 1});
                      }},
        RestingChange{"PanelAlpha", [](UIPanel& p, UISprite&, UISprite&) { p.setAlpha(0.5f); }},
        RestingChange{"WidgetAlpha", [](UIPanel&, UISprite&, UISprite& s) { s.setAlpha(0.25f); }},
        RestingChange{"WidgetResized",
                      [](UIPanel&, UISprite&, UISprite& s) { s.setDimensions(30, 20); }},
        RestingChange{"WidgetDisabled",
                      [](UIPanel&, UISprite&, UISprite& s) { s.setEnabled(false); }},
        RestingChange{"WidgetObjectDeactivated",
                      [](UIPanel&, UISprite& s, UISprite&) { s.gameObject()->setActive(false); }}),
    [](const ::testing::TestParamInfo<RestingChange>& info) { return info.param.name; });

}  // namespace
