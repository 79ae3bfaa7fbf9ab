// One batch of a panel: consecutive widgets in depth order that share material, texture and
// shader, merged into one vertex list in the panel's space with one render queue. Draw calls
// are pooled process-wide: a panel's rebuild hands its old calls to the inactive list, from
// which new ones are taken again until releaseInactive frees them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {
class Material;
class Shader;
class Texture;
class World;
}  // namespace engine

namespace gui {

class UIPanel;
class UIWidget;

class UIDrawCall {
public:
    UIDrawCall();
    ~UIDrawCall();
    UIDrawCall(const UIDrawCall&) = delete;
    UIDrawCall& operator=(const UIDrawCall&) = delete;

    // "<panel name> <n>: <material, texture or shader name>".
    const std::string& name() const { return m_name; }
    UIPanel* panel() const { return m_panel; }
    bool isActive() const { return m_active; }

    // The queue the call is drawn at; its material copy carries the same queue.
    int renderQueue() const { return m_renderQueue; }
    int finalRenderQueue() const { return m_renderQueue; }
    // Depths of the first and last widget it draws.
    int depthStart() const { return m_depthStart; }
    int depthEnd() const { return m_depthEnd; }

    const std::shared_ptr<engine::Material>& baseMaterial() const { return m_baseMaterial; }
    const std::shared_ptr<engine::Texture>& mainTexture() const { return m_texture; }
    const std::shared_ptr<engine::Shader>& shader() const { return m_shader; }
    // The material the call is drawn with: a copy of the base material (or a new one from the
    // shader) with the main texture and the render queue set.
    const std::shared_ptr<engine::Material>& dynamicMaterial() const { return m_dynamicMaterial; }
    // The main texture's name, or "no texture".
    std::string textureName() const;

    // The widgets it draws, in drawing order.
    const std::vector<UIWidget*>& widgets() const { return m_widgets; }
    bool draws(const UIWidget& widget) const;

    // Merged geometry in the panel's local space.
    const std::vector<engine::Vec3>& verts() const { return m_verts; }
    const std::vector<engine::Vec2>& uvs() const { return m_uvs; }
    const std::vector<engine::Vec2>& uv2() const { return m_uv2; }
    const std::vector<engine::Color>& cols() const { return m_cols; }
    const std::vector<int>& indices() const { return m_indices; }
    int triangleCount() const { return static_cast<int>(m_indices.size() / 3); }

    // ---- the pool ----
    static const std::vector<std::shared_ptr<UIDrawCall>>& activeList();
    static const std::vector<std::shared_ptr<UIDrawCall>>& inactiveList();
    // A call for the panel, reused from the inactive list when one is there.
    static std::shared_ptr<UIDrawCall> create(UIPanel& panel,
                                              std::shared_ptr<engine::Material> material,
                                              std::shared_ptr<engine::Texture> texture,
                                              std::shared_ptr<engine::Shader> shader);
    // Empties the call and moves it to the inactive list.
    static void destroy(const std::shared_ptr<UIDrawCall>& call);
    // The same for each of the calls, in their order, with one pass over the active list.
    static void destroyAll(const std::vector<std::shared_ptr<UIDrawCall>>& calls);
    // Frees every inactive call; counted.
    static void releaseInactive();
    static int releaseInactiveCount();
    // Frees every call, active or not (tests, shutdown). Panels rebuild theirs next pass.
    static void releaseAll();

private:
    friend class UIPanel;
    friend void layoutPass(engine::World& world);

    // Calls taken from the inactive list during one rebuild: a taken entry is emptied and the
    // list closed up once, in order, when the take ends, instead of erased at once (a rebuild
    // takes one call per batch, mostly from the front of the list).
    class PoolTake {
    public:
        PoolTake() = default;
        PoolTake(const PoolTake&) = delete;
        PoolTake& operator=(const PoolTake&) = delete;
        ~PoolTake();

    private:
        friend class UIDrawCall;
        // Entries before it are all taken.
        size_t m_first = 0;
        bool m_holes = false;
    };
    // create() within a take: the same choice of pooled call, as if each earlier take of it
    // had been erased from the list.
    static std::shared_ptr<UIDrawCall> create(UIPanel& panel,
                                              std::shared_ptr<engine::Material> material,
                                              std::shared_ptr<engine::Texture> texture,
                                              std::shared_ptr<engine::Shader> shader,
                                              PoolTake& take);

    void reset();
    void setRenderQueue(int queue);
    void append(UIWidget& widget, const engine::Mat4& widgetToPanel);
    // Whether the widget's present geometry can be written over the vertices it has in this
    // call: as many of each kind as it had when appended.
    bool canRedraw(const UIWidget& widget) const;
    // Writes the widget's geometry over its vertices, as a rebuild appending it would.
    void redraw(const UIWidget& widget, const engine::Mat4& widgetToPanel);
    // Moves the active ones of the calls to the end of the active list, in the order given,
    // where rebuilds of their panels would have put the calls they made: draw calls of equal
    // render queue are drawn in the active list's order.
    static void keepLast(const std::vector<std::shared_ptr<UIDrawCall>>& calls);
    void finish();

    std::string m_name;
    UIPanel* m_panel = nullptr;
    bool m_active = false;
    // Set while destroyAll takes the call out of the active list.
    bool m_leaving = false;
    int m_renderQueue = 3000;
    int m_depthStart = 0;
    int m_depthEnd = 0;
    std::shared_ptr<engine::Material> m_baseMaterial;
    std::shared_ptr<engine::Texture> m_texture;
    std::shared_ptr<engine::Shader> m_shader;
    std::shared_ptr<engine::Material> m_dynamicMaterial;
    std::vector<UIWidget*> m_widgets;
    std::vector<engine::Vec3> m_verts;
    std::vector<engine::Vec2> m_uvs;
    std::vector<engine::Vec2> m_uv2;
    std::vector<engine::Color> m_cols;
    std::vector<int> m_indices;
};

}  // namespace gui
