/*
 * Maps points between the 640 x 960 design canvas and the camera's space, and runs the scene
 * object that owns this mapping. The first root to awake registers itself in BattleView, where
 * Instance() finds it; start() then hooks the mask functions into the script player and fits the
 * camera. Position queries go through geometry(), which does the fit itself if it has not happened
 * yet. Mask calls only set a target and a speed, and update() moves the alpha frame by frame.
 */
#include "features/battle/battle_root.h"

#include "features/battle/battle_view.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/flat_stand_in.h"
#include "features/battle/battle_flat_picture.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "script/action_player.h"

namespace features::battle {

using engine::Vec3;

// Fits the design canvas to the screen. A screen wider than the design gets a centred viewport:
// 1920 x 1080 gives wide = 1706.67, viewportWidth 0.375 and viewportX 0.3125, with currentZ
// staying 10. A narrower one keeps the full width and moves the plane back: 500 x 1000 gives b =
// 1280 and currentZ 13.33.
void BattleGeometry::init(int sw, int sh, float fieldOfView) {
    // A screen is never 0 pixels; guard the divisions anyway.
    sw = std::max(sw, 1);
    sh = std::max(sh, 1);
    const float W = canvasWidth;
    const float H = canvasHeight;
    const float t = std::tan(fieldOfView * static_cast<float>(M_PI) / 360.0f);
    const float wide = static_cast<float>(sw) * H / static_cast<float>(sh);
    float b = 0;
    if (wide > W) {
        currentZ = baseCanvas1Z;
        viewportX = (1 - W / wide) / 2;
        viewportWidth = W / wide;
        b = H;
    } else {
        b = static_cast<float>(sh) * W / static_cast<float>(sw);
        currentZ = b * baseCanvas1Z / H;
        viewportX = 0;
        viewportWidth = 1;
    }
    visibleHeight = b;
    // The distance at which a height of b fills the field of view; t is the tangent of half the
    // angle, hence the 360 above.
    standardZ = b / 2 / t;
}

Vec3 BattleGeometry::toCameraCanvas(Vec3 p) const {
    // Both depths grow with b, so their ratio depends on the field of view alone. At 60 degrees it
    // is about 0.012, which puts the design corner (640, 960) at about (3.85, 5.77) from the
    // centre.
    const float a = currentZ / standardZ;
    return {a * (p.x - canvasWidth / 2), a * (p.y - canvasHeight / 2), p.z};
}

Vec3 BattleGeometry::toCameraStandard(Vec3 p) const {
    return {p.x * standardZ / currentZ + canvasWidth / 2,
            p.y * standardZ / currentZ + canvasHeight / 2, p.z};
}

// Pushes the flat point away from the camera position in proportion to its depth, so that it still
// appears at its design place. With p.z = 0 the factor k is 0 and nothing is corrected.
Vec3 BattleGeometry::toCanvas(Vec3 p, Vec3 base) const {
    Vec3 v = toCameraCanvas(p);
    const float k = p.z / (currentZ - base.z);
    v.x += (v.x - base.x) * k;
    v.y += (v.y - base.y) * k;
    return v;
}

// Undoes toCanvas() for the same z and base by solving v = c + (c - base) * k for c.
Vec3 BattleGeometry::toStandard(Vec3 p, Vec3 base) const {
    const float k = p.z / (currentZ - base.z);
    // At k = -1 toCanvas() puts every point on base, so there is nothing to invert; 0 yields the
    // canvas centre and avoids dividing by zero.
    const float x = k == -1 ? 0 : (base.x * k + p.x) / (k + 1);
    const float y = k == -1 ? 0 : (base.y * k + p.y) / (k + 1);
    return {x * standardZ / currentZ + canvasWidth / 2, y * standardZ / currentZ + canvasHeight / 2,
            p.z};
}

void Battle3DRoot::describe(engine::Fields& f) {
    f.ref("battleCamera", &Battle3DRoot::battleCamera)
        .ref("canvas1", &Battle3DRoot::canvas1)
        .ref("cardRoot", &Battle3DRoot::cardRoot)
        .ref("battleMask", &Battle3DRoot::battleMask);
}

Battle3DRoot* Battle3DRoot::Instance() {
    return BattleView::Instance().root.get();
}

// A missing root counts as ended, so callers need no null check of their own.
bool Battle3DRoot::IsFightEnd() {
    Battle3DRoot* root = Instance();
    return root == nullptr || root->IsQuitFight;
}

// The first live root wins; a later one destroys its own object and leaves the registered root in
// place.
void Battle3DRoot::awake() {
    BattleView& view = BattleView::Instance();
    if (view.root && view.root.get() != this) {
        engine::destroy(gameObject());
        return;
    }
    view.root = engine::Ref<Battle3DRoot>(this);
}

void Battle3DRoot::start() {
    // The mask must start inactive, because showMask() ignores a mask that is already active.
    if (battleMask) battleMask->setActive(false);
    // The hooks hold a reference instead of a bare pointer, so a script that fires them after this
    // root is gone does nothing.
    engine::Ref<Battle3DRoot> self(this);
    script::ActionPlayer::show_mask = [self](float duration, float z, float alpha) {
        if (self) self->showMask(duration, z, alpha);
    };
    script::ActionPlayer::close_mask = [self](float duration) {
        if (self) self->closeMask(duration);
    };
    init();
}

void Battle3DRoot::init() {
    const engine::World& world = engine::World::current();
    const float fov = battleCamera ? battleCamera->fieldOfView() : 60.0f;
    m_geometry.init(world.screenWidth(), world.screenHeight(), fov);
    // Remembered so that update() can tell when the field of view has changed and the fit must be
    // redone.
    mLastCameraField = fov;
    if (battleCamera) {
        battleCamera->setRect(
            engine::Rect(m_geometry.viewportX, 0, m_geometry.viewportWidth, 1));
    }
    if (canvas1) canvas1->transform().setLocalPosition(Vec3(0, 0, m_geometry.baseCanvas1Z));
}

const BattleGeometry& Battle3DRoot::geometry() {
    if (!m_geometry.ready()) init();
    return m_geometry;
}

void Battle3DRoot::update() {
    if (battleCamera && battleCamera->fieldOfView() != mLastCameraField) init();
    if (m_maskSpeed != 0 && battleMask) {
        const float step = m_maskSpeed * static_cast<float>(world().time().deltaTime());
        m_maskAlpha += step;
        // A step can overshoot, so the test follows the direction of the fade and the alpha is
        // then set exactly to the target. Speed 0 marks the fade as finished.
        if ((m_maskSpeed > 0 && m_maskAlpha >= m_maskTarget) ||
            (m_maskSpeed < 0 && m_maskAlpha <= m_maskTarget)) {
            m_maskAlpha = m_maskTarget;
            m_maskSpeed = 0;
            if (m_maskHideAtEnd) battleMask->setActive(false);
        }
    }
}

void Battle3DRoot::onDestroy() {
    BattleView& view = BattleView::Instance();
    // The reference reads false once this root is destroyed; a live one is another root's.
    if (!view.root) {
        view.root = {};
        script::ActionPlayer::show_mask = nullptr;
        script::ActionPlayer::close_mask = nullptr;
    }
}

Vec3 Battle3DRoot::cameraPosition(bool forceZero) const {
    if (forceZero || !battleCamera) return Vec3(0, 0, 0);
    return battleCamera->transform().localPosition();
}

Vec3 Battle3DRoot::getPositionInCanvas1(Vec3 p, bool forceZero) {
    return geometry().toCanvas(p, cameraPosition(forceZero));
}

Vec3 Battle3DRoot::getStandardPositionInCanvas1(Vec3 p, bool forceZero) {
    return geometry().toStandard(p, cameraPosition(forceZero));
}

Vec3 Battle3DRoot::getCameraPositionInCanvas1(Vec3 p) {
    return geometry().toCameraCanvas(p);
}

Vec3 Battle3DRoot::getCameraStandardPositionInCanvas1(Vec3 p) {
    return geometry().toCameraStandard(p);
}

bool Battle3DRoot::maskShown() const {
    return battleMask && battleMask->activeSelf();
}

// Ignored while the mask is active, which includes a closing fade still under way. The speed is
// alpha per second: reaching 0.6 in 0.5 seconds gives 1.2.
void Battle3DRoot::showMask(float duration, float z, float alpha) {
    if (!battleMask || battleMask->activeSelf()) return;
    battleMask->transform().setLocalPosition(Vec3(0, 0, z));
    battleMask->setActive(true);
    m_maskAlpha = 0;
    m_maskTarget = alpha;
    m_maskHideAtEnd = false;
    if (duration <= 0) {
        m_maskAlpha = alpha;
        m_maskSpeed = 0;
    } else {
        m_maskSpeed = (alpha - m_maskAlpha) / duration;
        if (m_maskSpeed == 0) m_maskAlpha = alpha;
    }
}

void Battle3DRoot::closeMask(float duration) {
    if (!battleMask || !battleMask->activeSelf()) return;
    m_maskTarget = 0;
    m_maskHideAtEnd = true;
    // An alpha of 0 would give speed 0, which update() skips, and the mask would never be hidden;
    // it is hidden here instead.
    if (duration <= 0 || m_maskAlpha <= 0) {
        m_maskAlpha = 0;
        m_maskSpeed = 0;
        battleMask->setActive(false);
        return;
    }
    m_maskSpeed = -m_maskAlpha / duration;
}

void Battle3DRoot::setBackground(const std::string& name) {
    m_background = name;
    // Drawn behind the fight over the battle camera's whole view.
    if (!m_backgroundObject) {
        // An empty name creates no object, but once the object exists an empty name is passed on
        // to its picture.
        if (name.empty()) return;
        engine::GameObject* go = engine::GameObject::create("Background", gameObject());
        m_backgroundObject = engine::Ref<engine::GameObject>(go);
        flatPictureOf(*go).standIn().setBackdrop(true);
    }
    flatPictureOf(*m_backgroundObject).setPicture(name);
}

void Battle3DRoot::StartBlur() {
    if (cardRoot) cardRoot->setActive(false);
    if (canvas1) canvas1->setActive(false);
}

void Battle3DRoot::DisableCamera() {
    if (battleCamera) battleCamera->setEnabled(false);
}

void Battle3DRoot::EnableCamera() {
    if (battleCamera) battleCamera->setEnabled(true);
}

// Made on first use under the card root, or under this object when there is no card root, and then
// reused.
engine::GameObject& Battle3DRoot::dropRoot() {
    if (!m_dropRoot) {
        engine::GameObject* parent = cardRoot ? cardRoot.get() : gameObject();
        engine::GameObject* drop = engine::GameObject::create("DropRoot", parent);
        drop->transform().setLocalScale(Vec3(0.02f, 0.02f, 0.02f));
        m_dropRoot = engine::Ref<engine::GameObject>(drop);
    }
    return *m_dropRoot;
}

void Camera3DConfig::awake() {
    if (auto* camera = gameObject()->getComponent<engine::Camera>())
        mCamera = engine::Ref<engine::Camera>(camera);
}

// Uses the camera found in awake() and fits it once. On 1920 x 1080, b is 1706.67, so the viewport
// starts at 0.3125 and is 0.375 wide.
void Camera3DConfig::start() {
    if (!mCamera) return;
    const engine::World& world = engine::World::current();
    const float sw = static_cast<float>(std::max(world.screenWidth(), 1));
    const float sh = static_cast<float>(std::max(world.screenHeight(), 1));
    const float b = sw * CanvasHeight / sh;
    if (CanvasWidth < b) {
        mCamera->setRect(engine::Rect((1 - CanvasWidth / b) / 2, 0, CanvasWidth / b, 1));
    } else {
        mCamera->setRect(engine::Rect(0, 0, 1, 1));
    }
}

}  // namespace features::battle
