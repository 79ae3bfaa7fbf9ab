/*
 * Converts points between world, viewport and screen pixels, and renders a camera through a clear,
 * a draw hook and a chain of image effects. Screen conversions pass through viewport coordinates
 * and pixelRect(), which takes its size from the target texture or else from the world's screen.
 * render() paints straight into the target when no effect is active, and otherwise into temporary
 * textures handed from effect to effect. The draw hook and the pointer to the camera now rendering
 * are shared by all cameras.
 */
#include "engine/render/camera.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/render_texture.h"
#include "engine/safe_call.h"
#include "engine/services.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// A function-local static, so it exists by the time a static initialiser elsewhere first sets or
// clears the hook.
Camera::DrawHook& drawHook() {
    static Camera::DrawHook hook;
    return hook;
}

Camera*& currentCamera() {
    static Camera* current = nullptr;
    return current;
}

// Keeps a projected depth away from zero so that points on the camera plane stay finite.
float safeDepth(float z) {
    // The sign is kept so that a point just behind the camera stays on the mirrored side; exactly
    // 0 counts as in front.
    constexpr float kMin = 1e-6f;
    if (std::fabs(z) >= kMin) return z;
    return z < 0 ? -kMin : kMin;
}

// One table serves both directions, so a name written by clearFlagsName() reads back to the same
// flag.
constexpr struct {
    CameraClearFlags flags;
    const char* name;
} kClearFlagNames[] = {{CameraClearFlags::Skybox, "Skybox"},
                       {CameraClearFlags::SolidColor, "SolidColor"},
                       {CameraClearFlags::Depth, "Depth"},
                       {CameraClearFlags::Nothing, "Nothing"}};

std::string clearFlagsName(CameraClearFlags flags) {
    for (const auto& e : kClearFlagNames)
        if (e.flags == flags) return e.name;
    // A value outside the table is written as the default flag.
    return "Skybox";
}

CameraClearFlags clearFlagsFromName(const std::string& name) {
    for (const auto& e : kClearFlagNames)
        if (name == e.name) return e.flags;
    // The match is exact, case included; the exception passes through the "clearFlags" setter in
    // describe() to whoever applies the field.
    throw std::invalid_argument("unknown clear flags '" + name + "'");
}

// Fills the pixels from the rounded low edges up to, not including, the rounded high edges,
// clipped to the target. Regions that share an edge neither overlap nor leave a gap: split at
// 50.5, one ends with column 50 and the next starts at 51. A region wholly outside leaves the
// loops with nothing to do.
void fillRect(RenderTexture& target, Rect pixels, Color c) {
    const int x0 = std::max(0, static_cast<int>(std::lround(pixels.x)));
    const int y0 = std::max(0, static_cast<int>(std::lround(pixels.y)));
    const int x1 = std::min(target.width(), static_cast<int>(std::lround(pixels.xMax())));
    const int y1 = std::min(target.height(), static_cast<int>(std::lround(pixels.yMax())));
    if (x0 == 0 && y0 == 0 && x1 == target.width() && y1 == target.height()) {
        target.store().fill(c);
        return;
    }
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) target.store().set(x, y, c);
}

}  // namespace

Rect Camera::pixelRect() const {
    float w, h;
    if (m_target) {
        w = static_cast<float>(m_target->width());
        h = static_cast<float>(m_target->height());
    } else {
        // A camera without an object has no world of its own, so it measures against the current
        // one.
        const World& world = gameObject() ? gameObject()->world() : World::current();
        w = static_cast<float>(world.screenWidth());
        h = static_cast<float>(world.screenHeight());
    }
    return {m_rect.x * w, m_rect.y * h, m_rect.width * w, m_rect.height * h};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    // 0 means not set, so the ratio follows the pixel rectangle; a rectangle of 200 by 100 gives
    // 2, and one without height gives 1.
    if (m_aspect > 0) return m_aspect;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// The result is a snapshot: moving the camera or changing its lens or target afterwards does not
// reach it, so take a new one after such a change.
Camera::ViewportProjection Camera::viewportProjection() const {
    const Transform& t = transform();
    ViewportProjection view;
    view.m_inverse = t.rotation().inverse();
    view.m_position = t.position();
    view.m_orthographic = m_orthographic;
    view.m_orthographicSize = m_orthographicSize;
    view.m_tanHalfView = std::tan(m_fieldOfView * kDeg2Rad * 0.5f);
    view.m_aspect = aspect();
    return view;
}

// Divides the camera-space offset by the view's extent at the point's depth. With a 90 degree view
// and aspect 1, a point 10 ahead and 5 to the right has a half width of 10 and lands at x = 0.5 +
// 5 / 20 = 0.75.
Vec3 Camera::ViewportProjection::operator()(Vec3 world) const {
    const Vec3 p = m_inverse * (world - m_position);
    const float halfHeight = m_orthographic ? m_orthographicSize : safeDepth(p.z) * m_tanHalfView;
    const float halfWidth = halfHeight * m_aspect;
    // z is the true depth, not the guarded one. Behind a perspective camera the extent turns
    // negative and mirrors x and y, so callers must check z before using them.
    return {0.5f + p.x / (2 * halfWidth), 0.5f + p.y / (2 * halfHeight), p.z};
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    return viewportProjection()(world);
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
    const Transform& t = transform();
    const float z = viewport.z;
    const float halfHeight =
        m_orthographic ? m_orthographicSize : z * std::tan(m_fieldOfView * kDeg2Rad * 0.5f);
    const float halfWidth = halfHeight * aspect();
    const Vec3 local{(viewport.x - 0.5f) * 2 * halfWidth, (viewport.y - 0.5f) * 2 * halfHeight, z};
    return t.position() + t.rotation() * local;
}

Vec3 Camera::viewportToScreenPoint(Vec3 viewport) const {
    Rect r = pixelRect();
    // In a pixel rectangle at (50, 0) sized 50 by 100, the viewport centre (0.5, 0.5) becomes (75,
    // 50).
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vec3 Camera::screenToViewportPoint(Vec3 screen) const {
    Rect r = pixelRect();
    // A rectangle without width or height gives 0 on that axis instead of dividing by zero.
    return {r.width != 0 ? (screen.x - r.x) / r.width : 0,
            r.height != 0 ? (screen.y - r.y) / r.height : 0, screen.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    return viewportToWorldPoint(screenToViewportPoint(screen));
}

Ray Camera::viewportPointToRay(Vec2 viewport) const {
    // The ray starts on the near plane, so distances along it count from there and not from the
    // camera.
    const Vec3 origin = viewportToWorldPoint({viewport.x, viewport.y, m_near});
    if (m_orthographic) return {origin, transform().forward()};
    // The direction runs from the camera to that origin, so a perspective camera needs a near
    // distance other than 0.
    return {origin, (origin - transform().position()).normalized()};
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    // The depth of 0 is a filler: viewportPointToRay() puts in the near distance itself.
    Vec3 v = screenToViewportPoint({screen.x, screen.y, 0});
    return viewportPointToRay({v.x, v.y});
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The camera's forward axis is +z while the view space looks down -z, so z is negated last: a
    // point 5 ahead ends at z = -5. The transform's scale is left out, as in the point
    // conversions.
    Mat4 flip = Mat4::trs(Vec3::zero(), Quat::identity(), {1, 1, -1});
    return flip * Mat4::trs(t.position(), t.rotation(), Vec3::one()).inverse();
}

Mat4 Camera::projectionMatrix() const {
    if (!m_orthographic) return Mat4::perspective(m_fieldOfView, aspect(), m_near, m_far);
    // A size of 5 with aspect 2 spans -10 to 10 across and -5 to 5 up.
    const float h = m_orthographicSize, w = h * aspect();
    return Mat4::orthographic(-w, w, -h, h, m_near, m_far);
}

void Camera::render() {
    ++m_renderCount;
    // Kept and put back at the end, so that a render started from within the hook or an effect
    // leaves current() right for the outer one.
    Camera* previous = currentCamera();
    currentCamera() = this;
    RenderTexture* target = m_target.get();
    if (target) target->ensureCreated();

    // The chain is settled before anything is painted; an effect switched on or off by the draw
    // hook counts from the next render. An effect that is not a Behaviour has no enabled state and
    // takes part in every render.
    std::vector<ImageEffect*> effects;
    for (ImageEffect* e : gameObject()->getComponents<ImageEffect>()) {
        auto* b = dynamic_cast<Behaviour*>(e);
        if (!b || b->isActiveAndEnabled()) effects.push_back(e);
    }

    // The skybox of the stand-in is the background colour.
    const bool clears =
        m_clearFlags == CameraClearFlags::SolidColor || m_clearFlags == CameraClearFlags::Skybox;
    // With the screen as target `into` is null: the clear is skipped but the hook still runs.
    auto paint = [&](RenderTexture* into, Rect region) {
        if (into && clears) fillRect(*into, region, m_backgroundColor);
        if (drawHook()) safeCall(this, "camera draw hook", [&] { drawHook()(*this, into); });
    };

    if (effects.empty()) {
        paint(target, pixelRect());
    } else {
        // Rounding can give 0 for a very small rectangle; the temporary textures get at least one
        // pixel each way.
        const int w = std::max(1, pixelWidth()), h = std::max(1, pixelHeight());
        std::shared_ptr<RenderTexture> source = RenderTexture::getTemporary(w, h, 24);
        // A camera that keeps what its target holds hands that picture to the effects.
        if (target &&
            (m_clearFlags == CameraClearFlags::Depth || m_clearFlags == CameraClearFlags::Nothing))
            Graphics::copyScaled(*target, *source);
        else
            source->store().fill(Color::clear());
        paint(source.get(), {0, 0, static_cast<float>(w), static_cast<float>(h)});
        // Each effect reads `source` and writes `destination`, which becomes the next source. With
        // three effects the pictures go from the first temporary to a second, to a third, then to
        // the target.
        for (size_t i = 0; i < effects.size(); ++i) {
            const bool last = i + 1 == effects.size();
            std::shared_ptr<RenderTexture> next =
                last ? nullptr : RenderTexture::getTemporary(w, h, 0);
            RenderTexture* destination = last ? target : next.get();
            ImageEffect* effect = effects[i];
            safeCall(dynamic_cast<Object*>(effect), "onRenderImage",
                     [&] { effect->onRenderImage(source, destination); });
            // Released as soon as its reader is done. After the last effect `next` is null, so no
            // temporary is left to release behind the loop.
            RenderTexture::releaseTemporary(source);
            source = next;
        }
    }
    currentCamera() = previous;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    World* world = World::currentOrNull();
    if (!world) return out;
    for (Camera* c : world->findObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // Stable, so that cameras of equal depth keep the order in which the world listed them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return out;
}

Camera* Camera::main() {
    // Among several cameras with the tag, the one of lowest depth wins; a disabled one is not
    // considered.
    for (Camera* c : allCameras())
        if (c->gameObject()->compareTag("MainCamera")) return c;
    return nullptr;
}

Camera* Camera::current() {
    return currentCamera();
}

void Camera::setDrawHook(DrawHook hook) {
    // An empty function removes the hook; render() tests for that before calling.
    drawHook() = std::move(hook);
}

// "enabled" goes through its setter instead of writing a member, and the clear flags are stored by
// name. The target texture and a set aspect are not among the fields.
void Camera::describe(Fields& f) {
    f.property<Camera, bool>(
         "enabled", [](const Camera& c) { return c.enabled(); },
         [](Camera& c, bool v) { c.setEnabled(v); })
        .value("depth", &Camera::m_depth)
        .value("fieldOfView", &Camera::m_fieldOfView)
        .value("orthographic", &Camera::m_orthographic)
        .value("orthographicSize", &Camera::m_orthographicSize)
        .value("nearClipPlane", &Camera::m_near)
        .value("farClipPlane", &Camera::m_far)
        .property<Camera, std::string>(
            "clearFlags", [](const Camera& c) { return clearFlagsName(c.m_clearFlags); },
            [](Camera& c, std::string v) { c.m_clearFlags = clearFlagsFromName(v); })
        .value("backgroundColor", &Camera::m_backgroundColor)
        .value("cullingMask", &Camera::m_cullingMask)
        .value("depthTextureMode", &Camera::m_depthTextureMode)
        .value("rect", &Camera::m_rect);
}

}  // namespace engine

// Back to its defaults with the rest of the layer (engine::services().reset()).
namespace {
// nullptr becomes an empty function, so after a reset rendering only clears and runs the effects.
[[maybe_unused]] const bool kFiledCamera0 = engine::services().onReset(
    "engine::Camera draw hook", [] { engine::Camera::setDrawHook(nullptr); });
}  // namespace
