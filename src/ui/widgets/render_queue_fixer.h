// Components that give renderers outside the UI toolkit's draw calls their render queues or
// scene layers: one-shot private material copies with a fixed or shifted queue
// (`RenderQueueFixer`, `RenderQueueParticleFixer`), a material held at one queue every frame
// (`FixRenderQueueArt`), and whole object trees moved to another layer and back
// (`RenderQueue`).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace ui {

// Private material copies made once, when the component starts; they die with it and the
// renderers keep whatever materials they have.
class RenderQueueCopies : public engine::Behaviour {
public:
    virtual void flush() = 0;
    const std::vector<std::shared_ptr<engine::Material>>& copies() const { return mMats; }

    void start() override { flush(); }
    void onDestroy() override;

protected:
    std::vector<std::shared_ptr<engine::Material>> mMats;
};

class RenderQueueFixer : public RenderQueueCopies {
public:
    // Negative: each material keeps its own queue.
    int32_t targetRenderQueue = -1;
    int32_t deltaRendererQueue = 0;

    // Every renderer on the object and its active descendants gets private copies of its
    // materials at the target (or own) queue plus the delta.
    void flush() override;
    static void describe(engine::Fields& f);
};

class RenderQueueParticleFixer : public RenderQueueCopies {
public:
    int32_t rendererQueue = 0;

    // The renderer of each particle system on the object and its active descendants gets
    // private copies at their own queue plus rendererQueue.
    void flush() override;
    static void describe(engine::Fields& f);
};

class FixRenderQueueArt : public engine::Behaviour {
public:
    int32_t _renderQueue = 2999;

    // Takes the own material of the mesh renderer on this object.
    void start() override;
    // Holds it at _renderQueue.
    void update() override;
    static void describe(engine::Fields& f);

private:
    std::shared_ptr<engine::Material> m_mat;
};

class RenderQueue : public engine::Behaviour {
public:
    // The trees to move, set by the screen's author.
    std::vector<engine::Ref<engine::Transform>> _layerObjLst;

    // Records every object's layer (trees depth-first, object before children) and moves it
    // to `layer`. An object already recorded stops the walk with an error line there.
    void setLayer(int layer);
    // Gives every recorded object its layer back and forgets the record.
    void resetLayer();

    static void describe(engine::Fields& f);

private:
    std::map<engine::Ref<engine::Transform>, int> _changeLayerLst;
};

}  // namespace ui
