// The card draw's stage in the 3D scene "main": the object the draw animations are placed
// under, the scene camera they move (put back where it was after every animation) and the
// light on the ground under the drawn card. At most one is live; the newest wins.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class GameObject;
}

namespace features::shop {

class DrawCardScene : public engine::Behaviour {
public:
    static constexpr const char* kGroundEffectPath = "effects/UI/UI_chouka/LightOnTheGround";

    engine::Ref<engine::GameObject> _cameraParent;
    engine::Ref<engine::GameObject> _sceneCamera;
    engine::Ref<engine::GameObject> _bulidingObj;

    // The live stage, or none (no "main" scene loaded).
    static DrawCardScene* Instance();

    // Stops and removes an animation left on the camera and puts the camera back to the pose
    // it had when the stage was made.
    void ResetCamera();
    // The ground light: made from its template on first use, shown again later.
    void PlayGroundEffect();
    void StopGroundEffect();
    engine::GameObject* groundEffect() const { return _groundEffect.get(); }

    void awake() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    engine::Ref<engine::GameObject> _groundEffect;
    engine::Vec3 m_cameraPosition{0, 0, 0};
    engine::Vec3 m_cameraEuler{0, 0, 0};
    engine::Vec3 m_cameraScale{1, 1, 1};
    bool m_groundMissing = false;
};

// The draw stage and the animation components its templates (card/DrawCard*) carry.
void registerDrawCardScene();

}  // namespace features::shop
