/*
 * Places UI rectangles against their anchor targets and turns widgets into quads for a panel to
 * draw. Enabling a rectangle registers it, looks up its anchor targets' rectangles and, for a
 * widget, joins the nearest panel. From then on layoutAnchors decides whether the anchors are due
 * and leads through updateAnchors to onAnchor, which writes position and size. Setters do no
 * drawing work: they store a value and raise the changed flag, which updateGeometry later consumes
 * to refill the vertex lists. Anchors have to run before updateGeometry for a new size to show in
 * the same frame. The end of the code measures whole subtrees from the widgets' world corners.
 */
#include "gui/widget.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/draw_call.h"
#include "gui/panel.h"
#include "gui/rect_kind.h"
#include "gui/ui_root.h"

namespace gui {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// Indexed by the enumerator's value, so the order must stay that of Pivot; toString and from_json
// both rely on it.
constexpr std::string_view kPivotNames[] = {
    "TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom", "BottomRight"};

}  // namespace

// The y axis points up, so the top row has y = 1 and the bottom row y = 0.
Vec2 pivotOffset(Pivot pivot) {
    switch (pivot) {
        case Pivot::TopLeft:
            return {0, 1};
        case Pivot::Top:
            return {0.5f, 1};
        case Pivot::TopRight:
            return {1, 1};
        case Pivot::Left:
            return {0, 0.5f};
        case Pivot::Center:
            return {0.5f, 0.5f};
        case Pivot::Right:
            return {1, 0.5f};
        case Pivot::BottomLeft:
            return {0, 0};
        case Pivot::Bottom:
            return {0.5f, 0};
        case Pivot::BottomRight:
            return {1, 0};
    }
    // Reached only by a value that is none of the enumerators; it is treated as Center.
    return {0.5f, 0.5f};
}

std::string_view toString(Pivot pivot) {
    return kPivotNames[static_cast<int>(pivot)];
}

void to_json(nlohmann::json& j, const Pivot& p) {
    j = std::string(toString(p));
}

// The match is exact, including case: "TopLeft" gives 0 and so Pivot::TopLeft, while "topleft"
// throws. A value that is not a string ends in the same exception, and p is left untouched when it
// throws.
void from_json(const nlohmann::json& j, Pivot& p) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        for (int i = 0; i < 9; ++i) {
            if (kPivotNames[i] == s) {
                p = static_cast<Pivot>(i);
                return;
            }
        }
    }
    throw nlohmann::json::other_error::create(501, "unknown pivot " + j.dump(), &j);
}

// Each thread counts from 0, so two readings can be compared only when taken on the same thread.
// The true a new flag starts with is not counted; only assignments of true are.
thread_local uint64_t detail::ChangedFlag::t_raised = 0;

// ---- UIRect ----

UIRect::UIRect() = default;
UIRect::~UIRect() = default;

bool UIRect::isAnchoredHorizontally() const {
    return m_leftAnchor.isSet() || m_rightAnchor.isSet();
}

bool UIRect::isAnchoredVertically() const {
    return m_bottomAnchor.isSet() || m_topAnchor.isSet();
}

// Averages neighbouring corners, which gives the order left, top, right, bottom. World corners
// (0,0), (0,50), (100,50), (100,0) give (0,25), (50,50), (100,25), (50,0). The conversion comes
// after the averaging, so a null relativeTo simply leaves the points in world space.
Corners UIRect::getSides(const engine::Transform* relativeTo) const {
    Corners c = worldCorners();
    Corners sides{(c[0] + c[1]) * 0.5f, (c[1] + c[2]) * 0.5f, (c[2] + c[3]) * 0.5f,
                  (c[3] + c[0]) * 0.5f};
    if (relativeTo) {
        for (Vec3& s : sides) s = relativeTo->inverseTransformPoint(s);
    }
    return sides;
}

void UIRect::setAnchor(engine::Transform* target, int left, int bottom, int right, int top) {
    m_leftAnchor.set(target, 0, left);
    m_rightAnchor.set(target, 1, right);
    m_bottomAnchor.set(target, 0, bottom);
    m_topAnchor.set(target, 1, top);
    // Without a target the offsets just written would be meaningless, so all four anchors return
    // to their default state.
    if (!target) {
        for (AnchorPoint* a : {&m_leftAnchor, &m_rightAnchor, &m_bottomAnchor, &m_topAnchor}) {
            *a = AnchorPoint{};
        }
    }
    // Lets the modes that apply their anchors only once do so again for the new target.
    m_anchorsDoneOnce = false;
}

void UIRect::resetAnchors() {
    for (AnchorPoint* a : {&m_leftAnchor, &m_rightAnchor, &m_bottomAnchor, &m_topAnchor}) {
        engine::Transform* t = a->target.get();
        // The rectangle is null when the target is gone or its object carries no UIRect;
        // updateAnchors then has nothing to settle first for that side.
        a->rect = t ? engine::Ref<UIRect>(t->getComponent<UIRect>()) : nullptr;
    }
    m_anchorsDoneOnce = false;
}

void UIRect::updateAnchors() {
    // A rectangle without a target (a resizing label counts as anchored for its size) has
    // nothing to follow: its sides stay where they are.
    if (!hasAnchorTarget()) return;
    int64_t frame = gameObject()->world().time().frameCount();
    // Set before the targets are visited, because it ends cycles: if A is anchored to B and B to
    // A, the call that comes back to A finds this frame already marked and returns. It also keeps
    // a layoutAnchors call for the same frame from applying the anchors twice.
    m_anchorFrame = frame;
    // Targets that are anchored themselves settle first, so this frame's layout follows them.
    for (AnchorPoint* a : {&m_leftAnchor, &m_rightAnchor, &m_bottomAnchor, &m_topAnchor}) {
        UIRect* r = a->rect.get();
        // Goes through layoutAnchors rather than updateAnchors, so the target's own mode is
        // respected and a target shared by several sides is laid out once a frame.
        if (r && r != this && r->isActiveAndEnabled()) r->layoutAnchors(frame);
    }
    onAnchor();
    ++m_anchorUpdates;
}

// Applies the anchors at most once for a given frame and only when the mode allows it. OnUpdate
// passes every time, OnStart waits until start has run, and both OnStart and OnEnable stop once
// m_anchorsDoneOnce is set. resetAnchors, setAnchor and enabling clear that flag.
void UIRect::layoutAnchors(int64_t frame) {
    if (m_anchorFrame == frame || !hasAnchorTarget()) return;
    switch (m_anchorUpdate) {
        case AnchorUpdate::OnUpdate:
            break;
        case AnchorUpdate::OnStart:
            if (!hasStarted() || m_anchorsDoneOnce) return;
            break;
        case AnchorUpdate::OnEnable:
            if (m_anchorsDoneOnce) return;
            break;
    }
    m_anchorsDoneOnce = true;
    updateAnchors();
}

UIRect* UIRect::parentRect() const {
    const engine::GameObject* go = gameObject();
    // A widget sharing its object with a panel has that panel as its parent. A panel skips this
    // step, as it would otherwise find itself.
    if (!detail::isPanel(*this)) {
        if (UIPanel* own = detail::firstPanel(*go)) return own;
    }
    for (const engine::GameObject* p = go->parent(); p; p = p->parent()) {
        if (UIRect* r = detail::firstRect(*p)) return r;
    }
    return nullptr;
}

UIRoot* UIRect::root() const {
    return gameObject()->getComponentInParent<UIRoot>();
}

// The flag is raised before the hook runs, so upgrade is entered only once even if awake is called
// again.
void UIRect::awake() {
    if (!m_upgraded) {
        m_upgraded = true;
        upgrade();
    }
}

// The order matters to subclasses: when onInit runs, the rectangle is registered and its anchors'
// rectangles are looked up. UIWidget::onInit joins the panel at that point.
void UIRect::onEnable() {
    detail::registerRect(*this);
    if (m_anchorUpdate == AnchorUpdate::OnEnable) m_anchorsDoneOnce = false;
    resetAnchors();
    onInit();
}

void UIRect::start() {
    onStart();
}

void UIRect::update() {
    onUpdate();
}

void UIRect::onDisable() {
    detail::unregisterRect(*this);
}

// The anchor setters pass on only the relative and absolute parts of the value read; its target is
// not handed over.
void UIRect::describeRect(engine::Fields& f) {
    f.property<UIRect, AnchorPoint>(
        "leftAnchor", [](const UIRect& r) { return r.m_leftAnchor; },
        [](UIRect& r, AnchorPoint a) { r.m_leftAnchor.set(a.relative, a.absolute); });
    f.property<UIRect, AnchorPoint>(
        "rightAnchor", [](const UIRect& r) { return r.m_rightAnchor; },
        [](UIRect& r, AnchorPoint a) { r.m_rightAnchor.set(a.relative, a.absolute); });
    f.property<UIRect, AnchorPoint>(
        "bottomAnchor", [](const UIRect& r) { return r.m_bottomAnchor; },
        [](UIRect& r, AnchorPoint a) { r.m_bottomAnchor.set(a.relative, a.absolute); });
    f.property<UIRect, AnchorPoint>(
        "topAnchor", [](const UIRect& r) { return r.m_topAnchor; },
        [](UIRect& r, AnchorPoint a) { r.m_topAnchor.set(a.relative, a.absolute); });
    f.property<UIRect, int>(
        "updateAnchors", [](const UIRect& r) { return static_cast<int>(r.m_anchorUpdate); },
        [](UIRect& r, int v) {
            // The stored number is the enumerator's position: 0 OnEnable, 1 OnUpdate, 2 OnStart.
            // Reordering AnchorUpdate would change the meaning of existing data. The check
            // precedes the cast so that no other value reaches the switch in layoutAnchors.
            if (v < 0 || v > 2) {
                throw nlohmann::json::other_error::create(501, "updateAnchors out of range",
                                                          static_cast<nlohmann::json*>(nullptr));
            }
            r.m_anchorUpdate = static_cast<AnchorUpdate>(v);
        });
}

// ---- UIWidget ----

UIWidget::UIWidget() : m_creationOrder(detail::nextCreationOrder()) {}

// The panel holds the widget by plain pointer, so the link has to be cut before the memory goes.
UIWidget::~UIWidget() {
    if (m_panel) m_panel->removeWidget(*this);
}

void UIWidget::setWidth(int width) {
    setDimensions(width, m_height);
}

void UIWidget::setHeight(int height) {
    setDimensions(m_width, height);
}

// Raises both sizes to the minimum first, so a request below it that lands on the current size
// returns without a new fill.
void UIWidget::setDimensions(int width, int height) {
    width = std::max(width, minWidth());
    height = std::max(height, minHeight());
    if (width == m_width && height == m_height) return;
    // A widget anchored by one edge of an axis keeps that edge where it is; otherwise the
    // pivot stays.
    if (gameObject() && (isAnchoredHorizontally() || isAnchoredVertically())) {
        Vec2 pvt = pivotOffset();
        Vec3 pos = transform().localPosition();
        Vec3 moved = pos;
        float dw = static_cast<float>(width - m_width), dh = static_cast<float>(height - m_height);
        if (m_leftAnchor.isSet() != m_rightAnchor.isSet()) {
            // Moves the pivot by the share of the growth that lies between it and the fixed edge.
            // With a centred pivot and width going from 100 to 140, a left anchor moves x by +20
            // (left edge: -50 before, 20 - 70 = -50 after) and a right anchor by -20. With both or
            // neither side anchored the position is left alone.
            moved.x += m_leftAnchor.isSet() ? pvt.x * dw : -(1 - pvt.x) * dw;
        }
        if (m_bottomAnchor.isSet() != m_topAnchor.isSet()) {
            moved.y += m_bottomAnchor.isSet() ? pvt.y * dh : -(1 - pvt.y) * dh;
        }
        if (!(moved == pos)) transform().setLocalPosition(moved);
    }
    m_width = width;
    m_height = height;
    markAsChanged();
}

// The position is not adjusted, so the rectangle shifts around its origin: at width 100, going
// from Center to BottomLeft changes its local x range from -50..50 to 0..100.
void UIWidget::setPivot(Pivot pivot) {
    setChanged(m_pivot, pivot);
}

void UIWidget::setDepth(int depth) {
    if (depth == m_depth) return;
    m_depth = depth;
    // Depth decides the order within the panel, so besides a new fill the panel's widget list is
    // flagged for sorting.
    if (m_panel) m_panel->m_sortWidgets = true;
    markAsChanged();
}

void UIWidget::setColor(Color color) {
    setChanged(m_color, color);
}

// Clamps to 0..1 before comparing, so writing 1.5 to an opaque widget changes nothing. setColor
// stores its alpha unclamped.
void UIWidget::setAlpha(float alpha) {
    setChanged(m_color.a, engine::clamp01(alpha));
}

float UIWidget::calculateFinalAlpha() const {
    // The widget's own alpha times its panel's, not the product of the widgets above it:
    // screens fade a group by tweening every widget of the subtree, which would come out
    // squared (or worse) if ancestors multiplied in, and a container at alpha 0 would hide
    // children that are meant to show and take touches.
    const engine::GameObject* go = gameObject();
    if (go == nullptr) return m_color.a;
    const uint64_t shape = go->world().structureVersion();
    // Only the panel lookup is cached; the panel's alpha is read on every call, so a fading panel
    // shows at once. The pointer is followed only while the structure version equals the one it
    // was found at. A widget at 0.5 in a panel at 0.8 gives 0.4.
    if (m_alphaPanelAt != shape) {
        m_alphaPanel = UIPanel::find(transform());
        m_alphaPanelAt = shape;
    }
    return m_alphaPanel ? m_alphaPanel->calculateFinalAlpha() * m_color.a : m_color.a;
}

void UIWidget::setSaturation(float saturation) {
    setChanged(m_saturation, saturation);
}

void UIWidget::setBrighten(float brighten) {
    setChanged(m_brighten, brighten);
}

void UIWidget::setDrawRegion(Vec4 region) {
    // NaN never equals itself, so a stored one would make setChanged see a difference on every
    // later write. The whole region is refused, not just the bad component.
    if (std::isnan(region.x) || std::isnan(region.y) || std::isnan(region.z) ||
        std::isnan(region.w)) {
        engine::Log::warningf("{} on '{}': a draw region needs four numbers; it stays as it was",
                              typeName(), gameObject() ? gameObject()->path() : std::string());
        return;
    }
    region = {engine::clamp01(region.x), engine::clamp01(region.y), engine::clamp01(region.z),
              engine::clamp01(region.w)};
    setChanged(m_drawRegion, region);
}

// Both edges of an axis are taken from the full rectangle, not one from the other: (-50, -25, 50,
// 25) with region (0.25, 0, 1, 1) gives (-25, -25, 50, 25).
Vec4 UIWidget::applyDrawRegion(Vec4 r) const {
    const Vec4& d = m_drawRegion;
    // Whole edges are returned as they are, free of rounding.
    auto at = [](float lo, float hi, float f) {
        return f == 0 ? lo : f == 1 ? hi : lo + (hi - lo) * f;
    };
    return {at(r.x, r.z, d.x), at(r.y, r.w, d.y), at(r.x, r.z, d.z), at(r.y, r.w, d.w)};
}

bool UIWidget::isVisible() const {
    // Comes first because the alpha and panel checks need an object. A widget with no panel counts
    // as visible, since there is no clip region to be outside of.
    if (!gameObject() || !isActiveAndEnabled()) return false;
    if (calculateFinalAlpha() <= 0.001f) return false;
    UIPanel* p = panel();
    return !p || p->isVisible(*this);
}

// Hides a panel already marked destroyed from callers, while m_panel itself keeps the pointer so
// that removeFromPanel can still unlink it.
UIPanel* UIWidget::panel() const {
    return m_panel && !m_panel->isDestroyed() ? m_panel : nullptr;
}

UIPanel* UIWidget::findPanel() {
    checkPanel();
    return panel();
}

void UIWidget::removeFromPanel() {
    if (m_panel) m_panel->removeWidget(*this);
    m_panel = nullptr;
    m_drawCall = nullptr;
}

// Does nothing but the search while the panel is the same, which makes it cheap to repeat. On a
// change the old panel is left before the new one is joined, so the widget is never listed in
// both. When no panel is found, m_panel stays null.
void UIWidget::checkPanel() {
    UIPanel* found = UIPanel::find(transform());
    if (found == m_panel) return;
    removeFromPanel();
    if (found) {
        found->addWidget(*this);
        m_panel = found;
    }
    markAsChanged();
}

// The pivot is the local origin, so the corners are offsets from it: a centred 100 by 50 widget
// spans (-50, -25) to (50, 25).
Corners UIWidget::localCorners() const {
    Vec2 po = pivotOffset();
    float x0 = -po.x * m_width, y0 = -po.y * m_height;
    float x1 = x0 + m_width, y1 = y0 + m_height;
    return {Vec3{x0, y0, 0}, Vec3{x0, y1, 0}, Vec3{x1, y1, 0}, Vec3{x1, y0, 0}};
}

Corners UIWidget::worldCorners() const {
    Corners c = localCorners();
    const engine::Transform& t = transform();
    for (Vec3& v : c) v = t.transformPoint(v);
    return c;
}

Corners UIWidget::getSides(const engine::Transform* relativeTo) const {
    return UIRect::getSides(relativeTo);
}

void UIWidget::onDisable() {
    removeFromPanel();
    // No real alpha is -1, so together with the raised flag this ensures a fill after the next
    // enable. The flag is set directly, which leaves out overrides of the virtual markAsChanged.
    m_lastAlpha = -1;
    m_changed = true;
    UIRect::onDisable();
}

void UIWidget::onDestroy() {
    // Does no harm after onDisable has already unlinked the widget, as m_panel is null by then.
    removeFromPanel();
}

Vec2 UIWidget::localSize() const {
    Corners c = localCorners();
    return {c[2].x - c[0].x, c[2].y - c[0].y};
}

// A centred 200 by 100 widget with region (0, 0, 0.5, 1) gives (-100, -50, 0, 50), its left half.
Vec4 UIWidget::drawingDimensions() const {
    Vec2 po = pivotOffset();
    float x0 = -po.x * m_width, y0 = -po.y * m_height;
    return applyDrawRegion({x0, y0, x0 + m_width, y0 + m_height});
}

// The base only logs and drops the argument; widgets that can use a material override this, and
// likewise the texture and shader setters.
void UIWidget::setMaterial(std::shared_ptr<engine::Material>) {
    engine::Log::errorf("{}: this widget does not take a material", typeName());
}

std::shared_ptr<engine::Texture> UIWidget::mainTexture() const {
    auto mat = material();
    return mat ? mat->mainTexture() : nullptr;
}

void UIWidget::setMainTexture(std::shared_ptr<engine::Texture>) {
    engine::Log::errorf("{}: this widget does not take a main texture", typeName());
}

std::shared_ptr<engine::Shader> UIWidget::shader() const {
    auto mat = material();
    return mat ? mat->shader() : nullptr;
}

void UIWidget::setShader(std::shared_ptr<engine::Shader>) {
    engine::Log::errorf("{}: this widget does not take a shader", typeName());
}

// Only raises the flag, so many writes between two layout passes cost a single fill.
void UIWidget::markAsChanged() {
    m_changed = true;
}

// Position (10.4, -3.6) becomes (10, -4) and scale (-0.5, 2) becomes (-1, 1, 1). A scale of 0
// turns into 1.
void UIWidget::makePixelPerfect() {
    Vec3 pos = transform().localPosition();
    pos.z = std::round(pos.z);
    pos.x = std::round(pos.x);
    pos.y = std::round(pos.y);
    transform().setLocalPosition(pos);
    Vec3 s = transform().localScale();
    transform().setLocalScale({s.x < 0 ? -1.0f : 1.0f, s.y < 0 ? -1.0f : 1.0f, 1});
}

void UIWidget::onFill(std::vector<Vec3>&, std::vector<Vec2>&, std::vector<Color>&) {}

Color UIWidget::drawingColor(bool premultiplied) const {
    Color c = m_color;
    c.a = calculateFinalAlpha();
    // Multiplies by the final alpha, not the widget's own: colour (1, 0.5, 0) with alpha 0.5 in a
    // panel at 0.5 gives (0.25, 0.125, 0, 0.25).
    if (premultiplied) c = Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    return c;
}

void UIWidget::fillSecondChannel(size_t from) {
    // Written in place over what the channel holds: a refill keeps the buffer it had.
    std::vector<Vec2>& uv2 = m_geometry.uv2;
    const size_t count = m_geometry.verts.size();
    const Vec2 channel{1 - m_saturation, m_brighten};
    uv2.resize(count);
    // The start is capped at the vertex count, so a `from` past the end writes nothing instead of
    // forming an invalid range. Default saturation and brightening give (0, 0).
    std::fill(uv2.begin() + static_cast<std::ptrdiff_t>(std::min(from, count)), uv2.end(), channel);
}

// Returns true when the geometry was rewritten, even if it is now empty. Hiding a widget therefore
// reports true once, with no vertices, and false afterwards until something changes.
bool UIWidget::updateGeometry() {
    float a = calculateFinalAlpha();
    bool visible = isActiveAndEnabled() && a > 0.001f;
    if (visible) {
        if (UIPanel* p = panel()) visible = p->isVisible(*this);
    }
    if (!m_changed && a == m_lastAlpha && visible == m_lastVisible) return false;
    // Cleared before onFill, so a mark made while filling survives and leads to another fill in
    // the next pass.
    m_changed = false;
    m_lastAlpha = a;
    m_lastVisible = visible;
    m_geometry.clear();
    if (!visible) return true;
    onFill(m_geometry.verts, m_geometry.uvs, m_geometry.cols);
    size_t n = m_geometry.verts.size();
    // The three lists must run in parallel, four entries a quad. An empty fill passes the check
    // and simply draws nothing.
    if (n % 4 != 0 || m_geometry.uvs.size() != n || m_geometry.cols.size() != n) {
        engine::Log::errorf(
            "{} on '{}': the fill gave {} vertices, {} texture coordinates and {} colours; "
            "four of each a quad are needed, nothing is drawn",
            typeName(), gameObject()->path(), n, m_geometry.uvs.size(), m_geometry.cols.size());
        m_geometry.clear();
        return true;
    }
    fillSecondChannel(0);
    return true;
}

void UIWidget::onInit() {
    checkPanel();
    // checkPanel marks the widget only when its panel differs, so this covers an enable where no
    // panel was found.
    markAsChanged();
}

// Works out four edges in the parent's space, then derives pivot position and size from them. For
// target sides at x = -200 and 200, a left anchor (0, +10) and a right anchor (1, -10) give edges
// -190 and 190: width 380 and, with a centred pivot, x = 0.
void UIWidget::onAnchor() {
    engine::Transform& t = transform();
    const engine::Transform* parent = t.parent();
    Vec3 pos = t.localPosition();
    Vec2 pvt = pivotOffset();
    float lt, bt, rt, tt;

    // A side without an anchor stays where it is; only anchored sides move.
    auto sidesOf = [&](const AnchorPoint& a) { return a.getSides(parent); };
    if (m_leftAnchor.isSet()) {
        // Sides come as left, top, right, bottom: indices 0 and 2 carry the horizontal extent, 3
        // and 1 the vertical one from bottom to top.
        Corners s = sidesOf(m_leftAnchor);
        lt = engine::lerp(s[0].x, s[2].x, m_leftAnchor.relative) + m_leftAnchor.absolute;
    } else {
        lt = pos.x - pvt.x * m_width;
    }
    if (m_rightAnchor.isSet()) {
        Corners s = sidesOf(m_rightAnchor);
        rt = engine::lerp(s[0].x, s[2].x, m_rightAnchor.relative) + m_rightAnchor.absolute;
    } else {
        rt = pos.x - pvt.x * m_width + m_width;
    }
    if (m_bottomAnchor.isSet()) {
        Corners s = sidesOf(m_bottomAnchor);
        bt = engine::lerp(s[3].y, s[1].y, m_bottomAnchor.relative) + m_bottomAnchor.absolute;
    } else {
        bt = pos.y - pvt.y * m_height;
    }
    if (m_topAnchor.isSet()) {
        Corners s = sidesOf(m_topAnchor);
        tt = engine::lerp(s[3].y, s[1].y, m_topAnchor.relative) + m_topAnchor.absolute;
    } else {
        tt = pos.y - pvt.y * m_height + m_height;
    }

    // Position and size are rounded separately to whole units; z is kept. When the minimum size
    // takes over below, the position still comes from the unclamped edges, so the widget grows
    // around its pivot.
    Vec3 newPos{std::round(engine::lerp(lt, rt, pvt.x)), std::round(engine::lerp(bt, tt, pvt.y)),
                pos.z};
    int w = static_cast<int>(std::lround(rt - lt));
    int h = static_cast<int>(std::lround(tt - bt));
    w = std::max(w, minWidth());
    h = std::max(h, minHeight());
    // Skips the write when nothing moved, so a settled layout does not touch the transform every
    // frame.
    if (!(newPos == pos)) t.setLocalPosition(newPos);
    if (w != m_width || h != m_height) {
        // Assigned directly: the anchors placed every edge already.
        m_width = w;
        m_height = h;
        markAsChanged();
    }
}

// Values read from data go through the public setters, so minimum sizes, clamping and change marks
// apply to them as well.
void UIWidget::describe(engine::Fields& f) {
    describeRect(f);
    f.property<UIWidget, int>(
        "width", [](const UIWidget& w) { return w.m_width; },
        [](UIWidget& w, int v) { w.setWidth(v); });
    f.property<UIWidget, int>(
        "height", [](const UIWidget& w) { return w.m_height; },
        [](UIWidget& w, int v) { w.setHeight(v); });
    f.property<UIWidget, int>(
        "depth", [](const UIWidget& w) { return w.m_depth; },
        [](UIWidget& w, int v) { w.setDepth(v); });
    f.property<UIWidget, Pivot>(
        "pivot", [](const UIWidget& w) { return w.m_pivot; },
        [](UIWidget& w, Pivot v) { w.setPivot(v); });
    f.property<UIWidget, Color>(
        "color", [](const UIWidget& w) { return w.m_color; },
        [](UIWidget& w, Color v) { w.setColor(v); });
    f.property<UIWidget, float>(
        "saturation", [](const UIWidget& w) { return w.m_saturation; },
        [](UIWidget& w, float v) { w.setSaturation(v); });
    f.property<UIWidget, float>(
        "brighten", [](const UIWidget& w) { return w.m_brighten; },
        [](UIWidget& w, float v) { w.setBrighten(v); });
    f.property<UIWidget, Vec4>(
        "drawRegion", [](const UIWidget& w) { return w.m_drawRegion; },
        [](UIWidget& w, Vec4 v) { w.setDrawRegion(v); });
}

// ---- bounds ----

namespace {

// Grows one box over the subtree. `lo` and `hi` hold nothing meaningful until `any` is true, and
// the first corner sets both. An inactive object ends its whole branch, whereas a disabled widget
// is skipped alone and its children still count. Alpha plays no part, so a fully transparent
// widget adds to the bounds.
void collectBounds(const engine::GameObject& go, const engine::Mat4* toSpace, bool considerInactive,
                   bool& any, Vec3& lo, Vec3& hi) {
    if (go.isDestroyed() || (!considerInactive && !go.activeInHierarchy())) return;
    for (UIWidget* w : go.getComponents<UIWidget>()) {
        if (!considerInactive && !w->enabled()) continue;
        Corners c = w->worldCorners();
        for (Vec3 v : c) {
            // Each corner is converted before it is compared, so the box is aligned to the target
            // space's axes even when the content is rotated in it.
            if (toSpace) v = toSpace->multiplyPoint3x4(v);
            if (!any) {
                lo = hi = v;
                any = true;
            } else {
                lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
                hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
            }
        }
    }
    for (int i = 0; i < go.childCount(); ++i) {
        collectBounds(*go.child(i), toSpace, considerInactive, any, lo, hi);
    }
}

}  // namespace

engine::Bounds calculateRelativeWidgetBounds(const engine::Transform& relativeTo,
                                             const engine::Transform& content,
                                             bool considerInactive) {
    // Computed once here and shared by the whole recursion.
    engine::Mat4 toSpace = relativeTo.worldToLocalMatrix();
    bool any = false;
    Vec3 lo, hi;
    collectBounds(*content.gameObject(), &toSpace, considerInactive, any, lo, hi);
    if (!any) return engine::Bounds{};
    return engine::Bounds::fromMinMax(lo, hi);
}

engine::Bounds calculateAbsoluteWidgetBounds(const engine::Transform& content) {
    bool any = false;
    Vec3 lo, hi;
    // The null matrix leaves corners in world space; inactive objects and disabled widgets are
    // always left out here.
    collectBounds(*content.gameObject(), nullptr, false, any, lo, hi);
    if (!any) return engine::Bounds{};
    return engine::Bounds::fromMinMax(lo, hi);
}

}  // namespace gui
