/*
 * Runs the per-frame UI layout of a world and batches each panel's widgets into draw calls.
 * Components register in a per-world state, and the first one installs a frame hook for
 * layoutPass, which scales roots, applies anchors, attaches widgets to panels, refreshes the
 * panels in depth order, numbers their render queues and then calls change listeners. A refresh
 * fills widgets, then writes changed ones in place or rebuilds the batches. Resting panels skip
 * this, so a change must show in a flag or a compared input to be drawn.
 */
#include "gui/panel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/safe_call.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/draw_call.h"
#include "gui/rect_kind.h"
#include "gui/ui_root.h"

namespace gui {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// ---- per-world registry and the frame hook ----

namespace {

// A structure version no world reaches: nothing was looked up yet.
constexpr uint64_t kNever = ~uint64_t{0};

// The registered UI components of one world, as plain pointers that the register and unregister
// functions below put in and take out; nothing here owns them.
struct WorldState {
    engine::World* world = nullptr;
    int hookId = 0;
    std::vector<UIRect*> rects;
    std::vector<UIRoot*> roots;
    std::vector<UIAnchor*> anchors;
    // The world's shape when every widget last looked for its panel, and whether a rectangle
    // came since (one on an object activated later awakes without changing the shape).
    uint64_t panelsFoundAt = kNever;
    bool rectAdded = false;
    // Counts every change of `rects`.
    uint64_t rectsVersion = 0;
    // The rectangles with an anchor target, in the order of `rects`, as found when `rects` was
    // at anchoredAtRects and the thread's anchor target count at anchoredAtTargets.
    std::vector<UIRect*> anchored;
    uint64_t anchoredAtRects = kNever;
    uint64_t anchoredAtTargets = kNever;
    bool empty() const { return rects.empty() && roots.empty() && anchors.empty(); }
};

// Entries lie in the vector by value, so adding or erasing one moves others: a pointer to an entry
// holds only until the next registration or release.
std::vector<WorldState>& states() {
    static std::vector<WorldState> s;
    return s;
}

std::vector<UIPanel*>& allPanels() {
    static std::vector<UIPanel*> panels;
    return panels;
}

WorldState* findState(engine::World& world) {
    for (WorldState& s : states()) {
        if (s.world == &world) return &s;
    }
    return nullptr;
}

// Creates the state, and with it the frame hook, when the world's first UI component registers.
WorldState& stateFor(engine::World& world) {
    if (WorldState* s = findState(world)) return *s;
    WorldState s;
    s.world = &world;
    // The hook captures the world and not the state, which moves with the vector.
    engine::World* w = &world;
    s.hookId =
        world.addFrameHook(engine::FramePhase::Layout, "gui layout", [w] { layoutPass(*w); });
    states().push_back(std::move(s));
    return states().back();
}

template <typename T>
void eraseFrom(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

template <typename T>
void addTo(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Drops the world's hook once the last of its UI components left, so no state outlives the
// world.
void releaseIfEmpty(engine::World& world) {
    auto& all = states();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it->world == &world && it->empty()) {
            world.removeFrameHook(it->hookId);
            all.erase(it);
            return;
        }
    }
}

uint64_t g_creationOrder = 0;

// Equal depths fall back to creation order, as std::sort alone would leave their order open.
bool panelBefore(const UIPanel* a, const UIPanel* b) {
    if (a->depth() != b->depth()) return a->depth() < b->depth();
    return a->creationOrder() < b->creationOrder();
}

bool widgetBefore(const UIWidget* a, const UIWidget* b) {
    if (a->depth() != b->depth()) return a->depth() < b->depth();
    return a->creationOrder() < b->creationOrder();
}

}  // namespace

namespace detail {

uint64_t nextCreationOrder() {
    return ++g_creationOrder;
}

void registerRect(UIRect& rect) {
    WorldState& state = stateFor(rect.gameObject()->world());
    addTo(state.rects, &rect);
    // Set even though the world's shape may be unchanged, so the next pass makes widgets look for
    // their panel again.
    state.rectAdded = true;
    ++state.rectsVersion;
}

void unregisterRect(UIRect& rect) {
    engine::World& world = rect.gameObject()->world();
    if (WorldState* s = findState(world)) {
        eraseFrom(s->rects, &rect);
        ++s->rectsVersion;
    }
    releaseIfEmpty(world);
}

void registerRoot(UIRoot& root) {
    addTo(stateFor(root.gameObject()->world()).roots, &root);
}

void unregisterRoot(UIRoot& root) {
    engine::World& world = root.gameObject()->world();
    if (WorldState* s = findState(world)) eraseFrom(s->roots, &root);
    releaseIfEmpty(world);
}

void registerAnchor(UIAnchor& anchor) {
    addTo(stateFor(anchor.gameObject()->world()).anchors, &anchor);
}

void unregisterAnchor(UIAnchor& anchor) {
    engine::World& world = anchor.gameObject()->world();
    if (WorldState* s = findState(world)) eraseFrom(s->anchors, &anchor);
    releaseIfEmpty(world);
}

}  // namespace detail

// ---- the layout pass ----

void layoutPass(engine::World& world) {
    // No state means no UI component is left in the world. It is looked up again after each stage,
    // as code called there may register or unregister components and so move or erase it.
    WorldState* state = findState(world);
    if (!state) return;
    int64_t frame = world.time().frameCount();

    for (UIRoot* root : std::vector<UIRoot*>(state->roots)) {
        engine::safeCall(root, "UIRoot layout", [&] { root->updateScale(); });
    }
    state = findState(world);
    if (!state) return;
    for (UIAnchor* anchor : std::vector<UIAnchor*>(state->anchors)) {
        if (anchor->pending())
            engine::safeCall(anchor, "UIAnchor layout", [&] { anchor->apply(); });
    }
    state = findState(world);
    if (!state) return;
    // Rectangles with an anchor target only: the others have nothing to lay out. Which those
    // are is looked up again only when a rectangle came or went or an anchor got a target.
    if (state->anchoredAtRects != state->rectsVersion ||
        state->anchoredAtTargets != AnchorTarget::assigned()) {
        state->anchored.clear();
        for (UIRect* rect : state->rects) {
            if (rect->hasAnchorTarget()) state->anchored.push_back(rect);
        }
        state->anchoredAtRects = state->rectsVersion;
        state->anchoredAtTargets = AnchorTarget::assigned();
    }
    if (!state->anchored.empty()) {
        // Held by weak handles, as an anchor update may destroy others.
        std::vector<engine::Ref<UIRect>> anchored(state->anchored.begin(), state->anchored.end());
        for (auto& r : anchored) {
            if (UIRect* rect = r.get()) {
                engine::safeCall(rect, "anchor update", [&] { rect->layoutAnchors(frame); });
            }
        }
        state = findState(world);
        if (!state) return;
    }
    // A widget's panel is the first one above it, which only a change of the tree's shape can
    // change: while the shape stays, no widget looks again.
    if (state->rectAdded || state->panelsFoundAt != world.structureVersion()) {
        // Cleared before the search, so that a rectangle registered during it raises the flag
        // again and the next pass looks once more.
        state->rectAdded = false;
        const std::vector<UIRect*> rects = state->rects;
        std::vector<engine::Ref<UIRect>> alive(rects.begin(), rects.end());
        for (auto& r : alive) {
            if (UIRect* rect = r.get()) {
                if (UIWidget* w = detail::asWidget(*rect)) w->checkPanel();
            }
        }
        state = findState(world);
        if (!state) return;
        state->panelsFoundAt = world.structureVersion();
    }

    std::vector<UIPanel*> panels;
    for (UIPanel* p : allPanels()) {
        if (&p->gameObject()->world() == &world) panels.push_back(p);
    }
    std::sort(panels.begin(), panels.end(), panelBefore);
    std::vector<engine::Ref<UIPanel>> changed;
    int next = engine::kRenderQueueTransparent;
    // Panels whose calls were written over in place, in the order a rebuild of each would have
    // put its calls at the end of the active list: moved there together after the loop.
    std::vector<engine::Ref<UIPanel>> redrawn;
    for (UIPanel* p : panels) {
        bool any = false;
        engine::safeCall(p, "UIPanel refresh", [&] { any = p->refreshWidgets(); });
        if (any) changed.emplace_back(p);
        if (p->m_callsToBack) redrawn.emplace_back(p);
        // An automatic panel starts where the previous ones ended. If next is 10 and the panel has
        // three draw calls, they take 10, 11 and 12 and next becomes 13; without calls
        // lastRenderQueue gives 9 and next stays 10. A StartAt panel moves next as well, an
        // Explicit one does not.
        int start =
            p->m_renderQueue == UIPanel::RenderQueue::Automatic ? next : p->m_startingRenderQueue;
        p->assignRenderQueues(start);
        if (p->m_renderQueue != UIPanel::RenderQueue::Explicit) next = p->lastRenderQueue() + 1;
    }
    if (!redrawn.empty()) {
        std::vector<std::shared_ptr<UIDrawCall>> calls;
        for (auto& ref : redrawn) {
            UIPanel* p = ref.get();
            if (!p || !p->m_callsToBack) continue;
            p->m_callsToBack = false;
            calls.insert(calls.end(), p->m_drawCalls.begin(), p->m_drawCalls.end());
        }
        UIDrawCall::keepLast(calls);
    }
    for (auto& ref : changed) {
        UIPanel* p = ref.get();
        if (!p) continue;
        ++p->m_changeCount;
        // Ids are collected first, as a listener may change the list: one added now waits for the
        // next change, one removed before its turn is skipped by the lookup.
        std::vector<int> ids;
        for (const auto& l : p->m_onChange) ids.push_back(l.id);
        for (int id : ids) {
            if (!ref) break;
            auto it = std::find_if(p->m_onChange.begin(), p->m_onChange.end(),
                                   [id](const auto& l) { return l.id == id; });
            if (it == p->m_onChange.end()) continue;
            // A copy, so the function survives a listener that removes itself while it runs.
            auto fn = it->fn;
            engine::safeCall(p, "panel change notification", fn);
        }
    }
}

// ---- UIPanel ----

UIPanel::UIPanel() : m_creationOrder(detail::nextCreationOrder()) {}

UIPanel::~UIPanel() {
    releaseDrawCalls();
    eraseFrom(allPanels(), this);
    // Widgets can outlive the panel, so their pointers to it and to its draw calls are cleared.
    for (UIWidget* w : m_widgets) {
        w->m_panel = nullptr;
        w->m_drawCall = nullptr;
    }
}

void UIPanel::setDepth(int depth) {
    if (depth == m_depth) return;
    m_depth = depth;
    m_rebuild = true;
}

// Raises no flag: the final alpha is among the inputs refreshWidgets compares, so the next pass
// notices the new value by itself.
void UIPanel::setAlpha(float alpha) {
    alpha = engine::clamp01(alpha);
    if (alpha == m_alpha) return;
    m_alpha = alpha;
}

// Multiplies alphas up the parent chain: 0.5 under a parent whose final alpha is 0.5 gives 0.25.
// The cached parent pointer may be used only while the world's structure version stands, and is
// looked up again after that.
float UIPanel::calculateFinalAlpha() const {
    const uint64_t shape = gameObject()->world().structureVersion();
    if (m_alphaParentAt != shape) {
        m_alphaParent = parentRect();
        m_alphaParentAt = shape;
    }
    UIRect* parent = m_alphaParent;
    return parent ? parent->calculateFinalAlpha() * m_alpha : m_alpha;
}

void UIPanel::setRenderQueue(RenderQueue mode) {
    m_renderQueue = mode;
}

void UIPanel::setStartingRenderQueue(int queue) {
    m_startingRenderQueue = queue;
    // In automatic mode layoutPass would write its running number over the start, so a start given
    // here switches to StartAt. An explicit panel stays explicit.
    if (m_renderQueue == RenderQueue::Automatic) m_renderQueue = RenderQueue::StartAt;
}

void UIPanel::setClipping(Clipping clipping) {
    if (clipping == m_clipping) return;
    m_clipping = clipping;
    m_rebuild = true;
}

void UIPanel::setBaseClipRegion(Vec4 region) {
    // onAnchor calls this whenever it lays out a clipped panel; without the early return the draw
    // calls would be rebuilt even if the region stayed.
    if (region == m_clipRegion) return;
    m_clipRegion = region;
    m_rebuild = true;
}

void UIPanel::setClipOffset(Vec2 offset) {
    if (offset == m_clipOffset) return;
    m_clipOffset = offset;
    m_rebuild = true;
}

void UIPanel::setClipSoftness(Vec2 softness) {
    m_clipSoftness = softness;
}

Vec2 UIPanel::viewSize() const {
    if (UIRoot* r = root()) return {r->activeWidth(), static_cast<float>(r->activeHeight())};
    const engine::World& w = gameObject()->world();
    return {static_cast<float>(w.screenWidth()), static_cast<float>(w.screenHeight())};
}

// The region as centre (x, y) and size (z, w) in the panel's space. An unclipped panel ignores its
// clip region and takes the whole view around the clip offset.
Vec4 UIPanel::finalClipRegion() const {
    if (m_clipping == Clipping::None) {
        Vec2 size = viewSize();
        return {m_clipOffset.x, m_clipOffset.y, size.x, size.y};
    }
    return {m_clipRegion.x + m_clipOffset.x, m_clipRegion.y + m_clipOffset.y, m_clipRegion.z,
            m_clipRegion.w};
}

// Corners run bottom left, top left, top right, bottom right. A region of {10, 0, 100, 50} spans x
// -40 to 60 and y -25 to 25.
Corners UIPanel::localCorners() const {
    Vec4 r = finalClipRegion();
    float x0 = r.x - r.z * 0.5f, y0 = r.y - r.w * 0.5f;
    float x1 = x0 + r.z, y1 = y0 + r.w;
    return {Vec3{x0, y0, 0}, Vec3{x0, y1, 0}, Vec3{x1, y1, 0}, Vec3{x1, y0, 0}};
}

Corners UIPanel::worldCorners() const {
    Corners c = localCorners();
    for (Vec3& v : c) v = transform().transformPoint(v);
    return c;
}

Corners UIPanel::getSides(const engine::Transform* relativeTo) const {
    return UIRect::getSides(relativeTo);
}

bool UIPanel::isVisible(Vec3 worldPos) const {
    if (m_clipping != Clipping::SoftClip) return true;
    Vec3 p = transform().inverseTransformPoint(worldPos);
    Vec4 r = finalClipRegion();
    return std::fabs(p.x - r.x) <= r.z * 0.5f && std::fabs(p.y - r.y) <= r.w * 0.5f;
}

// Tests the bounding box of the four corners in the panel's space against the region; touching
// edges count. A rotated widget's box is larger than the widget, so one just outside a corner of
// the region may still be reported visible.
bool UIPanel::isVisible(Vec3 a, Vec3 b, Vec3 c, Vec3 d) const {
    if (m_clipping != Clipping::SoftClip) return true;
    // One inverse for the four corners: the layout pass asks this of every widget each frame.
    const engine::Mat4 toLocal = transform().worldToLocalMatrix();
    Vec3 pts[4] = {toLocal.multiplyPoint3x4(a), toLocal.multiplyPoint3x4(b),
                   toLocal.multiplyPoint3x4(c), toLocal.multiplyPoint3x4(d)};
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Vec3& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    Vec4 r = finalClipRegion();
    float rx0 = r.x - r.z * 0.5f, rx1 = r.x + r.z * 0.5f;
    float ry0 = r.y - r.w * 0.5f, ry1 = r.y + r.w * 0.5f;
    return x1 >= rx0 && x0 <= rx1 && y1 >= ry0 && y0 <= ry1;
}

bool UIPanel::isVisible(const UIWidget& widget) const {
    if (m_clipping != Clipping::SoftClip) return true;
    Corners c = widget.worldCorners();
    return isVisible(c[0], c[1], c[2], c[3]);
}

// Gives the move, in the panel's space, that brings content spanning min to max back within the
// region; zero when none is needed.
Vec3 UIPanel::calculateConstrainOffset(Vec2 min, Vec2 max) const {
    if (m_clipping == Clipping::None) return {};
    Vec4 r = finalClipRegion();
    Vec2 areaMin{r.x - r.z * 0.5f, r.y - r.w * 0.5f};
    Vec2 areaMax{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    if (m_clipping == Clipping::SoftClip) {
        areaMin += m_clipSoftness;
        areaMax -= m_clipSoftness;
    }
    Vec3 offset;
    float contentX = max.x - min.x, areaX = areaMax.x - areaMin.x;
    float contentY = max.y - min.y, areaY = areaMax.y - areaMin.y;
    // Content larger than the area may move as far as it still covers it.
    if (contentX > areaX) {
        // Area -50 to 50, content -20 to 100: diff is 20, the area widens to -70 to 70, and the
        // right edge at 100 yields an offset of -30. The content then spans -50 to 70 and still
        // covers the area.
        float diff = contentX - areaX;
        areaMin.x -= diff;
        areaMax.x += diff;
    }
    if (contentY > areaY) {
        float diff = contentY - areaY;
        areaMin.y -= diff;
        areaMax.y += diff;
    }
    // After the widening the content is no larger than the limits, so at most one side of an axis
    // sticks out and the corrections do not mix.
    if (min.x < areaMin.x) offset.x += areaMin.x - min.x;
    if (max.x > areaMax.x) offset.x -= max.x - areaMax.x;
    if (min.y < areaMin.y) offset.y += areaMin.y - min.y;
    if (max.y > areaMax.y) offset.y -= max.y - areaMax.y;
    return offset;
}

// Returns whether the target had to move. The offset is found in the panel's space but local
// positions are in the space of the target's parent, so it is converted through the world.
bool UIPanel::constrainTargetToBounds(engine::Transform& target) {
    engine::Bounds b = calculateRelativeWidgetBounds(transform(), target);
    Vec3 offset = calculateConstrainOffset(b.min().xy(), b.max().xy());
    if (offset.sqrLength() <= 0) return false;
    Vec3 worldOffset = transform().transformVector(offset);
    Vec3 local =
        target.parent() ? target.parent()->inverseTransformVector(worldOffset) : worldOffset;
    target.setLocalPosition(target.localPosition() + local);
    return true;
}

// Refreshes this panel alone and at once; unlike layoutPass it does not call the change listeners.
bool UIPanel::refresh() {
    bool changed = refreshWidgets();
    if (m_callsToBack) {
        m_callsToBack = false;
        UIDrawCall::keepLast(m_drawCalls);
    }
    return changed;
}

// Returns whether a widget changed, was filled or moved. A rebuild for the panel's own reasons,
// such as a new depth, does not count.
bool UIPanel::refreshWidgets() {
    const engine::World& world = gameObject()->world();
    // Taken before the fills, so whatever a fill raises or moves makes the stored inputs differ
    // and the next pass runs in full.
    const IdleInputs inputs{world.structureVersion(), world.transformVersion(),
                            detail::ChangedFlag::raised(), calculateFinalAlpha()};
    if (m_idleKnown && !m_rebuild && !m_sortWidgets && !m_widgetChanged &&
        inputs == m_idleInputs) {
        return false;
    }
    m_idleKnown = false;
    if (!m_sortWidgets) {
        // Depth writes set the flag; this catches widgets added since.
        m_sortWidgets = !std::is_sorted(m_widgets.begin(), m_widgets.end(), widgetBefore);
    }
    if (m_sortWidgets) {
        std::sort(m_widgets.begin(), m_widgets.end(), widgetBefore);
        m_sortWidgets = false;
        // The order of the widgets decides which of them share a batch, so a new order needs new
        // draw calls.
        m_rebuild = true;
    }
    const engine::Mat4& panelWorld = transform().localToWorldMatrix();
    bool panelMoved = std::memcmp(&panelWorld, &m_lastWorldMatrix, sizeof(engine::Mat4)) != 0;
    engine::Mat4 toPanel = panelWorld.inverse();
    m_lastWorldMatrix = panelWorld;

    // Taken and cleared before the fills, so a mark set by one of them is kept for the next pass.
    bool changed = m_widgetChanged;
    m_widgetChanged = false;
    bool anyFilled = false;
    m_redraw.clear();
    // A copy, since a fill may add widgets to the panel or remove some.
    for (UIWidget* w : std::vector<UIWidget*>(m_widgets)) {
        bool filled = false;
        engine::safeCall(w, "widget fill", [&] { filled = w->updateGeometry(); });
        if (filled) changed = anyFilled = true;
        bool moved = false;
        // The matrix into the panel changes only when the panel or the widget moved in the
        // world; an idle frame compares the widget's world matrix and multiplies nothing.
        const engine::Mat4& world = w->transform().localToWorldMatrix();
        if (panelMoved || !w->m_lastWorldKnown ||
            std::memcmp(&world, &w->m_lastWorld, sizeof(engine::Mat4)) != 0) {
            w->m_lastWorld = world;
            w->m_lastWorldKnown = true;
            engine::Mat4 m = toPanel * world;
            // A widget that moves along with its panel can keep the same product, and then its
            // vertices need no rewrite.
            if (std::memcmp(&m, &w->m_lastToPanel, sizeof(engine::Mat4)) != 0) {
                w->m_lastToPanel = m;
                changed = moved = true;
            }
        }
        if (filled || moved) m_redraw.push_back(w);
    }
    // A moved panel changes no widget; its clip region moving in the world may change which
    // are visible, which the fills above already saw.
    (void)panelMoved;
    // Widgets that were filled again or moved, with the batches as they were, are written over
    // their vertices in place; anything else rebuilds the draw calls.
    if (changed && !m_rebuild && !redrawInPlace()) m_rebuild = true;
    m_redraw.clear();
    // A pass that found nothing to do shows that its inputs are a resting state; one that did
    // something (a fill may resize a widget or mark another) is followed by a full one.
    if (!changed && !anyFilled && !m_rebuild) {
        m_idleInputs = inputs;
        m_idleKnown = true;
    }
    if (m_rebuild) {
        rebuildDrawCalls();
        m_rebuild = false;
    }
    return changed;
}

// The first widget loop only checks and the second writes, so a return of false leaves the
// vertices untouched for the rebuild that follows. It succeeds only if each widget to redraw stays
// in its call with the same material, texture and shader.
bool UIPanel::redrawInPlace() {
    if (m_drawCalls.empty()) return false;
    // A call emptied meanwhile (released to the pool) comes back only with a rebuild.
    for (const auto& call : m_drawCalls) {
        if (!call->m_active || call->m_panel != this) return false;
    }
    for (UIWidget* w : m_redraw) {
        bool draws = w->m_lastVisible && w->hasVertices();
        std::shared_ptr<engine::Material> mat;
        std::shared_ptr<engine::Texture> tex;
        std::shared_ptr<engine::Shader> sh;
        if (draws) {
            mat = w->material();
            tex = w->mainTexture();
            sh = w->shader();
            // A widget without material, texture and shader counts as not drawn, as in
            // rebuildDrawCalls; the two tests must stay alike.
            draws = mat || tex || sh;
        }
        UIDrawCall* call = w->m_drawCall;
        // Still not drawn: nothing of the batches depends on it.
        if (!call && !draws) continue;
        // Drawn now and not before, or the other way round, or in another batch: the batches
        // change.
        if (!call || !draws || call->m_panel != this || call->m_baseMaterial != mat ||
            call->m_texture != tex || call->m_shader != sh || !call->canRedraw(*w)) {
            return false;
        }
    }
    for (UIWidget* w : m_redraw) {
        if (UIDrawCall* call = w->m_drawCall) call->redraw(*w, w->m_lastToPanel);
    }
    // Asks for the calls to be moved to the end of the active list: refresh does it for one panel,
    // layoutPass for its panels together.
    m_callsToBack = true;
    return true;
}

// Batches neighbours in depth order that share material, texture and shader. With textures A, A,
// B, A it makes three calls: the last A cannot join the first two without being drawn before B.
void UIPanel::rebuildDrawCalls() {
    releaseDrawCalls();
    m_callsToBack = false;
    // A widget that draws nothing this time would otherwise keep a pointer to a released call.
    for (UIWidget* w : m_widgets) w->m_drawCall = nullptr;
    UIDrawCall* current = nullptr;
    UIDrawCall::PoolTake take;
    for (UIWidget* w : m_widgets) {
        if (!w->m_lastVisible || !w->hasVertices()) continue;
        auto mat = w->material();
        auto tex = w->mainTexture();
        auto sh = w->shader();
        if (!mat && !tex && !sh) continue;
        if (!current || current->m_baseMaterial != mat || current->m_texture != tex ||
            current->m_shader != sh) {
            m_drawCalls.push_back(UIDrawCall::create(*this, mat, tex, sh, take));
            current = m_drawCalls.back().get();
        }
        current->append(*w, w->m_lastToPanel);
    }
    // The new calls need queues and clip vectors even if the inputs are unchanged; that works
    // because releaseDrawCalls cleared m_queuesKnown.
    assignRenderQueues(m_startingRenderQueue);
}

void UIPanel::releaseDrawCalls() {
    UIDrawCall::destroyAll(m_drawCalls);
    m_drawCalls.clear();
    m_queuesKnown = false;
}

void UIPanel::assignRenderQueues(int start) {
    // Stored even when nothing else is to do, as lastRenderQueue relies on it for a panel without
    // calls.
    m_startingRenderQueue = start;
    // The clip vectors are written for soft clipping only, so only then do they count.
    const bool soft = m_clipping == Clipping::SoftClip;
    const QueueInputs inputs{start, m_renderQueue, m_clipping, soft ? finalClipRegion() : Vec4{},
                             soft ? m_clipSoftness : Vec2{}};
    if (m_queuesKnown && inputs == m_queueInputs) return;
    m_queueInputs = inputs;
    m_queuesKnown = true;
    int q = start;
    for (auto& dc : m_drawCalls) {
        // An explicit panel gives its calls one shared number; otherwise they count up, so that
        // later batches come after earlier ones.
        dc->setRenderQueue(m_renderQueue == RenderQueue::Explicit ? start : q++);
        if (m_clipping == Clipping::SoftClip && dc->m_dynamicMaterial) {
            Vec4 r = finalClipRegion();
            Vec2 soft = m_clipSoftness;
            // Shift and scale that take the region to -1..1: for centre 10 and width 100 they are
            // -0.2 and 0.02, so x = 60 gives 1 and x = -40 gives -1.
            dc->m_dynamicMaterial->setVector("_ClipRange0",
                                             {-r.x / r.z * 2, -r.y / r.w * 2, 2 / r.z, 2 / r.w});
            // Ratio of size to softness: width 100 with softness 20 gives 5. A softness of zero
            // cannot be divided by, so 1000 takes its place.
            dc->m_dynamicMaterial->setVector(
                "_ClipArgs0",
                {soft.x > 0 ? r.z / soft.x : 1000, soft.y > 0 ? r.w / soft.y : 1000, 0, 1});
        }
    }
}

int UIPanel::lastRenderQueue() const {
    // One below the start, so the + 1 in layoutPass lands on the start again and a panel without
    // calls uses up no number.
    if (m_drawCalls.empty()) return m_startingRenderQueue - 1;
    return m_drawCalls.back()->renderQueue();
}

// Ids count up and are not reused, so an old id cannot remove a later listener.
int UIPanel::addOnChange(std::function<void()> callback) {
    int id = m_nextListenerId++;
    m_onChange.push_back({id, std::move(callback)});
    return id;
}

void UIPanel::removeOnChange(int id) {
    m_onChange.erase(std::remove_if(m_onChange.begin(), m_onChange.end(),
                                    [id](const auto& l) { return l.id == id; }),
                     m_onChange.end());
}

std::vector<UIPanel*> UIPanel::list() {
    std::vector<UIPanel*> out = allPanels();
    std::sort(out.begin(), out.end(), panelBefore);
    return out;
}

// Starts at the transform's own object. A destroyed object on the way up ends the search with
// null, even if a panel lies above it.
UIPanel* UIPanel::find(const engine::Transform& t) {
    for (const engine::GameObject* go = t.gameObject(); go; go = go->parent()) {
        if (go->isDestroyed()) return nullptr;
        if (UIPanel* p = detail::firstPanel(*go)) return p;
    }
    return nullptr;
}

void UIPanel::addWidget(UIWidget& widget) {
    if (std::find(m_widgets.begin(), m_widgets.end(), &widget) != m_widgets.end()) return;
    m_widgets.push_back(&widget);
    // The stored matrix may belong to another panel; forgetting it makes the next refresh compute
    // the one into this panel.
    widget.m_lastWorldKnown = false;
    m_sortWidgets = true;
    m_rebuild = true;
    m_widgetChanged = true;
}

void UIPanel::removeWidget(UIWidget& widget) {
    auto it = std::find(m_widgets.begin(), m_widgets.end(), &widget);
    if (it == m_widgets.end()) return;
    m_widgets.erase(it);
    // The draw calls drop their pointers at once, since the widget may be gone before the next
    // refresh rebuilds them.
    for (auto& dc : m_drawCalls) {
        auto& ws = dc->m_widgets;
        ws.erase(std::remove(ws.begin(), ws.end(), &widget), ws.end());
    }
    widget.m_drawCall = nullptr;
    m_rebuild = true;
    m_widgetChanged = true;
}

void UIPanel::onInit() {
    addTo(allPanels(), this);
    m_rebuild = true;
    // No widget matrix matches a zero matrix: every widget is taken as moved.
    m_lastWorldMatrix = engine::Mat4{};
    for (UIWidget* w : m_widgets) {
        // The corner of an affine matrix is 1, so a 0 here makes the comparison in refreshWidgets
        // fail and the widget counts as moved.
        w->m_lastToPanel.m[3][3] = 0;
        w->m_lastWorldKnown = false;
    }
}

void UIPanel::onDisable() {
    eraseFrom(allPanels(), this);
    releaseDrawCalls();
    for (UIWidget* w : m_widgets) w->m_drawCall = nullptr;
    UIRect::onDisable();
}

void UIPanel::onDestroy() {
    eraseFrom(allPanels(), this);
    releaseDrawCalls();
}

void UIPanel::onAnchor() {
    // A clipped panel's region follows its anchors; an unclipped one has no size of its own.
    if (m_clipping == Clipping::None) return;
    const engine::Transform* parent = transform().parent();
    Vec3 pos = transform().localPosition();
    Vec4 r = m_clipRegion;
    // Edges in the parent's space, without the clip offset. A side with no anchor keeps its place:
    // at position 0 with edges at -50 and 50, a right anchor at 80 makes the width 130 and the
    // centre 15.
    float lt = pos.x + r.x - r.z * 0.5f, rt = pos.x + r.x + r.z * 0.5f;
    float bt = pos.y + r.y - r.w * 0.5f, tt = pos.y + r.y + r.w * 0.5f;
    // Relative picks a point between the target's opposite sides, 0 being left or bottom and 1
    // right or top, and absolute shifts it: 1 with -10 lies ten units inside the right side.
    auto side = [&](const AnchorPoint& a, bool horizontal) {
        Corners s = a.getSides(parent);
        return horizontal ? engine::lerp(s[0].x, s[2].x, a.relative) + a.absolute
                          : engine::lerp(s[3].y, s[1].y, a.relative) + a.absolute;
    };
    if (m_leftAnchor.isSet()) lt = side(m_leftAnchor, true);
    if (m_rightAnchor.isSet()) rt = side(m_rightAnchor, true);
    if (m_bottomAnchor.isSet()) bt = side(m_bottomAnchor, false);
    if (m_topAnchor.isSet()) tt = side(m_topAnchor, false);
    setBaseClipRegion({(lt + rt) * 0.5f - pos.x, (bt + tt) * 0.5f - pos.y, rt - lt, tt - bt});
}

void UIPanel::describe(engine::Fields& f) {
    describeRect(f);
    f.property<UIPanel, int>(
        "depth", [](const UIPanel& p) { return p.m_depth; },
        [](UIPanel& p, int v) { p.setDepth(v); });
    f.property<UIPanel, float>(
        "alpha", [](const UIPanel& p) { return p.m_alpha; },
        [](UIPanel& p, float v) { p.setAlpha(v); });
    f.property<UIPanel, int>(
        "clipping", [](const UIPanel& p) { return static_cast<int>(p.m_clipping); },
        [](UIPanel& p, int v) {
            // Rejected before the cast, as a number outside 0 to 2 would be stored as a mode that
            // no branch expects.
            if (v < 0 || v > 2) {
                throw nlohmann::json::other_error::create(501, "clipping out of range",
                                                          static_cast<nlohmann::json*>(nullptr));
            }
            p.setClipping(static_cast<Clipping>(v));
        });
    f.property<UIPanel, Vec4>(
        "clipRegion", [](const UIPanel& p) { return p.m_clipRegion; },
        [](UIPanel& p, Vec4 v) { p.setBaseClipRegion(v); });
    f.value("clipOffset", &UIPanel::m_clipOffset);
    f.value("clipSoftness", &UIPanel::m_clipSoftness);
    f.property<UIPanel, int>(
        "renderQueue", [](const UIPanel& p) { return static_cast<int>(p.m_renderQueue); },
        [](UIPanel& p, int v) {
            if (v < 0 || v > 2) {
                throw nlohmann::json::other_error::create(501, "renderQueue out of range",
                                                          static_cast<nlohmann::json*>(nullptr));
            }
            p.m_renderQueue = static_cast<RenderQueue>(v);
        });
    f.value("startingRenderQueue", &UIPanel::m_startingRenderQueue);
    f.value("usedForUI", &UIPanel::m_usedForUI);
}

}  // namespace gui
