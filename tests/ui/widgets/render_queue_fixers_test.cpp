/*
 * Checks how widget depths are shifted and how effects and models inside a panel receive render
 * queues that fit its widgets. A panel test builds known draw calls, adds a fixer with a depth and
 * runs a frame; the fixer then puts a copy of the source material with the chosen queue on the
 * renderer. Particle copies are shared through a reference-counted dictionary in a singleton, so
 * the tests also follow what happens as their users are destroyed. One-shot fixers and layer moves
 * are tested without the panel.
 */
#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/ui_root.h"
#include "ui/widgets/render_queue_fixer.h"
#include "ui/widgets/render_queue_fixer_in_ui.h"
#include "ui/widgets/ui_widget_depth_fixer.h"
#include "widget_fixture.h"

#include <memory>

namespace {

using ui::UIWidgetDepthFixer;

class RenderQueueFixers : public widgettest::WidgetTest {
protected:
    RenderQueueFixers() { gui::registerComponents(); }
    // The dictionary singleton outlives a single test, so it is cleared to keep records and counts
    // out of the next one.
    ~RenderQueueFixers() override { ui::RenderQueueMaterials::clearInstance(); }

    // A panel whose widgets at depths 1 (sprite), 5 (texture) and 10 (sprite) make three draw
    // calls at 3000, 3001 and 3002, and an empty sprite at 8 that has no draw call.
    void buildPanel() {
        panelObject = make("Panel");
        panel = panelObject->addComponent<gui::UIPanel>();
        sprite(1, "mask");
        auto* t = engine::GameObject::create("Texture", panelObject)->addComponent<gui::UITexture>();
        t->setMainTexture(std::make_shared<engine::Texture2D>(8, 8));
        t->setDepth(5);
        sprite(10, "mask");
        sprite(8, "");  // no picture named: nothing to draw
        // One frame lets the panel build its draw calls before a test adds fixers or reads
        // drawCalls().
        world.step(1.0 / 30);
    }
    gui::UISprite* sprite(int depth, const char* name) {
        auto* s = engine::GameObject::create("Sprite", panelObject)->addComponent<gui::UISprite>();
        s->setAtlas(atlas());
        s->setSpriteName(name);
        s->setDepth(depth);
        return s;
    }
    // Returns the same source on each call, so effects at one queue get equal keys and the tests
    // can build that key themselves with makeKey().
    std::shared_ptr<engine::Material> effectMaterial() {
        if (!source) {
            source = std::make_shared<engine::Material>(
                engine::Shader::find("Unlit/Transparent Colored"));
            source->setName("Glow");
        }
        return source;
    }
    // The material goes on the first particle system, the one that getComponent() reads back in
    // the tests. Callers run a frame before checking the queue.
    ui::RenderQueueFixerInUIForParticle* effect(int depth) {
        auto* go = engine::GameObject::create("Effect", panelObject);
        auto* ps = go->addComponent<engine::ParticleSystem>();
        ps->renderer()->setSharedMaterial(effectMaterial());
        go->addComponent<engine::ParticleSystem>();  // a system without material is skipped
        auto* fixer = go->addComponent<ui::RenderQueueFixerInUIForParticle>();
        fixer->setDepth(depth);
        return fixer;
    }

    engine::GameObject* panelObject = nullptr;
    gui::UIPanel* panel = nullptr;
    std::shared_ptr<engine::Material> source;
};

TEST_F(RenderQueueFixers, DepthsAreReBasedKeepingOrderAndGaps) {
    auto* root = make("Card");
    std::vector<gui::UIWidget*> widgets;
    for (int d : {5, 7, 7, 12}) {
        auto* w = engine::GameObject::create("W", root)->addComponent<gui::UISprite>();
        w->setDepth(d);
        widgets.push_back(w);
    }
    widgets[2]->gameObject()->setActive(false);  // inactive widgets move too
    // Depths move by the base minus the lowest depth, 100 - 5 = 95, so 5, 7, 7, 12 become 100,
    // 102, 102, 107, and the new highest is returned.
    EXPECT_EQ(UIWidgetDepthFixer::setBaseDepth(*root, 100), 107);
    EXPECT_EQ(widgets[0]->depth(), 100);
    EXPECT_EQ(widgets[2]->depth(), 102);
    EXPECT_EQ(widgets[3]->depth(), 107);
    EXPECT_EQ(UIWidgetDepthFixer::setBaseDepth(*root, -10), -3);
    EXPECT_EQ(widgets[1]->depth(), -8);
    EXPECT_EQ(UIWidgetDepthFixer::getMinDepth(*root), -10);

    auto* empty = make("Empty");
    // Without widgets the base comes back unchanged and the minimum is reported as -1.
    EXPECT_EQ(UIWidgetDepthFixer::setBaseDepth(*empty, 42), 42);
    EXPECT_EQ(UIWidgetDepthFixer::getMinDepth(*empty), -1);
}

TEST_F(RenderQueueFixers, EffectsTakeTheQueueOfTheDrawCallAtOrBelowTheirDepth) {
    buildPanel();
    ASSERT_EQ(panel->drawCalls().size(), 3u);
    ui::RenderQueueFixerInUIForParticle* a = effect(9);  // passes over the empty sprite at 8
    // The nearest drawn widget at or below both 9 and 6 is the texture at depth 5, whose draw call
    // is at 3001.
    ui::RenderQueueFixerInUIForParticle* b = effect(6);
    ui::RenderQueueFixerInUIForParticle* low = effect(0);
    world.step(1.0 / 30);

    auto queueOf = [](ui::RenderQueueFixerInUIForParticle* f) {
        return f->gameObject()->getComponent<engine::ParticleSystem>()->renderer()
            ->sharedMaterial()->renderQueue();
    };
    EXPECT_EQ(queueOf(a), 3001);
    EXPECT_EQ(queueOf(b), 3001);
    EXPECT_EQ(queueOf(low), 3000);  // below every widget: the panel's starting queue
    // a and b share one copy of the source material at 3001.
    auto& dict = ui::RenderQueueMaterials::Instance().particles;
    const std::string key = ui::RenderQueueMaterialData::makeKey(3001, *effectMaterial());
    ASSERT_EQ(dict.count(key), 1u);
    // The effect at depth 0 sits at queue 3000 under another key, so only a and b are counted
    // here.
    EXPECT_EQ(dict[key]->refs(), 2);
    EXPECT_EQ(dict[key]->material()->name(), "Glow_3001");
    EXPECT_EQ(effectMaterial()->renderQueue(), engine::Shader::find("Unlit/Transparent Colored")
                                                   ->renderQueue());  // the source is untouched

    // Held so that its destroyed flag can still be read after the last release has removed the
    // record. References go 2, 1, 0, and the copy must survive until 0.
    const auto copy = dict[key]->material();
    engine::destroyNow(a->gameObject());
    EXPECT_EQ(dict[key]->refs(), 1);
    EXPECT_FALSE(copy->isDestroyed());
    engine::destroyNow(b->gameObject());
    EXPECT_EQ(dict.count(key), 0u);
    EXPECT_TRUE(copy->isDestroyed());
}

// Both effects have the same depth and source, so their keys are equal. When b asks, the record
// under that key has a destroyed material and must be replaced by a new one. Later the release by
// a has to be matched to a's own record and not just to the key, or b would lose a material it
// still uses.
TEST_F(RenderQueueFixers, ADeadRecordIsNeverHandedOut) {
    buildPanel();
    ui::RenderQueueFixerInUIForParticle* a = effect(6);
    world.step(1.0 / 30);
    auto& dict = ui::RenderQueueMaterials::Instance().particles;
    const std::string key = ui::RenderQueueMaterialData::makeKey(3001, *effectMaterial());
    const auto first = dict.at(key);
    first->material()->destroy();  // the copy goes by other means
    ui::RenderQueueFixerInUIForParticle* b = effect(6);
    world.step(1.0 / 30);
    ASSERT_EQ(dict.count(key), 1u);
    EXPECT_NE(dict.at(key), first);
    EXPECT_FALSE(dict.at(key)->material()->isDestroyed());
    engine::destroyNow(a->gameObject());  // releasing the dead record leaves the new one
    EXPECT_EQ(dict.count(key), 1u);
    engine::destroyNow(b->gameObject());
    EXPECT_TRUE(dict.empty());
}

TEST_F(RenderQueueFixers, ModelsTakeTheDeepestWidgetNotAboveTheirDepth) {
    buildPanel();
    auto* model = engine::GameObject::create("Model", panelObject);
    auto* skin = model->addComponent<engine::SkinnedMeshRenderer>();
    skin->setSharedMaterials({effectMaterial(), effectMaterial()});
    auto* fixer = model->addComponent<ui::RenderQueueFixerInUIForModel>();
    fixer->setDepth(12);
    world.step(1.0 / 30);
    ASSERT_EQ(skin->sharedMaterials().size(), 2u);
    EXPECT_EQ(skin->sharedMaterials()[0]->renderQueue(), 3002);
    EXPECT_EQ(skin->sharedMaterials()[0], skin->sharedMaterials()[1]);  // one shared copy
    // After the first frame setDepth() takes effect at once, with no step in between.
    fixer->setDepth(-5);  // below every widget
    EXPECT_EQ(skin->sharedMaterials()[0]->renderQueue(), 3000);
    // Unlike a particle effect, a model stops at the nearest widget even if that draws nothing. It
    // does not go on to the texture at 5, which would give 3001.
    fixer->setDepth(8);  // the empty sprite at 8 has no draw call: the starting queue
    EXPECT_EQ(skin->sharedMaterials()[0]->renderQueue(), 3000);
}

TEST_F(RenderQueueFixers, OneShotCopiesWithTargetOrShiftedQueues) {
    struct Case {
        int target, delta, expected;
    };
    // A target of -1 keeps the material's own queue as the base, 3000 + 5; a target of 2000
    // replaces it, 2000 + 5.
    for (const Case& c : {Case{-1, 5, 3005}, Case{2000, 5, 2005}}) {
        auto* go = make("Model");
        auto* r = go->addComponent<engine::MeshRenderer>();
        auto m = std::make_shared<engine::Material>(nullptr);
        m->setRenderQueue(3000);
        r->setSharedMaterial(m);
        auto* fixer = go->addComponent<ui::RenderQueueFixer>();
        fixer->targetRenderQueue = c.target;
        fixer->deltaRendererQueue = c.delta;
        world.step(1.0 / 30);
        EXPECT_EQ(r->sharedMaterial()->renderQueue(), c.expected);
        EXPECT_EQ(m->renderQueue(), 3000);
        const auto copy = fixer->copies().at(0);
        engine::destroyNow(fixer);
        EXPECT_TRUE(copy->isDestroyed());
    }
    auto* art = make("Art");
    auto* r = art->addComponent<engine::MeshRenderer>();
    r->setSharedMaterial(std::make_shared<engine::Material>(nullptr));
    art->addComponent<ui::FixRenderQueueArt>();
    world.step(1.0 / 30);
    EXPECT_EQ(r->sharedMaterial()->renderQueue(), 2999);
}

TEST_F(RenderQueueFixers, LayersAreMovedAndGivenBack) {
    auto* root = make("Root");
    auto* child = engine::GameObject::create("Child", root);
    child->setLayer(5);
    auto* holder = make("Holder")->addComponent<ui::RenderQueue>();
    holder->_layerObjLst = {engine::Ref<engine::Transform>(&root->transform())};
    holder->setLayer(5);
    EXPECT_EQ(root->layer(), 5);
    // The recorded layers must stay those from before the first move. Recording again would save 5
    // as root's original, and resetLayer() could not bring it back to 0.
    holder->setLayer(7);  // already recorded: stops with an error
    EXPECT_TRUE(log.contains("already moved"));
    EXPECT_EQ(root->layer(), 5);
    // Layers are restored per object: root returns to 0, while the child ends with the 5 it had
    // from the start and not with root's value.
    holder->resetLayer();
    EXPECT_EQ(root->layer(), 0);
    EXPECT_EQ(child->layer(), 5);
}

}  // namespace
