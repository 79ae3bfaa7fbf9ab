// The rectangle bases of the UI toolkit: `UIRect`, shared by widgets and panels (alpha, final
// alpha, corners, side anchors), and `UIWidget`, the base of everything a panel draws (size,
// pivot, depth, colour, saturation and brightening, the geometry fill and the hooks that the
// toolkit's and the game's own widgets override).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/component.h"
#include "engine/math.h"
#include "gui/anchor.h"
#include "gui/geometry.h"

namespace engine {
class Fields;
class Material;
class Shader;
class Texture;
class World;
}  // namespace engine

namespace gui {

class UIDrawCall;
class UIPanel;
class UIRoot;

// Where a widget's own origin lies within its rectangle.
enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// The pivot as fractions of the width and height from the left and bottom edges:
// TopLeft (0, 1), Center (0.5, 0.5), BottomRight (1, 0).
engine::Vec2 pivotOffset(Pivot pivot);
std::string_view toString(Pivot pivot);
// Template form: the enumerator's name ("TopLeft"); anything else throws json::exception.
void to_json(nlohmann::json& j, const Pivot& p);
void from_json(const nlohmann::json& j, Pivot& p);

// Corners are ordered bottom-left, top-left, top-right, bottom-right; sides left, top, right,
// bottom (midpoints of the edges).
using Corners = std::array<engine::Vec3, 4>;

class UIRect : public engine::Behaviour {
public:
    // When the side anchors are applied: on every enable, in every layout pass, or once in the
    // first layout pass after start.
    enum class AnchorUpdate { OnEnable, OnUpdate, OnStart };

    UIRect();
    ~UIRect() override;

    // ---- alpha ----
    virtual float alpha() const = 0;
    virtual void setAlpha(float alpha) = 0;
    // Own alpha times the final alpha of the rectangle above (see parentRect).
    virtual float calculateFinalAlpha() const = 0;
    float finalAlpha() const { return calculateFinalAlpha(); }

    // ---- geometry queries (overridable: labels process their text first) ----
    virtual bool isAnchoredHorizontally() const;
    virtual bool isAnchoredVertically() const;
    bool isAnchored() const { return isAnchoredHorizontally() || isAnchoredVertically(); }
    // Some side anchor has a live target: only then has the layout anything to apply.
    bool hasAnchorTarget() const {
        return m_leftAnchor.isSet() || m_rightAnchor.isSet() || m_bottomAnchor.isSet() ||
               m_topAnchor.isSet();
    }
    // In the object's local space.
    virtual Corners localCorners() const = 0;
    virtual Corners worldCorners() const = 0;
    // Edge midpoints in `relativeTo`'s space (world space when null).
    virtual Corners getSides(const engine::Transform* relativeTo) const;

    // ---- side anchors ----
    AnchorPoint& leftAnchor() { return m_leftAnchor; }
    AnchorPoint& rightAnchor() { return m_rightAnchor; }
    AnchorPoint& bottomAnchor() { return m_bottomAnchor; }
    AnchorPoint& topAnchor() { return m_topAnchor; }
    const AnchorPoint& leftAnchor() const { return m_leftAnchor; }
    const AnchorPoint& rightAnchor() const { return m_rightAnchor; }
    const AnchorPoint& bottomAnchor() const { return m_bottomAnchor; }
    const AnchorPoint& topAnchor() const { return m_topAnchor; }
    AnchorUpdate updateAnchorsMode() const { return m_anchorUpdate; }
    void setUpdateAnchorsMode(AnchorUpdate mode) { m_anchorUpdate = mode; }

    // All four anchors to the target's edges (relative 0 and 1) with the given offsets, or
    // none when target is null.
    void setAnchor(engine::Transform* target, int left = 0, int bottom = 0, int right = 0,
                   int top = 0);
    // Re-reads which anchor targets are widgets or panels (after a target changed).
    void resetAnchors();
    // Applies the anchors now, whatever the mode, targets first when they are anchored too;
    // nothing when no anchor has a target.
    void updateAnchors();
    void resetAndUpdateAnchors() {
        resetAnchors();
        updateAnchors();
    }

    // The nearest UIRect on an ancestor object (a widget's panel on its own object counts).
    UIRect* parentRect() const;
    UIRoot* root() const;
    // How often the anchors were applied; tests and the dump read it.
    int64_t anchorUpdateCount() const { return m_anchorUpdates; }

    // ---- engine life cycle (subclasses override the hooks below instead) ----
    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;

    // The layout pass: applies the anchors when the mode asks for it this frame.
    void layoutAnchors(int64_t frame);

    // The engine's frame passes a rectangle of class T takes part in: update only when T
    // overrides onUpdate or update itself, as UIRect's update does nothing but call onUpdate.
    template <typename T>
    static constexpr uint8_t framePasses() {
        uint8_t passes = engine::defaultFramePasses<T>() & ~engine::framePass::kUpdate;
        constexpr bool ownUpdate =
            requires { requires engine::detail::isMemberOf<decltype(&T::update), UIRect>; };
        constexpr bool ownOnUpdate =
            requires { requires engine::detail::isMemberOf<decltype(&T::onUpdate), UIRect>; };
        if (!ownUpdate || !ownOnUpdate) passes |= engine::framePass::kUpdate;
        return passes;
    }

protected:
    // Once, before the first onInit: data written by older templates is brought up to date.
    virtual void upgrade() {}
    // Each enable, after the rectangle registered itself.
    virtual void onInit() {}
    // Once, from the engine's start.
    virtual void onStart() {}
    // Every frame from the engine's update, before the layout pass.
    virtual void onUpdate() {}
    // Moves and resizes the rectangle to its anchors; called by updateAnchors.
    virtual void onAnchor() = 0;

    static void describeRect(engine::Fields& f);

    AnchorPoint m_leftAnchor;
    AnchorPoint m_rightAnchor;
    AnchorPoint m_bottomAnchor;
    AnchorPoint m_topAnchor;
    AnchorUpdate m_anchorUpdate = AnchorUpdate::OnUpdate;

private:
    bool m_upgraded = false;
    bool m_anchorsDoneOnce = false;
    int64_t m_anchorFrame = -1;
    int64_t m_anchorUpdates = 0;
};

namespace detail {
// A widget's changed flag. Every raise is counted on the thread, so that a panel whose inputs
// are all as they were knows that none of its widgets was marked without looking at each one.
class ChangedFlag {
public:
    ChangedFlag& operator=(bool value) {
        m_value = value;
        if (value) ++t_raised;
        return *this;
    }
    operator bool() const { return m_value; }
    // How often a flag was raised on this thread.
    static uint64_t raised() { return t_raised; }

private:
    static thread_local uint64_t t_raised;
    bool m_value = true;
};
}  // namespace detail

// Base of every drawn element. Geometry is filled in the layout pass when the widget changed
// (markAsChanged, a size, colour or depth write, a new final alpha, a different panel) and
// handed to its panel, which batches it into draw calls.
class UIWidget : public UIRect {
public:
    UIWidget();
    ~UIWidget() override;

    // ---- size and pivot ----
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Clamped to the minimum size; the pivot stays where it is.
    void setWidth(int width);
    void setHeight(int height);
    void setDimensions(int width, int height);
    Pivot pivot() const { return m_pivot; }
    void setPivot(Pivot pivot);
    engine::Vec2 pivotOffset() const { return gui::pivotOffset(m_pivot); }

    // ---- depth and colour ----
    int depth() const { return m_depth; }
    void setDepth(int depth);
    engine::Color color() const { return m_color; }
    // The colour's alpha is the widget's own alpha.
    void setColor(engine::Color color);
    float alpha() const override { return m_color.a; }
    void setAlpha(float alpha) override;
    float calculateFinalAlpha() const override;
    // 1 keeps the colours, 0 greys them; brighten adds up to that much white. Both reach the
    // shader as the second coordinate channel (1 - saturation, brighten).
    float saturation() const { return m_saturation; }
    void setSaturation(float saturation);
    float brighten() const { return m_brighten; }
    void setBrighten(float brighten);

    // The part of the rectangle that is drawn, as fractions (left, bottom, right, top) of its
    // width and height, each clamped to 0..1; (0, 0, 1, 1) draws all of it. It narrows the
    // drawing dimensions (the texture coordinates stay), not the corners, so hit areas and
    // anchors keep the full rectangle.
    engine::Vec4 drawRegion() const { return m_drawRegion; }
    void setDrawRegion(engine::Vec4 region);
    // The rectangle (x0, y0, x1, y1) narrowed to the draw region: left = x0 + (x1 - x0) * x,
    // bottom = y0 + (y1 - y0) * y, right = x0 + (x1 - x0) * z, top = y0 + (y1 - y0) * w, with the
    // edges kept exactly where the fraction is 0 or 1.
    engine::Vec4 applyDrawRegion(engine::Vec4 rect) const;

    // Drawn at all: active, final alpha above 0.001 and inside the panel's clip region.
    bool isVisible() const;
    bool hasVertices() const { return m_geometry.hasVertices(); }
    // The geometry of the last fill, in local units.
    const UIGeometry& geometry() const { return m_geometry; }
    // Creation order, which breaks depth ties in batching.
    uint64_t creationOrder() const { return m_creationOrder; }

    // ---- panel and draw call ----
    // The nearest panel on this object or an ancestor; found again in the layout pass when
    // the widget was moved under another panel.
    UIPanel* panel() const;
    // Looks for the nearest panel now and moves the widget there.
    UIPanel* findPanel();
    // Leaves the panel; the next layout pass finds one again (re-register with a new
    // material).
    void removeFromPanel();
    // The draw call that drew the widget in the last rebuild, or null.
    UIDrawCall* drawCall() const { return m_drawCall; }

    // ---- the overridable interface, in slot order ----
    bool isAnchoredHorizontally() const override { return UIRect::isAnchoredHorizontally(); }
    bool isAnchoredVertically() const override { return UIRect::isAnchoredVertically(); }
    Corners localCorners() const override;
    Corners worldCorners() const override;
    Corners getSides(const engine::Transform* relativeTo) const override;
    // Derived classes that override onDisable call UIWidget::onDisable.
    void onDisable() override;
    virtual engine::Vec2 localSize() const;
    // (left, bottom, right, top) of the drawn rectangle in local units, within the draw region.
    // Overrides that compute their own rectangle pass it through applyDrawRegion.
    virtual engine::Vec4 drawingDimensions() const;
    virtual std::shared_ptr<engine::Material> material() const { return nullptr; }
    virtual void setMaterial(std::shared_ptr<engine::Material> material);
    virtual std::shared_ptr<engine::Texture> mainTexture() const;
    virtual void setMainTexture(std::shared_ptr<engine::Texture> texture);
    virtual std::shared_ptr<engine::Shader> shader() const;
    virtual void setShader(std::shared_ptr<engine::Shader> shader);
    // Asks for a new fill in the next layout pass.
    virtual void markAsChanged();
    // Sizes the widget to its content's pixels (texture, sprite, text); the base moves it to
    // whole units and sets its scale to 1 (keeping mirroring signs).
    virtual void makePixelPerfect();
    virtual int minWidth() const { return 2; }
    virtual int minHeight() const { return 2; }
    // Slice borders (left, bottom, right, top) in pixels.
    virtual engine::Vec4 border() const { return {}; }
    // Appends the widget's quads. Positions in local units, y up; colours already carry the
    // final alpha (see drawingColor).
    virtual void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                        std::vector<engine::Color>& cols);

    // ---- the changed flag and the fill ----
    bool hasChanged() const { return m_changed; }
    // Fills the geometry when the widget changed or its final alpha moved; true when it did.
    // The layout pass calls it; tests may call it between frames.
    bool updateGeometry();
    // The colour quads are filled with: colour with the final alpha, premultiplied when asked.
    engine::Color drawingColor(bool premultiplied = false) const;

    // The layout pass: the panel the widget belongs to now, found by walking up.
    void checkPanel();

    static void describe(engine::Fields& f);

protected:
    // The setters' one shape: assigns and asks for a new fill only when the value differs.
    // Whether it changed.
    template <typename T, typename V>
    bool setChanged(T& field, V&& value) {
        if (field == value) return false;
        field = std::forward<V>(value);
        markAsChanged();
        return true;
    }

    void onInit() override;
    void onAnchor() override;
    void onDestroy() override;

    // Writes the second channel for vertices [from, verts.size()).
    void fillSecondChannel(size_t from);

    int m_width = 100;
    int m_height = 100;
    int m_depth = 0;
    Pivot m_pivot = Pivot::Center;
    engine::Color m_color = engine::Color::white();
    float m_saturation = 1;
    float m_brighten = 0;
    engine::Vec4 m_drawRegion{0, 0, 1, 1};
    detail::ChangedFlag m_changed;
    UIGeometry m_geometry;

private:
    friend class UIPanel;
    friend class UIDrawCall;

    // Plain pointers, unlinked from both sides: a panel and its widgets may be marked
    // destroyed together, when handles already read false, and still have to let go.
    UIPanel* m_panel = nullptr;
    UIDrawCall* m_drawCall = nullptr;
    // Where the widget's vertices lie in its draw call's lists, and how many there are.
    size_t m_drawFirst = 0;
    size_t m_drawCount = 0;
    uint64_t m_creationOrder;
    float m_lastAlpha = -1;
    bool m_lastVisible = false;
    // The panel whose alpha multiplies the widget's, found again only when the tree's shape
    // changed since (the world's structure version).
    mutable const UIPanel* m_alphaPanel = nullptr;
    mutable uint64_t m_alphaPanelAt = ~uint64_t{0};  // not looked up yet
    // The widget's matrix into its panel's space at the last rebuild.
    engine::Mat4 m_lastToPanel;
    // The world matrix m_lastToPanel was computed from; unknown after a change of panel.
    engine::Mat4 m_lastWorld;
    bool m_lastWorldKnown = false;
};

// Bounds of every widget under `content` (its own included) in `relativeTo`'s space; inactive
// ones only when considerInactive. Zero-sized at the origin when there is none.
engine::Bounds calculateRelativeWidgetBounds(const engine::Transform& relativeTo,
                                             const engine::Transform& content,
                                             bool considerInactive = false);
// The same in world space.
engine::Bounds calculateAbsoluteWidgetBounds(const engine::Transform& content);

}  // namespace gui
