// Panels: the containers that collect the widgets below them, clip them to a region, and batch
// them into draw calls with render queues. Also the toolkit's per-frame layout pass.
//
// Batching rule. A panel's drawn widgets (visible, with geometry and a material, texture or
// shader) are sorted by depth, ties by creation order. Walking that order, a widget joins the
// current draw call when its material, main texture and shader are the same objects as the
// call's; otherwise it opens a new call. Calls get render queues counted up by one from the
// panel's starting queue. Panels are ordered by depth (ties by creation order); an Automatic
// panel starts one above the last queue of the panel before it (the first at 3000), a StartAt
// panel at its own starting queue, and an Explicit panel draws every call at its starting
// queue without moving the numbering of the panels after it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "gui/widget.h"

namespace engine {
class Fields;
class Transform;
class World;
}  // namespace engine

namespace gui {

class UIDrawCall;

enum class Clipping { None, SoftClip, ConstrainButDontClip };

class UIPanel : public UIRect {
public:
    enum class RenderQueue { Automatic, StartAt, Explicit };

    UIPanel();
    ~UIPanel() override;

    // ---- depth, alpha, flags ----
    int depth() const { return m_depth; }
    void setDepth(int depth);
    float alpha() const override { return m_alpha; }
    void setAlpha(float alpha) override;
    // Own alpha times the final alpha of the panel or widget above, if any.
    float calculateFinalAlpha() const override;
    // Marks a panel that draws UI (rather than 3D content laid out by the toolkit).
    bool usedForUI() const { return m_usedForUI; }
    void setUsedForUI(bool used) { m_usedForUI = used; }

    uint64_t creationOrder() const { return m_creationOrder; }

    // ---- render queues ----
    RenderQueue renderQueue() const { return m_renderQueue; }
    void setRenderQueue(RenderQueue mode);
    // For Automatic panels the queue the last layout pass gave them.
    int startingRenderQueue() const { return m_startingRenderQueue; }
    // Switches an Automatic panel to StartAt.
    void setStartingRenderQueue(int queue);

    // ---- clipping ----
    Clipping clipping() const { return m_clipping; }
    void setClipping(Clipping clipping);
    bool hasClipping() const { return m_clipping == Clipping::SoftClip; }
    // Clips or at least constrains.
    bool constrainsContent() const { return m_clipping != Clipping::None; }
    // (centre x, centre y, width, height) in the panel's local space.
    engine::Vec4 baseClipRegion() const { return m_clipRegion; }
    void setBaseClipRegion(engine::Vec4 region);
    // Scrolling moves the panel and shifts the offset back, so the region stays on screen.
    engine::Vec2 clipOffset() const { return m_clipOffset; }
    void setClipOffset(engine::Vec2 offset);
    engine::Vec2 clipSoftness() const { return m_clipSoftness; }
    void setClipSoftness(engine::Vec2 softness);
    // The base region moved by the clip offset; without clipping the screen area in UI units
    // (the root's active size) centred on the panel.
    engine::Vec4 finalClipRegion() const;

    // ---- corners and visibility ----
    Corners localCorners() const override;
    Corners worldCorners() const override;
    Corners getSides(const engine::Transform* relativeTo) const override;
    // Whether a world-space point, or any part of a world-space quad, lies inside the final
    // clip region; always true without clipping.
    bool isVisible(engine::Vec3 worldPos) const;
    bool isVisible(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d) const;
    bool isVisible(const UIWidget& widget) const;

    // The offset (in panel space) that moves the rectangle [min, max] inside the final clip
    // region (inside the softness when clipping); a rectangle larger than the region moves only
    // as far as it takes to cover it. Zero when the panel does not constrain.
    engine::Vec3 calculateConstrainOffset(engine::Vec2 min, engine::Vec2 max) const;
    // Moves `target` by the constrain offset of the widgets under it; true when it moved.
    bool constrainTargetToBounds(engine::Transform& target);

    // ---- widgets and draw calls ----
    // Every widget of the panel, in depth order after the last rebuild.
    const std::vector<UIWidget*>& widgets() const { return m_widgets; }
    const std::vector<std::shared_ptr<UIDrawCall>>& drawCalls() const { return m_drawCalls; }
    // Asks for a draw-call rebuild in the next layout pass.
    void setDirty() { m_rebuild = true; }
    // Fills changed widgets and rebuilds the draw calls now when needed; true when something
    // changed (the change notification then runs).
    bool refresh();

    // ---- change notification ----
    // Runs after a layout pass in which a widget of the panel changed; the id removes it.
    int addOnChange(std::function<void()> callback);
    void removeOnChange(int id);
    int64_t changeCount() const { return m_changeCount; }

    // ---- panels of the process ----
    // Enabled panels, ordered by depth then creation order.
    static std::vector<UIPanel*> list();
    // The nearest panel on the object or an ancestor.
    static UIPanel* find(const engine::Transform& t);

    static void describe(engine::Fields& f);

    // Internal to the toolkit: widget registration.
    void addWidget(UIWidget& widget);
    void removeWidget(UIWidget& widget);

protected:
    void onInit() override;
    void onDisable() override;
    void onDestroy() override;
    void onAnchor() override;

private:
    // The rectangle whose alpha multiplies the panel's, found again only when the tree's shape
    // changed since.
    mutable UIRect* m_alphaParent = nullptr;
    mutable uint64_t m_alphaParentAt = ~uint64_t{0};  // not looked up yet

    friend class UIWidget;
    friend void layoutPass(engine::World& world);

    void rebuildDrawCalls();
    // Writes the widgets of m_redraw over their vertices when none of them changes the batches;
    // false (nothing written) when the draw calls must be rebuilt.
    bool redrawInPlace();
    // refresh without moving calls written over in place to the end of the active list: the
    // layout pass moves those of every panel at once.
    bool refreshWidgets();
    void releaseDrawCalls();
    void assignRenderQueues(int start);
    int lastRenderQueue() const;
    engine::Vec2 viewSize() const;

    int m_depth = 0;
    float m_alpha = 1;
    bool m_usedForUI = true;
    RenderQueue m_renderQueue = RenderQueue::Automatic;
    int m_startingRenderQueue = 3000;
    Clipping m_clipping = Clipping::None;
    engine::Vec4 m_clipRegion{0, 0, 300, 200};
    engine::Vec2 m_clipOffset;
    engine::Vec2 m_clipSoftness{4, 4};
    uint64_t m_creationOrder;

    std::vector<UIWidget*> m_widgets;
    std::vector<std::shared_ptr<UIDrawCall>> m_drawCalls;
    bool m_rebuild = true;
    bool m_sortWidgets = true;
    bool m_widgetChanged = false;
    engine::Mat4 m_lastWorldMatrix;
    // The inputs of the last refresh that found every widget as it was (the world's structure
    // and transform versions, how often a widget was marked changed, the panel's final alpha):
    // while they stay the same, a refresh has nothing to look at.
    struct IdleInputs {
        uint64_t shape = 0;
        uint64_t moves = 0;
        uint64_t marks = 0;
        float alpha = 0;
        bool operator==(const IdleInputs&) const = default;
    };
    IdleInputs m_idleInputs;
    bool m_idleKnown = false;
    // What the last assignment of render queues to the present draw calls was made from: while
    // they are the same, every call's queue and clip vectors are as that assignment left them.
    struct QueueInputs {
        int start = 0;
        RenderQueue mode = RenderQueue::Automatic;
        Clipping clipping = Clipping::None;
        engine::Vec4 region;
        engine::Vec2 softness;
        bool operator==(const QueueInputs&) const = default;
    };
    QueueInputs m_queueInputs;
    bool m_queuesKnown = false;
    // The widgets a refresh found filled again or moved; kept to reuse its memory.
    std::vector<UIWidget*> m_redraw;
    // Calls were written over in place and still wait to go to the end of the active list.
    bool m_callsToBack = false;
    struct ChangeListener {
        int id;
        std::function<void()> fn;
    };
    std::vector<ChangeListener> m_onChange;
    int m_nextListenerId = 1;
    int64_t m_changeCount = 0;
};

// The toolkit's pass in the world's Layout phase: UI roots adapt to the screen, UIAnchor
// components and side anchors are applied (targets first), widgets find their panel and fill
// their geometry when changed, panels rebuild their draw calls and render queues, and panels
// with a changed widget run their change notification. Installed in a world when its first
// UI root or rectangle is enabled; tests may call it between frames.
void layoutPass(engine::World& world);

namespace detail {
// Order of creation shared by widgets and panels (ties in sorting).
uint64_t nextCreationOrder();
// Enabled roots, rectangles and UIAnchor components of each world, for the layout pass.
void registerRect(UIRect& rect);
void unregisterRect(UIRect& rect);
void registerRoot(UIRoot& root);
void unregisterRoot(UIRoot& root);
void registerAnchor(UIAnchor& anchor);
void unregisterAnchor(UIAnchor& anchor);
}  // namespace detail

}  // namespace gui
