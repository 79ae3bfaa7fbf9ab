/*
 * Drags a tall content sprite inside a clipping panel with simulated touches and measures how far
 * it strays from its resting place. One effect must hold the content at the panel's edge, the
 * other may let it pass and must bring it back. The last test checks which content heights enable
 * dragging at all.
 */
#include "ui/widgets/ui_dragable_object.h"

#include "controls_touch_fixture.h"
#include "gui/sprite.h"

#include <cmath>

namespace {

class Draggable : public controlstest::TouchTest {
protected:
    // A 300 x 200 clipping panel; content 300 x `contentHeight` under it; a touch area over
    // the panel carries the draggable.
    ui::UIDragableObject* make(int contentHeight, ui::UICoreDragableObject::DragEffect effect) {
        panel = panelGo->getComponent<gui::UIPanel>();
        panel->setClipping(gui::Clipping::SoftClip);
        panel->setBaseClipRegion({0, 0, 300, 200});
        panel->setClipSoftness({0, 0});
        content = engine::GameObject::create("content", panelGo);
        auto* w = content->addComponent<gui::UISprite>();
        w->setDimensions(300, contentHeight);
        w->setPivot(gui::Pivot::Top);
        // The panel spans y from -100 to 100 and the pivot is the top edge, so at y = 100 the
        // content lines up with the top of the panel. This is the resting place that drag()
        // measures against.
        content->transform().setLocalPosition({0, 100, 0});
        area = button("area", {0, 0, 0}, 300, 200);
        area->getComponent<gui::UISprite>()->setDepth(10);
        auto* d = area->addComponent<ui::UIDragableObject>();
        d->target = &content->transform();
        d->restrictWithinPanel = true;
        d->dragEffect = effect;
        // The factor 0 locks the x axis; vertical movement passes through in full.
        d->setDragMovement({0, 1, 1});
        frames(2);
        return d;
    }
    // Runs one frame per move so that each one is handled and measured on its own. Both maxima are
    // sampled before the release and carry over from one drag to the next, so a test has to check
    // them before it drags in a direction where movement is allowed.
    void drag(engine::Vec2 by, int steps) {
        engine::Vec2 at = screenOf(area);
        input().touchDown(0, at);
        frame();
        for (int i = 0; i < steps; ++i) {
            at = at + by;
            input().touchMove(0, at);
            frame();
            worst = std::max(worst, std::fabs(content->transform().localPosition().y - 100));
            sideways = std::max(sideways, std::fabs(content->transform().localPosition().x));
        }
        input().touchUp(0, at);
        frame();
    }

    gui::UIPanel* panel = nullptr;
    engine::GameObject* content = nullptr;
    engine::GameObject* area = nullptr;
    float worst = 0;
    float sideways = 0;
};

TEST_F(Draggable, WithoutSpringTheContentNeverLeavesThePanel) {
    make(600, ui::UICoreDragableObject::DragEffect::None);
    drag({5, -20}, 6);  // pulling the top edge down into the panel
    EXPECT_EQ(worst, 0);
    EXPECT_EQ(sideways, 0);  // the locked axis
    // Content of 600 in a panel of 200 has 400 units to travel, so 6 * 30 = 180 upwards stays
    // within its run.
    drag({5, 30}, 6);        // up: inside the run of the content
    EXPECT_GT(content->transform().localPosition().y, 100);
}

TEST_F(Draggable, WithSpringTheContentMayLeaveAndComesBack) {
    make(600, ui::UICoreDragableObject::DragEffect::MomentumAndSpring);
    drag({0, -20}, 6);
    EXPECT_GT(worst, 0);
    // Three seconds of frames give the spring time to settle; the result is compared within half a
    // unit.
    frames(30);
    EXPECT_NEAR(content->transform().localPosition().y, 100, 0.5f);
}

TEST_F(Draggable, SetDragStatusEnablesOnlyContentTallerThanThePanel) {
    struct Case {
        int height;
        bool enabled;
    };
    // The panel is 200 high: content of exactly that height needs no dragging, one unit more does.
    // The returned value and the enabled flag of the draggable must agree.
    for (const Case& c : {Case{200, false}, Case{201, true}, Case{50, false}}) {
        auto* go = engine::GameObject::create("list", panelGo);
        auto* p = go->addComponent<gui::UIPanel>();
        p->setBaseClipRegion({0, 0, 300, 200});
        auto* child = engine::GameObject::create("w", go);
        child->addComponent<gui::UISprite>()->setDimensions(100, c.height);
        go->addComponent<ui::UIDragableObject>();
        auto* status = go->addComponent<ui::SetDragStatus>();
        EXPECT_EQ(status->RefreshDragableState(), c.enabled) << c.height;
        EXPECT_EQ(go->getComponent<ui::UIDragableObject>()->enabled(), c.enabled);
    }
    // With neither a panel nor a draggable on the object, the call logs and returns false.
    auto* bare = engine::GameObject::create("bare")->addComponent<ui::SetDragStatus>();
    EXPECT_FALSE(bare->RefreshDragableState());
    EXPECT_TRUE(log.contains("+++++++++++++++++++++++++"));
}

}  // namespace
