// The camera component of the rendering stand-in: projection (perspective or orthographic)
// between world, viewport and screen, its target texture, its render counter, and the
// image-effect chain that reworks each rendered picture. Rendering clears the target by the
// clear flags and lets an installed drawing hook paint; nothing else is drawn.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// Bit flags of the textures a camera renders besides its picture.
enum class DepthTextureMode : int { None = 0, Depth = 1, DepthNormals = 2 };
constexpr DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool hasFlag(DepthTextureMode set, DepthTextureMode flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Implemented by components that rework the picture of the camera on their object:
// `class Blur : public engine::Behaviour, public engine::ImageEffect`. While enabled they are
// called in component order; each writes `destination` (null: the screen) from `source`.
class ImageEffect {
public:
    virtual ~ImageEffect() = default;
    virtual void onRenderImage(const std::shared_ptr<RenderTexture>& source,
                               RenderTexture* destination) = 0;
};

class Camera : public Behaviour {
public:
    // Paints what a camera sees into its target (null: the screen) after the clear.
    using DrawHook = std::function<void(Camera& camera, RenderTexture* target)>;

    float depth() const { return m_depth; }
    void setDepth(float depth) { m_depth = depth; }
    // Vertical, in degrees.
    float fieldOfView() const { return m_fieldOfView; }
    void setFieldOfView(float degrees) { m_fieldOfView = degrees; }
    bool orthographic() const { return m_orthographic; }
    void setOrthographic(bool orthographic) { m_orthographic = orthographic; }
    // Half the view height in world units.
    float orthographicSize() const { return m_orthographicSize; }
    void setOrthographicSize(float size) { m_orthographicSize = size; }
    float nearClipPlane() const { return m_near; }
    void setNearClipPlane(float distance) { m_near = distance; }
    float farClipPlane() const { return m_far; }
    void setFarClipPlane(float distance) { m_far = distance; }

    CameraClearFlags clearFlags() const { return m_clearFlags; }
    void setClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
    Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(Color c) { m_backgroundColor = c; }
    // Bit n set: objects on layer n are seen.
    int cullingMask() const { return m_cullingMask; }
    void setCullingMask(int mask) { m_cullingMask = mask; }
    DepthTextureMode depthTextureMode() const { return m_depthTextureMode; }
    void setDepthTextureMode(DepthTextureMode mode) { m_depthTextureMode = mode; }

    // Null: the screen.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return m_target; }
    void setTargetTexture(std::shared_ptr<RenderTexture> target) { m_target = std::move(target); }

    // The part of the target drawn into, in normalised coordinates (0, 0, 1, 1 by default).
    Rect rect() const { return m_rect; }
    void setRect(Rect r) { m_rect = r; }
    // rect() in pixels of the target texture, or of the current screen.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the pixel rectangle, unless set.
    float aspect() const;
    void setAspect(float aspect) { m_aspect = aspect; }
    void resetAspect() { m_aspect = 0; }

    // Screen points are in pixels from the lower-left corner with z the distance in front of the
    // camera along its forward axis; viewport points are the same in 0..1 of the pixel rect.
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    // worldToViewportPoint for many points: the camera's place, turn and extent read once (each
    // point otherwise walked the camera's parents for its turn), the same result to the bit.
    class ViewportProjection {
    public:
        Vec3 operator()(Vec3 world) const;

    private:
        friend class Camera;
        Quat m_inverse;
        Vec3 m_position;
        bool m_orthographic = false;
        float m_orthographicSize = 0, m_tanHalfView = 0, m_aspect = 1;
    };
    ViewportProjection viewportProjection() const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 screenToViewportPoint(Vec3 screen) const;
    Vec3 viewportToScreenPoint(Vec3 viewport) const;
    // From the near plane through the point: perspective rays spread from the camera,
    // orthographic ones run along its forward axis.
    Ray screenPointToRay(Vec2 screen) const;
    Ray viewportPointToRay(Vec2 viewport) const;

    // The camera's view of the world (right-handed, looking down -z) and its projection.
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;

    // Renders once, enabled or not: the target (its storage made when missing) is cleared by
    // the clear flags, the draw hook paints, then the enabled image effects on the object run
    // in order, each from the previous picture into the next, the last into the target.
    void render();
    int renderCount() const { return m_renderCount; }

    // Active and enabled cameras of the current world, by depth (equal depths: creation order).
    static std::vector<Camera*> allCameras();
    // The first of allCameras() tagged "MainCamera", or null.
    static Camera* main();
    // The camera rendering at present, or null.
    static Camera* current();

    static void setDrawHook(DrawHook hook);

    static void describe(Fields& f);

private:
    float m_depth = 0;
    float m_fieldOfView = 60;
    bool m_orthographic = false;
    float m_orthographicSize = 5;
    float m_near = 0.3f;
    float m_far = 1000;
    CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;
    Color m_backgroundColor{0.19f, 0.30f, 0.47f, 0};
    int m_cullingMask = -1;
    DepthTextureMode m_depthTextureMode = DepthTextureMode::None;
    std::shared_ptr<RenderTexture> m_target;
    Rect m_rect{0, 0, 1, 1};
    float m_aspect = 0;
    int m_renderCount = 0;
};

}  // namespace engine
