/*
 * Keeps the materials of skinned meshes and particle systems at the render queue of a nearby
 * widget, using counted material copies. lateUpdate finds the panel, subscribes recalc to its
 * changes, and runs recalc itself when the panel or its starting queue differs from the last one
 * seen. recalc picks a queue and, for a renderer or particle system it has not met before, swaps
 * in copies obtained through hold. hold looks in the dictionary of the fixer's kind and notes one
 * hold per call in mMaterialDatas; onDestroy gives those holds back, and the last release destroys
 * the copy.
 */
#include "ui/widgets/render_queue_fixer_in_ui.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/draw_call.h"
#include "gui/panel.h"
#include "gui/widget.h"

namespace ui {

// A new record starts with no holds, so hold must call retain after making it. The key is built
// from the source, not from the copy, because later lookups know only the source.
RenderQueueMaterialData::RenderQueueMaterialData(const engine::Material& source, int32_t queue,
                                                 bool forParticles)
    : mMat(engine::Material::copy(source)), mKey(makeKey(queue, source)) {
    mMat->setRenderQueue(queue);
    if (forParticles) {
        mMat->setName(source.name() + "_" + std::to_string(queue));
        mMat->setHideFlags(engine::HideFlags::DontSave);
    }
}

// Queue 3000 and hash 42 give "3000_42"; the separator keeps pairs such as 1 and 23 apart from 12
// and 3.
std::string RenderQueueMaterialData::makeKey(int32_t queue, const engine::Material& source) {
    return std::to_string(queue) + "_" + std::to_string(source.hashCode());
}

RenderQueueMaterialData* RenderQueueMaterialData::release() {
    // This also covers kDead, which is negative, so a further release of a dead record cannot
    // destroy the copy twice.
    if (mRefs <= 0) return nullptr;
    if (--mRefs > 0) return this;
    mRefs = kDead;
    // A copy destroyed by other means is gone already; the record leaves either way.
    if (mMat && !mMat->isDestroyed()) mMat->destroy();
    return nullptr;
}

// Zero holds alone do not make a record dead: a fresh one is still at zero until its first retain.
bool RenderQueueMaterialData::isDead() const {
    return mRefs == kDead || !mMat || mMat->isDestroyed();
}

// ---- shared part ----

std::shared_ptr<RenderQueueMaterialData> RenderQueueFixerInUI::hold(
    const engine::Material& source, int32_t queue) {
    RenderQueueMaterials::Dictionary& dict = dictionary();
    const std::string key = MaterialData::makeKey(queue, source);
    auto it = dict.find(key);
    // A dead record is replaced under the same key, while fixers that still hold the old one keep
    // it alive through their own pointers.
    if (it == dict.end() || it->second->isDead()) {
        auto made = std::make_shared<MaterialData>(source, queue, forParticles());
        it = dict.insert_or_assign(key, std::move(made)).first;
    }
    it->second->retain();
    // One entry is added per hold, even for a record already listed. Two slots with the same
    // source and queue add two entries and two holds, which onDestroy releases one by one.
    mMaterialDatas.push_back(it->second);
    return it->second;
}

gui::UIPanel* RenderQueueFixerInUI::panel() const { return mPanel.get(); }

void RenderQueueFixerInUI::leavePanel() {
    // Zero stands for no subscription. If the panel is already gone there is nothing to
    // unsubscribe from, and only the fields are reset.
    if (gui::UIPanel* p = mPanel.get(); p && m_notification != 0) p->removeOnChange(m_notification);
    m_notification = 0;
    mPanel = {};
}

void RenderQueueFixerInUI::lateUpdate() {
    gui::UIPanel* found = gui::UIPanel::find(transform());
    if (!found) {
        leavePanel();
        return;
    }
    if (found == mPanel.get()) {
        // The starting queue is polled here on each late update, and an unchanged value ends the
        // work for this frame.
        if (found->startingRenderQueue() == mLastPanelRenderQueue) return;
        mLastPanelRenderQueue = found->startingRenderQueue();
        recalc();
        return;
    }
    leavePanel();
    // The callback goes through a Ref and checks it on each call, so a notification that finds the
    // fixer gone does nothing.
    engine::Ref<RenderQueueFixerInUI> self(this);
    m_notification = found->addOnChange([self] {
        if (RenderQueueFixerInUI* fixer = self.get()) fixer->recalc();
    });
    // The panel must be stored before recalc runs, because recalc reads it through panel() and
    // returns early without one.
    mPanel = engine::Ref<gui::UIPanel>(found);
    mLastPanelRenderQueue = found->startingRenderQueue();
    recalc();
}

void RenderQueueFixerInUI::onDestroy() {
    RenderQueueMaterials::Dictionary& dict = dictionary();
    for (const std::shared_ptr<MaterialData>& record : mMaterialDatas) {
        // A non-null result means that other holds remain, so the dictionary entry has to stay for
        // them.
        if (record->release()) continue;
        const auto it = dict.find(record->key());
        // The entry is compared with the record because hold may have put a newer one under this
        // key after this one died; erasing by key alone would drop the newer one.
        if (it != dict.end() && it->second == record) dict.erase(it);
    }
    mMaterialDatas.clear();
    leavePanel();
}

void RenderQueueFixerInUI::onReadyToDestroy() { engine::destroy(gameObject()); }

void RenderQueueFixerInUI::describeDepth(engine::Fields& f) {
    f.value("mDepth", &RenderQueueFixerInUI::mDepth);
}

// ---- model ----

void RenderQueueFixerInUIForModel::setDepth(int32_t depth) {
    mDepth = depth;
    recalc();
}

RenderQueueMaterials::Dictionary& RenderQueueFixerInUIForModel::dictionary() const {
    return RenderQueueMaterials::Instance().models;
}

void RenderQueueFixerInUIForModel::recalc() {
    gui::UIPanel* p = panel();
    if (!p) return;
    const gui::UIWidget* reference = nullptr;
    for (const gui::UIWidget* w : p->widgets()) {
        // With mDepth 5 and widgets at depths 2, 5, 5 and 8, the 8 is skipped and the second 5
        // wins, since an equal depth replaces the earlier choice.
        if (w->depth() > mDepth) continue;
        if (!reference || w->depth() >= reference->depth()) reference = w;
    }
    // Only the chosen widget is asked for a draw call. If it has none, the panel's starting queue
    // is used, without trying widgets further down.
    const int32_t q = reference && reference->drawCall() ? reference->drawCall()->renderQueue()
                                                          : p->startingRenderQueue();
    for (engine::SkinnedMeshRenderer* r :
         getComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
        std::vector<std::shared_ptr<engine::Material>> slots = r->sharedMaterials();
        const engine::Ref<engine::SkinnedMeshRenderer> ref(r);
        // Each renderer gets its copies once. Without this check every pass would copy the copies
        // and take more holds.
        if (std::find(mSkin.begin(), mSkin.end(), ref) == mSkin.end()) {
            mSkin.push_back(ref);
            for (std::shared_ptr<engine::Material>& slot : slots) {
                // Empty slots stay empty, so the other materials keep their positions in the list.
                if (slot) slot = hold(*slot, q)->material();
            }
            r->setMaterials(slots);
        }
        for (const std::shared_ptr<engine::Material>& m : slots) {
            if (m && m->renderQueue() != q) m->setRenderQueue(q);
        }
    }
}

void RenderQueueFixerInUIForModel::describe(engine::Fields& f) {
    describeDepth(f);
}

// ---- particles ----

RenderQueueMaterials::Dictionary& RenderQueueFixerInUIForParticle::dictionary() const {
    return RenderQueueMaterials::Instance().particles;
}

std::shared_ptr<engine::Material> RenderQueueFixerInUIForParticle::getMaterial(
    engine::Renderer& r) const {
    return r.sharedMaterial();
}

void RenderQueueFixerInUIForParticle::recalc() {
    // After destruction no new holds may be taken, because nothing would release them.
    if (mAlreadDestroy) return;
    gui::UIPanel* p = panel();
    if (!p) return;
    std::vector<const gui::UIWidget*> below;
    for (const gui::UIWidget* w : p->widgets()) {
        if (w->depth() <= mDepth) below.push_back(w);
    }
    // The deepest allowed widget comes first, and the stable sort keeps the panel's order among
    // equal depths, so here the earlier one wins a tie, unlike in the model fixer.
    std::stable_sort(below.begin(), below.end(), [](const gui::UIWidget* a, const gui::UIWidget* b) {
        return a->depth() > b->depth();
    });
    int32_t q = p->startingRenderQueue();
    for (const gui::UIWidget* w : below) {
        // Widgets without a draw call are passed over. With mDepth 5, a widget at 5 without one
        // and a widget at 3 drawn at queue 3004, the result is 3004.
        if (w->drawCall()) {
            q = w->drawCall()->renderQueue();
            break;
        }
    }
    for (engine::ParticleSystem* ps : getComponentsInChildren<engine::ParticleSystem>(true)) {
        engine::Renderer* r = ps->renderer();
        std::shared_ptr<engine::Material> material = getMaterial(*r);
        // This skip comes before the system is recorded, so one that gets its material later is
        // still picked up by a later pass.
        if (!material) continue;
        const engine::Ref<engine::ParticleSystem> ref(ps);
        if (std::find(mParticles.begin(), mParticles.end(), ref) == mParticles.end()) {
            mParticles.push_back(ref);
            // The local pointer is switched to the copy so that the queue check below writes to
            // the copy and not to the source material.
            material = hold(*material, q)->material();
            r->setSharedMaterial(material);
        }
        if (material->renderQueue() != q) material->setRenderQueue(q);
    }
}

// On the first enabling no panel has been found yet, so recalc returns at once and the first
// lateUpdate does the work.
void RenderQueueFixerInUIForParticle::onEnable() { recalc(); }

void RenderQueueFixerInUIForParticle::lateUpdate() {
    if (!mAlreadDestroy) RenderQueueFixerInUI::lateUpdate();
}

void RenderQueueFixerInUIForParticle::onDestroy() {
    // The flag is set before the holds are released, so that recalc and lateUpdate do nothing from
    // here on.
    mAlreadDestroy = true;
    RenderQueueFixerInUI::onDestroy();
}

void RenderQueueFixerInUIForParticle::describe(engine::Fields& f) {
    describeDepth(f);
}

}  // namespace ui
