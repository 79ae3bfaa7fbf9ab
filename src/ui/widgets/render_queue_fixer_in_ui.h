// Render queues for 3D models and particle effects shown between a screen's widgets: they are
// drawn outside the toolkit's draw calls, so their materials take the queue of the draw call
// that draws the widget at (or below) their depth. Fixers that use the same source material
// at the same queue share one material copy through a process-wide dictionary per fixer kind.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "ui/framework/layer_services.h"

namespace engine {
class Material;
class ParticleSystem;
class Renderer;
class SkinnedMeshRenderer;
}  // namespace engine

namespace gui {
class UIPanel;
}

namespace ui {

// One shared material copy at one render queue, counted by holds.
class RenderQueueMaterialData {
public:
    // The copy of `source` at `queue`; particle copies are named "<source>_<queue>" and kept
    // from saving and unloading.
    RenderQueueMaterialData(const engine::Material& source, int32_t queue, bool forParticles);

    const std::shared_ptr<engine::Material>& material() const { return mMat; }
    const std::string& key() const { return mKey; }
    int32_t refs() const { return mRefs; }
    RenderQueueMaterialData* retain() {
        ++mRefs;
        return this;
    }
    // Drops one hold: the record while holds remain; null once the last is gone (the copy is
    // destroyed at once and the record marked dead) or when it held nothing.
    RenderQueueMaterialData* release();
    // Dead, or its copy was destroyed by other means: never handed out again.
    bool isDead() const;

    // "<queue>_<identity hash of the source material>".
    static std::string makeKey(int32_t queue, const engine::Material& source);
    static constexpr int32_t kDead = INT32_MIN;

private:
    std::shared_ptr<engine::Material> mMat;
    std::string mKey;
    int32_t mRefs = 0;
};

// The class-level dictionaries of the model and the particle fixers (never shared between the
// two kinds).
class RenderQueueMaterials : public core::Singleton<RenderQueueMaterials> {
public:
    using Dictionary = std::map<std::string, std::shared_ptr<RenderQueueMaterialData>>;
    Dictionary models;
    Dictionary particles;
};

// What both in-screen fixers share: the depth, the held records and following the panel.
class RenderQueueFixerInUI : public engine::Behaviour {
public:
    using MaterialData = RenderQueueMaterialData;

    int32_t depth() const { return mDepth; }
    const std::vector<std::shared_ptr<MaterialData>>& materialDatas() const {
        return mMaterialDatas;
    }
    // The recomputation, also run by the panel's change notification.
    virtual void recalc() = 0;

    // After the frame's updates: follows the panel on this object or its nearest ancestor.
    void lateUpdate() override;
    // Releases every held record and leaves the panel's notification.
    void onDestroy() override;
    // The screen is about to go: the fixer's object goes with it.
    void onReadyToDestroy() override;

protected:
    // The record for `source` at `queue`, held once more (made when missing or dead).
    std::shared_ptr<MaterialData> hold(const engine::Material& source, int32_t queue);
    virtual RenderQueueMaterials::Dictionary& dictionary() const = 0;
    virtual bool forParticles() const = 0;
    gui::UIPanel* panel() const;
    void leavePanel();
    static void describeDepth(engine::Fields& f);

    int32_t mDepth = 0;
    std::vector<std::shared_ptr<MaterialData>> mMaterialDatas;
    engine::Ref<gui::UIPanel> mPanel;
    int32_t mLastPanelRenderQueue = -1;

private:
    int m_notification = 0;
};

class RenderQueueFixerInUIForModel : public RenderQueueFixerInUI {
public:
    // Writing recomputes at once.
    void setDepth(int32_t depth);
    void recalculate() { recalc(); }
    // The queue of the draw call drawing the deepest widget not above the depth (the later
    // one on ties), else the panel's starting queue, into every skinned mesh material.
    void recalc() override;
    static void describe(engine::Fields& f);

protected:
    RenderQueueMaterials::Dictionary& dictionary() const override;
    bool forParticles() const override { return false; }

private:
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> mSkin;
};

class RenderQueueFixerInUIForParticle : public RenderQueueFixerInUI {
public:
    // Takes effect at the next recomputation.
    void setDepth(int32_t depth) { mDepth = depth; }
    // Does nothing; the notification, enabling and the panel check recompute.
    void recalculate() {}
    // The queue of the first draw call found walking down from the depth, else the panel's
    // starting queue, into every particle system's material.
    void recalc() override;
    std::shared_ptr<engine::Material> getMaterial(engine::Renderer& r) const;

    void onEnable() override;
    void lateUpdate() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

protected:
    RenderQueueMaterials::Dictionary& dictionary() const override;
    bool forParticles() const override { return true; }

private:
    std::vector<engine::Ref<engine::ParticleSystem>> mParticles;
    bool mAlreadDestroy = false;
};

}  // namespace ui
