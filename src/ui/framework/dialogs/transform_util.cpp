/*
 * Finds descendants by exact name and converts points between world space, the design canvas and a
 * plane in a 3D scene. The GameObject lookup goes through the Transform lookup, and the transform
 * form of the coordinate conversion finds a UIConfig and hands over to the point form. The
 * functions keep no state.
 */
#include "ui/framework/dialogs/transform_util.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "ui/framework/ui_config.h"

#include <cmath>

namespace ui {

engine::Transform* TransformUtil::GetTransformByNameInChildren(engine::Transform* root,
                                                               std::string_view name,
                                                               bool includeInactive) {
    if (!root || root->gameObject()->isDestroyed()) return nullptr;
    // Checked at each step of the recursion, so an inactive object hides its whole subtree from
    // the search.
    if (!includeInactive && !root->gameObject()->activeInHierarchy()) return nullptr;
    if (root->gameObject()->name() == name) return root;
    for (int i = 0; i < root->childCount(); ++i) {
        if (auto* found = GetTransformByNameInChildren(root->child(i), name, includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

engine::GameObject* TransformUtil::GetGameObjectByNameInChildren(engine::GameObject* root,
                                                                 std::string_view name,
                                                                 bool includeInactive) {
    if (!root) return nullptr;
    engine::Transform* t = GetTransformByNameInChildren(&root->transform(), name, includeInactive);
    return t ? t->gameObject() : nullptr;
}

engine::Vec3 TransformUtil::GetPositionInStandardCoordinate(engine::Vec3 worldPos,
                                                            const UIConfig& config) {
    const float scale = config.Scale();
    // Written as a negated comparison so that NaN is caught along with zero and negative scales
    // before the division.
    if (!(scale > 0)) {
        engine::Log::warning("GetPositionInStandardCoordinate: the screen has no fit scale yet");
        return worldPos;
    }
    const engine::Vec3 local = config.transform().inverseTransformPoint(worldPos);
    // With a scale of 0.5 and a 640 x 960 canvas, the local point (100, -50) becomes (200 + 320,
    // -100 + 480) = (520, 380).
    return {local.x / scale + static_cast<float>(config.CanvasWidth) / 2,
            local.y / scale + static_cast<float>(config.CanvasHeight) / 2, local.z / scale};
}

engine::Vec3 TransformUtil::GetPositionInStandardCoordinate(const engine::Transform& transform) {
    const auto* config = transform.gameObject()->getComponentInParent<UIConfig>();
    if (config == nullptr) {
        engine::Log::warningf("GetPositionInStandardCoordinate: no UIConfig above '{}'",
                              transform.gameObject()->path());
        return transform.position();
    }
    return GetPositionInStandardCoordinate(transform.position(), *config);
}

engine::Vec3 TransformUtil::getPositionIn3DScene(float fixedScreenHeight, float fieldOfView,
                                                 engine::Vec3 pos, float z) {
    // Dividing by 360 gives half the view angle in radians, so k is the visible height at distance
    // z per unit of screen height. With 90 degrees, z = 10 and a height of 960, k is 20 / 960, and
    // the design point (320, 960) lands at (0, 10, 10).
    const double k = 2.0 * z * std::tan(fieldOfView * 3.14159265358979323846 / 360.0) /
                     static_cast<double>(fixedScreenHeight);
    return {static_cast<float>((pos.x - 320) * k), static_cast<float>((pos.y - 480) * k), z};
}

}  // namespace ui
