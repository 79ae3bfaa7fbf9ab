/*
 * Adjusts when objects are drawn, by changing material render queues or object layers. The two
 * flush methods give renderers private material copies through copyMaterials and record them in
 * mMats, which onDestroy empties. FixRenderQueueArt instead holds one material at a set queue
 * every frame. RenderQueue moves whole object trees to a layer and remembers the old layers, so
 * setLayer and resetLayer are meant to be called in turn.
 */
#include "ui/widgets/render_queue_fixer.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/transform.h"

namespace ui {

namespace {

// Private copies of a renderer's materials at the queue `queueOf` gives for each copy.
template <typename QueueOf>
void copyMaterials(engine::Renderer& renderer, std::vector<std::shared_ptr<engine::Material>>& out,
                   QueueOf queueOf) {
    std::vector<std::shared_ptr<engine::Material>> slots = renderer.sharedMaterials();
    for (std::shared_ptr<engine::Material>& slot : slots) {
        // An empty slot stays in the list, so the materials after it keep their index.
        if (!slot) continue;
        std::shared_ptr<engine::Material> copy = engine::Material::copy(*slot);
        copy->setRenderQueue(queueOf(*copy));
        // The renderer and the out list share the copy; the shared originals keep their queue, so
        // other objects that use them are not affected.
        slot = copy;
        out.push_back(std::move(copy));
    }
    renderer.setMaterials(std::move(slots));
}

}  // namespace

void RenderQueueCopies::onDestroy() {
    // Destroyed explicitly, since clearing the list drops just one of the shared handles and a
    // renderer may still hold another.
    for (const auto& m : mMats) m->destroy();
    mMats.clear();
}

void RenderQueueFixer::flush() {
    for (engine::Renderer* r : getComponentsInChildren<engine::Renderer>(false)) {
        copyMaterials(*r, mMats, [this](const engine::Material& m) {
            // A negative target keeps the material's own queue: target -1 and delta 5 turn 2450
            // into 2455, while target 3000 gives 3005 for every material. 0 counts as a target.
            return (targetRenderQueue >= 0 ? targetRenderQueue : m.renderQueue()) +
                   deltaRendererQueue;
        });
    }
}

void RenderQueueFixer::describe(engine::Fields& f) {
    f.value("targetRenderQueue", &RenderQueueFixer::targetRenderQueue)
        .value("deltaRendererQueue", &RenderQueueFixer::deltaRendererQueue);
}

void RenderQueueParticleFixer::flush() {
    for (engine::ParticleSystem* ps : getComponentsInChildren<engine::ParticleSystem>(false)) {
        copyMaterials(*ps->renderer(), mMats, [this](const engine::Material& m) {
            return m.renderQueue() + rendererQueue;
        });
    }
}

void RenderQueueParticleFixer::describe(engine::Fields& f) {
    f.value("rendererQueue", &RenderQueueParticleFixer::rendererQueue);
}

void FixRenderQueueArt::start() {
    if (auto* renderer = gameObject()->getComponent<engine::MeshRenderer>()) {
        m_mat = renderer->material();
    } else {
        engine::Log::errorf("FixRenderQueueArt on '{}': no mesh renderer", gameObject()->path());
    }
}

void FixRenderQueueArt::update() {
    // Compared every frame, so a queue changed elsewhere is put back and a new _renderQueue takes
    // effect at the next update. Without a mesh renderer m_mat stays empty and nothing happens.
    if (m_mat && m_mat->renderQueue() != _renderQueue) m_mat->setRenderQueue(_renderQueue);
}

void FixRenderQueueArt::describe(engine::Fields& f) {
    f.value("_renderQueue", &FixRenderQueueArt::_renderQueue);
}

namespace {

// Depth-first, the object before its children, children in order; stops when visit says so.
template <typename Visit>
bool walk(engine::Transform& t, Visit& visit) {
    if (!visit(t)) return false;
    for (int i = 0; i < t.childCount(); ++i) {
        // A stop is passed up through every level, so it ends the whole walk and not just this
        // branch.
        if (!walk(*t.child(i), visit)) return false;
    }
    return true;
}

}  // namespace

void RenderQueue::setLayer(int layer) {
    auto visit = [&](engine::Transform& t) {
        const engine::Ref<engine::Transform> key(&t);
        // Recording an object twice would overwrite its original layer with the changed one. This
        // happens when setLayer is called again before resetLayer, or when one root lies inside
        // another. Objects moved before the stop keep the new layer and stay recorded, so
        // resetLayer can still restore them.
        if (_changeLayerLst.count(key) != 0) {
            engine::Log::errorf("RenderQueue on '{}': '{}' already moved to another layer",
                                gameObject()->path(), t.gameObject()->path());
            return false;
        }
        _changeLayerLst[key] = t.gameObject()->layer();
        t.gameObject()->setLayer(layer);
        return true;
    };
    for (const auto& root : _layerObjLst) {
        if (engine::Transform* t = root.get(); t && !walk(*t, visit)) return;
    }
}

void RenderQueue::resetLayer() {
    auto visit = [&](engine::Transform& t) {
        const auto it = _changeLayerLst.find(engine::Ref<engine::Transform>(&t));
        // An object added under a root after setLayer has no record and keeps its layer.
        if (it != _changeLayerLst.end()) t.gameObject()->setLayer(it->second);
        return true;
    };
    for (const auto& root : _layerObjLst) {
        if (engine::Transform* t = root.get()) walk(*t, visit);
    }
    // Emptying the record is what allows the next setLayer to run.
    _changeLayerLst.clear();
}

void RenderQueue::describe(engine::Fields& f) { f.refs("_layerObjLst", &RenderQueue::_layerObjLst); }

}  // namespace ui
