/*
 * Gathers the geometry of widgets that share material, texture and shader into draw calls, and
 * recycles those calls. A call is either in the active list or in the pool: create takes one from
 * the pool or makes it, append fills it, and destroy empties it and puts it back. When only a
 * widget's vertices changed, canRedraw and then redraw overwrite its range in place. Widgets and
 * calls point at each other, and reset() cuts both links. The m_leaving mark is scratch state of
 * destroyAll and keepLast and is false outside them.
 */
#include "gui/draw_call.h"

#include <algorithm>
#include <iterator>

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "gui/layer_services.h"
#include "gui/panel.h"
#include "gui/widget.h"

namespace gui {

namespace {

std::vector<std::shared_ptr<UIDrawCall>>& activeCalls() {
    static std::vector<std::shared_ptr<UIDrawCall>> calls;
    return calls;
}

std::vector<std::shared_ptr<UIDrawCall>>& inactiveCalls() {
    static std::vector<std::shared_ptr<UIDrawCall>> calls;
    return calls;
}

// Counts calls of releaseInactive, including those that find the pool empty.
int g_releaseInactiveCount = 0;

constexpr std::string_view kDefaultShader = "Unlit/Transparent Colored";

}  // namespace

UIDrawCall::UIDrawCall() = default;
UIDrawCall::~UIDrawCall() = default;

std::string UIDrawCall::textureName() const {
    // A texture can be destroyed while this call still holds its pointer, so both are checked.
    if (m_texture && !m_texture->isDestroyed()) return m_texture->name();
    return "no texture";
}

bool UIDrawCall::draws(const UIWidget& widget) const {
    return std::find(m_widgets.begin(), m_widgets.end(), &widget) != m_widgets.end();
}

const std::vector<std::shared_ptr<UIDrawCall>>& UIDrawCall::activeList() {
    return activeCalls();
}

const std::vector<std::shared_ptr<UIDrawCall>>& UIDrawCall::inactiveList() {
    return inactiveCalls();
}

// create leaves null slots in the pool instead of erasing each taken call; one pass here closes
// them all when the take ends.
UIDrawCall::PoolTake::~PoolTake() {
    if (!m_holes) return;
    auto& pool = inactiveCalls();
    pool.erase(std::remove(pool.begin(), pool.end(), nullptr), pool.end());
}

std::shared_ptr<UIDrawCall> UIDrawCall::create(UIPanel& panel,
                                               std::shared_ptr<engine::Material> material,
                                               std::shared_ptr<engine::Texture> texture,
                                               std::shared_ptr<engine::Shader> shader) {
    // This take lasts for one call, so the pool has no null slots again on return.
    PoolTake take;
    return create(panel, std::move(material), std::move(texture), std::move(shader), take);
}

std::shared_ptr<UIDrawCall> UIDrawCall::create(UIPanel& panel,
                                               std::shared_ptr<engine::Material> material,
                                               std::shared_ptr<engine::Texture> texture,
                                               std::shared_ptr<engine::Shader> shader,
                                               PoolTake& take) {
    // Everything before m_first is already null, so a series of creates with one take does not
    // walk the same holes again. This relies on the pool only growing at its end meanwhile.
    auto& pool = inactiveCalls();
    while (take.m_first < pool.size() && !pool[take.m_first]) ++take.m_first;
    // A pooled call that drew the same batch keeps its material copy; else the last one.
    auto it = std::find_if(pool.begin() + static_cast<std::ptrdiff_t>(take.m_first), pool.end(),
                           [&](const auto& c) {
                               return c && c->m_baseMaterial == material &&
                                      c->m_texture == texture && c->m_shader == shader;
                           });
    if (it == pool.end()) {
        // base() of a reverse iterator points one past its element, hence std::prev. In [A, B,
        // null] the search stops at B, base() is index 2, and index 1 is taken.
        auto last = std::find_if(pool.rbegin(), pool.rend(), [](const auto& c) { return c; });
        if (last != pool.rend()) it = std::prev(last.base());
    }
    std::shared_ptr<UIDrawCall> call;
    if (it != pool.end()) {
        // Moving out leaves a null slot, which m_holes tells the take to clean up.
        call = std::move(*it);
        take.m_holes = true;
    } else {
        call = std::make_shared<UIDrawCall>();
    }
    // Has to be worked out before the arguments are moved into the call. The m_dynamicMaterial
    // test matters for a new call: asked for with three nulls it would otherwise match its own
    // empty fields and get no material.
    bool sameBatch = call->m_dynamicMaterial && call->m_baseMaterial == material &&
                     call->m_texture == texture && call->m_shader == shader;
    call->m_panel = &panel;
    call->m_active = true;
    call->m_baseMaterial = std::move(material);
    call->m_texture = std::move(texture);
    call->m_shader = std::move(shader);
    if (!sameBatch) {
        if (call->m_baseMaterial) {
            // The call works on a copy, since the name, texture, shader and render queue set on it
            // must not reach the shared base material.
            call->m_dynamicMaterial = engine::Material::copy(*call->m_baseMaterial);
        } else {
            auto sh = call->m_shader ? call->m_shader : engine::Shader::find(kDefaultShader);
            call->m_dynamicMaterial = std::make_shared<engine::Material>(sh);
        }
        if (call->m_texture) call->m_dynamicMaterial->setMainTexture(call->m_texture);
        if (call->m_shader && call->m_dynamicMaterial->shader() != call->m_shader) {
            call->m_dynamicMaterial->setShader(call->m_shader);
        }
    }
    // The first non-empty name of material, texture and shader labels the call, after the panel's
    // name.
    std::string what;
    if (call->m_baseMaterial) what = call->m_baseMaterial->name();
    if (what.empty() && call->m_texture) what = call->m_texture->name();
    if (what.empty() && call->m_shader) what = call->m_shader->name();
    call->m_name = panel.gameObject()->name() + " " + what;
    call->m_dynamicMaterial->setName(call->m_name);
    activeCalls().push_back(call);
    return call;
}

void UIDrawCall::destroy(const std::shared_ptr<UIDrawCall>& call) {
    // An inactive call is ignored, so destroying one twice does not put it in the pool twice.
    if (!call || !call->m_active) return;
    auto& active = activeCalls();
    active.erase(std::remove(active.begin(), active.end(), call), active.end());
    call->reset();
    inactiveCalls().push_back(call);
}

void UIDrawCall::destroyAll(const std::vector<std::shared_ptr<UIDrawCall>>& calls) {
    // A rebuild lets go of every call of its panel; erasing them one by one from the active
    // list would cost a pass over it for each.
    bool any = false;
    for (const auto& call : calls) {
        if (call && call->m_active) any = call->m_leaving = true;
    }
    if (!any) return;
    auto& active = activeCalls();
    active.erase(std::remove_if(active.begin(), active.end(),
                                [](const auto& c) { return c->m_leaving; }),
                 active.end());
    for (const auto& call : calls) {
        // The mark is cleared at the first visit, so a call listed twice is reset and pooled once.
        if (!call || !call->m_leaving) continue;
        call->m_leaving = false;
        call->reset();
        inactiveCalls().push_back(call);
    }
}

void UIDrawCall::releaseInactive() {
    ++g_releaseInactiveCount;
    inactiveCalls().clear();
}

int UIDrawCall::releaseInactiveCount() {
    return g_releaseInactiveCount;
}

void UIDrawCall::releaseAll() {
    for (auto& c : activeCalls()) {
        // The panel is told first, because reset() clears m_panel. These calls are dropped, not
        // pooled.
        if (c->m_panel) c->m_panel->setDirty();
        c->reset();
    }
    activeCalls().clear();
    inactiveCalls().clear();
}

// Keeps the materials, texture and shader, which create compares to reuse the material copy. The
// widgets are plain pointers and must still be alive here.
void UIDrawCall::reset() {
    for (UIWidget* w : m_widgets) {
        // A widget appended to another call since then keeps its newer link.
        if (w->m_drawCall == this) w->m_drawCall = nullptr;
    }
    m_active = false;
    m_panel = nullptr;
    m_widgets.clear();
    m_verts.clear();
    m_uvs.clear();
    m_uv2.clear();
    m_cols.clear();
    m_indices.clear();
}

void UIDrawCall::setRenderQueue(int queue) {
    m_renderQueue = queue;
    if (m_dynamicMaterial) m_dynamicMaterial->setRenderQueue(queue);
}

// Widgets should come in depth order, since the first sets m_depthStart and the latest m_depthEnd.
// With 8 vertices already held, a widget of 4 gets m_drawFirst 8 and m_drawCount 4, and its
// indices start at 8.
void UIDrawCall::append(UIWidget& widget, const engine::Mat4& widgetToPanel) {
    const UIGeometry& g = widget.geometry();
    if (m_widgets.empty()) m_depthStart = widget.depth();
    m_depthEnd = widget.depth();
    m_widgets.push_back(&widget);
    widget.m_drawCall = this;
    widget.m_drawFirst = m_verts.size();
    widget.m_drawCount = g.verts.size();
    int first = static_cast<int>(m_verts.size());
    m_verts.resize(m_verts.size() + g.verts.size());
    // Taken after the resize, which may move the vertices.
    engine::Vec3* out = m_verts.data() + first;
    for (const engine::Vec3& v : g.verts) *out++ = widgetToPanel.multiplyPoint3x4(v);
    m_uvs.insert(m_uvs.end(), g.uvs.begin(), g.uvs.end());
    m_uv2.insert(m_uv2.end(), g.uv2.begin(), g.uv2.end());
    m_cols.insert(m_cols.end(), g.cols.begin(), g.cols.end());
    UIGeometry::appendQuadIndices(m_indices, first, g.quadCount());
}

bool UIDrawCall::canRedraw(const UIWidget& widget) const {
    const UIGeometry& g = widget.geometry();
    const size_t n = g.verts.size();
    // A different vertex count would shift the ranges of all later widgets, so it needs a rebuild.
    if (widget.m_drawCall != this || n != widget.m_drawCount) return false;
    if (g.uvs.size() != n || g.uv2.size() != n || g.cols.size() != n) return false;
    // Every list of the call holds the same vertices, so one offset serves them all.
    const size_t total = m_verts.size();
    return m_uvs.size() == total && m_uv2.size() == total && m_cols.size() == total &&
           widget.m_drawFirst + n <= total;
}

// Call only after canRedraw returned true: nothing is checked here. The indices stay valid because
// the vertex count is the same.
void UIDrawCall::redraw(const UIWidget& widget, const engine::Mat4& widgetToPanel) {
    const UIGeometry& g = widget.geometry();
    const auto first = static_cast<std::ptrdiff_t>(widget.m_drawFirst);
    engine::Vec3* out = m_verts.data() + first;
    for (const engine::Vec3& v : g.verts) *out++ = widgetToPanel.multiplyPoint3x4(v);
    std::copy(g.uvs.begin(), g.uvs.end(), m_uvs.begin() + first);
    std::copy(g.uv2.begin(), g.uv2.end(), m_uv2.begin() + first);
    std::copy(g.cols.begin(), g.cols.end(), m_cols.begin() + first);
}

// Moves the given active calls to the end in the given order; the others keep theirs. With [A, B,
// C, D] active, keeping B, A last gives [C, D, B, A].
void UIDrawCall::keepLast(const std::vector<std::shared_ptr<UIDrawCall>>& calls) {
    auto& active = activeCalls();
    std::vector<std::shared_ptr<UIDrawCall>> moving;
    moving.reserve(calls.size());
    for (const auto& call : calls) {
        // The mark doubles as a filter for repeated entries.
        if (call && call->m_active && !call->m_leaving) {
            call->m_leaving = true;
            moving.push_back(call);
        }
    }
    // Cleared before the early returns, so that none of them leaves a call marked.
    for (const auto& call : moving) call->m_leaving = false;
    // More calls than the active list holds would put the iterator below before its beginning.
    if (moving.empty() || moving.size() > active.size()) return;
    // Mostly the calls that moved last are there already.
    if (std::equal(moving.begin(), moving.end(),
                   active.end() - static_cast<std::ptrdiff_t>(moving.size()))) {
        return;
    }
    for (const auto& call : moving) call->m_leaving = true;
    std::erase_if(active, [](const auto& c) { return c->m_leaving; });
    for (const auto& call : moving) {
        call->m_leaving = false;
        active.push_back(call);
    }
}

void UIDrawCall::finish() {}

}  // namespace gui

// The pool of calls is process-wide: it goes back to empty with the rest of the layer.
namespace {
// Registered during static initialisation, through the constant's initialiser.
[[maybe_unused]] const bool kFiledDrawCalls =
    gui::services().onReset("gui::UIDrawCall pool", [] { gui::UIDrawCall::releaseAll(); });
}  // namespace
