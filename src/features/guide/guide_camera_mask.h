// Four invisible blockers in front of a 3D camera that swallow the touches outside a focus
// rectangle, so a guide step in the battle scene lets only its own target be touched. The
// rectangle is given in the 640 x 960 design space with its origin at the bottom left; the
// blockers tile the rest of that space at a fixed distance in front of the camera.
#pragma once

#include <array>

#include "core/mono_base.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class BoxCollider;
class Camera;
}  // namespace engine

namespace features::guide {

class GuideCamera3DMask : public core::MonoBase {
public:
    static constexpr float kDesignWidth = 640;
    static constexpr float kDesignHeight = 960;

    // One blocker's rectangle in the centre-origin design space.
    struct Rect {
        float left, right, bottom, top;
    };

    // The camera's blocker component, added when missing; null (logged) for a null camera.
    static GuideCamera3DMask* GetCamera3DMask(engine::Camera* camera);
    // World units per design unit at distance z: the frustum's height over 960 on a screen at
    // least as wide as 640:960, else its width over 640.
    static float scaleFor(float fieldOfViewDegrees, float z, float screenWidth, float screenHeight);
    // The four rectangles around the focus (centre c, size s, bottom-left origin): top-left,
    // top-right, bottom-right, bottom-left.
    static std::array<Rect, 4> tiles(engine::Vec2 centre, engine::Vec2 size);

    // Blocks everything but the rectangle (the kind is not used); a size of zero blocks all.
    void setRect(int kind, engine::Vec2 centre, engine::Vec2 size);
    void clear();

    float z = 10;
    float scale() const { return mScale; }
    // The blocker i (top-left, top-right, bottom-right, bottom-left), null before first use.
    engine::BoxCollider* blocker(int i) const;

private:
    void init();

    engine::Ref<engine::Camera> mCam;
    float mScale = 0;
    std::array<engine::Ref<engine::GameObject>, 4> mBlockers;
};

}  // namespace features::guide
