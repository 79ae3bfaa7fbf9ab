/*
 * Checks how clip regions designed for a 960 unit high screen adapt to a taller one, and that they
 * stay put on a wide one. Each test fills in a component's references and design values first and
 * then steps the world once, which lets the component do its work. The results are read from the
 * panel, collider, anchor and particle system it was given.
 */
#include "ui/widgets/clip_rect_adapter.h"

#include "engine/physics.h"
#include "engine/render/particles.h"
#include "engine/transform.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "ui/framework/ui_config.h"
#include "widget_fixture.h"

namespace {

// Taller than the design by 1137.78 - 960 = 177.78 units, which is the extra height the expected
// values below are built on.
class ClipRectAdapters : public widgettest::WidgetTest {
protected:
    // A 9:16 screen: the fitted height is 640 * 16 / 9 = 1137.78 units.
    ClipRectAdapters() {
        world.setScreenSize(900, 1600);
        root = make("UIRoot");
        root->addComponent<ui::UIConfig>();
    }
    engine::GameObject* child(const char* name) { return engine::GameObject::create(name, root); }

    engine::GameObject* root = nullptr;
};

TEST_F(ClipRectAdapters, AdapterGrowsAroundItsPivotByTheWholeExtraHeight) {
    struct Case {
        float pivot, centreY;
    };
    // The extra 177.78 is cut to 177, so the height becomes 600 + 177 = 777. The centre then sits
    // at (0.5 - pivot) * 777: -388.5 for a pivot of 1, 388.5 for 0, and 0 in the middle.
    for (const Case& c : {Case{1, -388.5f}, Case{0, 388.5f}, Case{0.5f, 0}}) {
        SCOPED_TRACE(c.pivot);
        auto* go = child("List");
        auto* panel = go->addComponent<gui::UIPanel>();
        auto* collider = go->addComponent<engine::BoxCollider>();
        auto* bkg = engine::GameObject::create("Bkg", go)->addComponent<gui::UISprite>();
        auto* a = go->addComponent<ui::ClipRectAdapter>();
        a->verticalPivot = c.pivot;
        a->m_panel = engine::Ref<gui::UIPanel>(panel);
        a->m_panelSize = {500, 600};
        a->m_boxCollider = engine::Ref<engine::BoxCollider>(collider);
        // The first value becomes the collider's depth and the second its centre on z.
        a->m_colliderParam = {4, -1};
        a->m_clipPanelBkg = engine::Ref<gui::UIWidget>(bkg);
        world.step(1.0 / 30);
        EXPECT_EQ(panel->baseClipRegion(), engine::Vec4(0, c.centreY, 500, 777));
        EXPECT_EQ(collider->size(), engine::Vec3(500, 777, 4));
        EXPECT_EQ(collider->center(), engine::Vec3(0, c.centreY, -1));
        EXPECT_EQ(bkg->height(), 577);
        a->ReStart();
        a->ReStart();  // from the design sizes again: no growth
        EXPECT_EQ(panel->baseClipRegion(), engine::Vec4(0, c.centreY, 500, 777));
    }
}

TEST_F(ClipRectAdapters, FixPanelClipRectMovesTheAnchorAndShrinksTheParticles) {
    auto* go = child("Tower");
    auto* anchor = child("Anchor");
    auto* panel = go->addComponent<gui::UIPanel>();
    panel->setBaseClipRegion({0, 0, 400, 600});
    auto* ps = go->addComponent<engine::ParticleSystem>();
    ps->setStartSize(2);
    auto* f = go->addComponent<ui::FixPanelClipRect>();
    f->_fixYPos = engine::Ref<engine::Transform>(&anchor->transform());
    f->_panel = engine::Ref<gui::UIPanel>(panel);
    f->_particleSys = engine::Ref<engine::ParticleSystem>(ps);
    world.step(1.0 / 30);
    // This component keeps the fraction, hence the tolerances: e is 177.78, the anchor rises by
    // 88.89, the panel centre drops by the same amount and the height becomes 777.78. The particle
    // size shrinks by 960 / 1137.78, so 2 becomes 1.6875.
    const float e = 640.0f * 1600 / 900 - 960;
    EXPECT_NEAR(anchor->transform().localPosition().y, e / 2, 1e-3);
    EXPECT_NEAR(panel->baseClipRegion().y, -e / 2, 1e-3);
    EXPECT_NEAR(panel->baseClipRegion().w, 600 + e, 1e-3);
    EXPECT_NEAR(ps->startSize(), 1.6875f, 1e-4);
}

TEST_F(ClipRectAdapters, WideScreensChangeNothing) {
    // Replaces the tall screen of the fixture before the components are added. Fitted to 640 units
    // of width, this one is just 360 high, so there is no extra height to hand out.
    world.setScreenSize(1280, 720);
    auto* go = child("Tower");
    auto* panel = go->addComponent<gui::UIPanel>();
    panel->setBaseClipRegion({0, 5, 400, 600});
    auto* f = go->addComponent<ui::FixPanelClipRect>();
    f->_panel = engine::Ref<gui::UIPanel>(panel);
    auto* a = go->addComponent<ui::ClipRectAdapterNew>();  // design values from the template
    a->m_panel = engine::Ref<gui::UIPanel>(panel);
    world.step(1.0 / 30);
    // Both components refer to the same panel, so an unchanged region, its offset of 5 included,
    // shows that neither altered it.
    EXPECT_EQ(panel->baseClipRegion(), engine::Vec4(0, 5, 400, 600));
}

}  // namespace
