// The root of a battle scene: the geometry that maps the flat 640 x 960 design canvas into the
// battle camera's perspective space (and back), the card canvas, the battle mask the action
// scripts fade, the quit flag that stops the battle flow, and the background picture.
#pragma once

#include <cmath>
#include <limits>
#include <string>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace features::battle {

// The maths of the mapping, apart from the scene objects.
struct BattleGeometry {
    float canvasWidth = 640;
    float canvasHeight = 960;
    float baseCanvas1Z = 10;
    float currentZ = std::numeric_limits<float>::quiet_NaN();
    float standardZ = std::numeric_limits<float>::quiet_NaN();
    // The camera's viewport (x, width; full height).
    float viewportX = 0;
    float viewportWidth = 1;
    float visibleHeight = 960;

    void init(int screenWidth, int screenHeight, float fieldOfView);
    bool ready() const { return !std::isnan(currentZ) && !std::isnan(standardZ); }

    // Design coordinates to the card canvas, seen from `camera` (the origin with forceZero).
    engine::Vec3 toCanvas(engine::Vec3 p, engine::Vec3 camera) const;
    engine::Vec3 toStandard(engine::Vec3 p, engine::Vec3 camera) const;
    // The same without the perspective correction.
    engine::Vec3 toCameraCanvas(engine::Vec3 p) const;
    engine::Vec3 toCameraStandard(engine::Vec3 p) const;
};

class Battle3DRoot final : public engine::Behaviour {
public:
    // The root of the loaded battle scene, or null.
    static Battle3DRoot* Instance();
    // No battle scene, or the battle there is quitting: the battle flow does no more work.
    static bool IsFightEnd();

    engine::Ref<engine::Camera> battleCamera;
    engine::Ref<engine::GameObject> canvas1;
    engine::Ref<engine::GameObject> cardRoot;
    engine::Ref<engine::GameObject> battleMask;
    bool IsQuitFight = false;
    // Its parts by reference, for scenes that carry a root of their own (the exam's march).
    static void describe(engine::Fields& f);

    const BattleGeometry& geometry();
    engine::Vec3 getPositionInCanvas1(engine::Vec3 p, bool forceZero = false);
    engine::Vec3 getStandardPositionInCanvas1(engine::Vec3 p, bool forceZero = false);
    engine::Vec3 getCameraPositionInCanvas1(engine::Vec3 p);
    engine::Vec3 getCameraStandardPositionInCanvas1(engine::Vec3 p);

    // The mask the action scripts fade (the script player's mask hooks).
    void showMask(float duration, float z, float alpha);
    void closeMask(float duration);
    bool maskShown() const;
    float maskAlpha() const { return m_maskAlpha; }

    // The background's download name; its picture is drawn behind the fight by the child
    // "Background", made on the first name.
    void setBackground(const std::string& name);
    const std::string& background() const { return m_background; }
    // Hides the cards at the end of a battle.
    void StartBlur();
    void DisableCamera();
    void EnableCamera();
    engine::GameObject& dropRoot();

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void init();
    engine::Vec3 cameraPosition(bool forceZero) const;

    BattleGeometry m_geometry;
    float mLastCameraField = -1;
    float m_maskAlpha = 0;
    float m_maskTarget = 0;
    float m_maskSpeed = 0;
    bool m_maskHideAtEnd = false;
    std::string m_background;
    engine::Ref<engine::GameObject> m_backgroundObject;
    engine::Ref<engine::GameObject> m_dropRoot;
};

// Fits the camera of its object to the 640 x 960 design size: a centred viewport on screens wider
// than the design, the full screen otherwise.
class Camera3DConfig final : public engine::Behaviour {
public:
    float CanvasWidth = 640;
    float CanvasHeight = 960;
    engine::Ref<engine::Camera> mCamera;

    void awake() override;
    void start() override;
};

// Builds a battle scene root: "Battle3DRoot" with the root and the battle component, a camera,
// the card canvas and the mask.
engine::GameObject& createBattleScene();

}  // namespace features::battle
