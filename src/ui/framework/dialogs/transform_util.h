// Descendant lookup by name (the first object, in the engine's depth-first order with the root
// first, whose name matches exactly; inactive objects only when asked) and conversions between
// world space, the 640 x 960 design screen and a 3D scene.
#pragma once

#include "engine/math.h"

#include <string_view>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ui {

class UIConfig;

class TransformUtil {
public:
    static engine::Transform* GetTransformByNameInChildren(engine::Transform* root,
                                                           std::string_view name,
                                                           bool includeInactive = false);
    static engine::GameObject* GetGameObjectByNameInChildren(engine::GameObject* root,
                                                             std::string_view name,
                                                             bool includeInactive = false);
    // A world point in design units from the canvas's lower-left corner: the point in the UI
    // root's space over the fit scale, moved by half the canvas. The transform form finds the
    // configuration among the transform's parents; without one (or with no fit yet) the point
    // comes back as it is, with a log line.
    static engine::Vec3 GetPositionInStandardCoordinate(engine::Vec3 worldPos, const UIConfig& config);
    static engine::Vec3 GetPositionInStandardCoordinate(const engine::Transform& transform);
    // A point of the 640 x 960 design screen on the plane at distance z in front of a
    // perspective camera with the vertical field of view (degrees), for a fixed screen height.
    static engine::Vec3 getPositionIn3DScene(float fixedScreenHeight, float fieldOfView,
                                             engine::Vec3 pos, float z);
};

}  // namespace ui
