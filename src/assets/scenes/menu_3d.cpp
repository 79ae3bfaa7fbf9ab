/*
 * Turns the menu from gestures, flings and messages, and fades each building by its angle to the
 * camera. Drags and flings go through setRotation, which bends the angle beyond the limits and
 * pans the background, while turnTo animates the rotating object directly and leaves the stored
 * angle to its caller. A press must come before a drag or slide, because it sets the factor from
 * pixels to degrees. What the menu needs from other modules comes through the function slots of
 * Sources.
 */
#include "assets/scenes/menu_3d.h"

#include <algorithm>
#include <cmath>

#include "assets/layer_services.h"
#include "assets/mesh/image_3d.h"
#include "assets/mesh/sprite_3d.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/slots.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "engine/render/flat_stand_in.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/tweens.h"
#include "gui/ui_camera.h"

namespace assets {

namespace {

// The one live menu, shared by Instance, awake and onDestroy.
engine::Ref<Menu3D>& live() {
    static engine::Ref<Menu3D> menu;
    return menu;
}

// A slot that is not installed answers false; calling an empty std::function would throw.
bool ask(const std::function<bool()>& fn) {
    return fn && fn();
}

}  // namespace

Menu3D::Sources& Menu3D::sources() {
    static Sources& s = assets::services().own<Sources>("assets::Menu3D sources");
    return s;
}

Menu3D* Menu3D::Instance() {
    return live().get();
}

// The newest menu wins. The old one is destroyed before the new one is recorded, so its onDestroy
// cannot clear the new entry.
void Menu3D::awake() {
    if (Menu3D* old = live().get(); old && old != this) engine::destroyNow(old);
    live() = this;
}

// A menu that has already been replaced must not erase its successor, hence the comparison.
void Menu3D::onDestroy() {
    if (live().get() == this) live() = nullptr;
}

// The order matters: fitBackground computes the pan range that setRotation uses to place the
// background, and UpdateMailTag comes after setRotation because unread mail turns the menu away
// from startRotation.
void Menu3D::start() {
    m_rotateSub = core::MsgManager::Instance().subscribe(
        core::MsgID::MENU_SCENE_ROTATE,
        [this](int32_t id, const core::BundlePtr& bundle) { HandleMessage(id, bundle); }, this,
        "Menu3D");
    fitBackground();
    makeDragSurface();
    setRotation(startRotation);
    UpdateMailTag();
    UpdateShopTag();
}

// The angle setRotation last gave the object; a tween started by turnTo does not change it.
float Menu3D::shownRotation() const {
    return mShown;
}

// Keeps the raw request in mCurrentRotation, so a drag back from beyond a limit retraces the same
// curve, and stores the nearest allowed angle as the target for the return.
bool Menu3D::setRotation(float rot) {
    mCurrentRotation = rot;
    const float o = overflowAngle;
    float shown = rot;
    float target = rot;
    bool within = true;
    if (rot > maxRotation) {
        // The excess is squeezed towards the overflow angle. With a limit of 90 and an overflow of
        // 30, a request of 120 shows 120 - 900 / 60 = 105, and 180 shows 112.5. Just past 90 the
        // result starts at 90, so there is no jump.
        shown = maxRotation + o - o * o / (rot - maxRotation + o);
        target = maxRotation;
        within = false;
    } else if (rot < minRotation) {
        shown = minRotation - o + o * o / (minRotation - rot + o);
        target = minRotation;
        within = false;
    }
    mCurTargetRotation = target;
    mShown = shown;
    if (rotateObject) rotateObject->setLocalEulerAngles({0, shown, 0});
    if (background) {
        engine::Transform& bg = background->transform();
        const float span = maxRotation - minRotation;
        // The background follows the limited target, not the rubber band. With limits of -90 and
        // 90, a rotation of 45 gives t = 0.75, three quarters of the way from mBGX0 to mBGX1.
        // Equal limits give 0 instead of a division by zero.
        const float t = span > 0 ? std::clamp((target - minRotation) / span, 0.0f, 1.0f) : 0.0f;
        engine::Vec3 p = bg.localPosition();
        p.x = mBGX0 + (mBGX1 - mBGX0) * t;
        bg.setLocalPosition(p);
    }
    return within;
}

void Menu3D::OnPress(bool pressed) {
    if (!pressed) {
        checkRotation();
        return;
    }
    mSpeed = 0;
    const int height = world().screenHeight();
    // A drag as long as the screen is high turns the menu by 180 degrees: at a height of 960 one
    // pixel is 0.1875 degrees.
    mFactor = height > 0 ? 180.0f / static_cast<float>(height) : 0.0f;
    if (rotateObject) {
        if (auto* tween = rotateObject->gameObject()->getComponent<gui::TweenRotation>();
            tween && tween->enabled()) {
            // A tween still running would keep writing the rotation against the finger. The next
            // drag counts from mCurrentRotation, which the callers of turnTo set to the tween's
            // end angle.
            tween->setEnabled(false);
        }
    }
}

void Menu3D::OnDrag(float deltaX) {
    if (ask(sources().isGuiding)) return;
    mOverflow = !setRotation(mCurrentRotation + deltaX * mFactor);
}

// Takes pixels per second and stores degrees per second, since update() multiplies by the frame
// time. mOverflow stays set after a release, so a slide reported after it cannot disturb the
// return to the limit.
void Menu3D::OnSlide(float speedX) {
    if (ask(sources().isGuiding) || mOverflow) return;
    mSpeed = speedX * mFactor;
}

void Menu3D::turnTo(float rotation, float duration) {
    if (!rotateObject) return;
    gui::TweenRotation* tween =
        gui::TweenRotation::Begin(*rotateObject->gameObject(), duration, {0, rotation, 0});
    if (tween) tween->setMethod(gui::TweenMethod::EaseOut);
}

// Beyond a limit, swings the object back in half a second: requested 120, shown 105, it returns to
// 90. The stored angle moves to the limit at once, so later drags count from there.
void Menu3D::checkRotation() {
    if (!mOverflow) return;
    turnTo(mCurTargetRotation, 0.5f);
    mCurrentRotation = mCurTargetRotation;
}

void Menu3D::update() {
    if (mSpeed == 0) return;
    const float dt = static_cast<float>(world().time().deltaTime());
    // A fling that crosses a limit stops there and starts the swing back itself, as no release
    // will follow to do it.
    if (!setRotation(mCurrentRotation + mSpeed * dt)) {
        mOverflow = true;
        mSpeed = 0;
        checkRotation();
        return;
    }
    // The speed loses acceleration * dt towards zero whichever way it turns. A change of sign ends
    // the fling at exactly 0, the value tested at the top: 0.1 with a loss of 0.16 becomes 0, not
    // -0.06.
    const float slowed = mSpeed > 0 ? mSpeed - acceleration * dt : mSpeed + acceleration * dt;
    mSpeed = (mSpeed > 0 && slowed <= 0) || (mSpeed < 0 && slowed >= 0) ? 0.0f : slowed;
}

// Goes straight to the tween without setRotation, so the limits are not applied and the background
// does not pan.
void Menu3D::HandleMessage(int32_t msgId, const core::BundlePtr& bundle) {
    if (msgId != core::MsgID::MENU_SCENE_ROTATE || !bundle) return;
    const float rotation = bundle->getValue<float>("rotation");
    turnTo(rotation, bundle->getValue<float>("duration"));
    mCurrentRotation = rotation;
}

void Menu3D::UpdateMailTag() {
    if (!mailTag) {
        engine::Log::error("mailTag is null, please check prefab!!!");
        return;
    }
    const bool unread = ask(sources().hasUnreadMail);
    mailTag->gameObject()->setActive(unread);
    if (unread) {
        // Unread mail turns the menu to 20 degrees in no time. The handler is called directly, so
        // other subscribers of the message are not told.
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("rotation", 20.0f);
        bundle->setValue("duration", 0.0f);
        HandleMessage(core::MsgID::MENU_SCENE_ROTATE, bundle);
    }
}

void Menu3D::UpdateShopTag() {
    if (!mallTag) {
        engine::Log::error("mall is null, please check sceneassert!!!");
        return;
    }
    mallTag->gameObject()->setActive(ask(sources().freeDrawAvailable));
}

void Menu3D::fitBackground() {
    engine::Camera* camera = uiCamera ? uiCamera->cachedCamera() : nullptr;
    if (!background || !camera) return;
    background->setAnchor({0.5f, 0.5f});
    engine::Transform& bg = background->transform();
    const float halfFov = camera->fieldOfView() * 0.5f * engine::kDeg2Rad;
    // The height the camera sees at the background's local z: at z = 100 with a field of view of
    // 60 degrees it is 2 * 100 * tan(30), about 115.5. The width then follows from the picture's
    // own proportions.
    const float height = 2 * bg.localPosition().z * std::tan(halfFov);
    engine::Vec2 canvas{640, 960};
    if (sources().designCanvas) canvas = sources().designCanvas(*uiCamera->gameObject());
    const int sw = world().screenWidth(), sh = world().screenHeight();
    const float screenAspect = sh > 0 ? static_cast<float>(sw) / static_cast<float>(sh) : 0.0f;
    const float canvasAspect = canvas.y > 0 ? canvas.x / canvas.y : screenAspect;
    const float r = std::min(screenAspect, canvasAspect);
    const int pw = background->PerfectWidth(), ph = background->PerfectHeight();
    const engine::Vec3 scale{ph > 0 ? height * static_cast<float>(pw) / static_cast<float>(ph) : 0.0f,
                             height, 1};
    if (!(bg.localScale() == scale)) bg.setLocalScale(scale);
    // The range lets each side edge of the picture reach the edge of the view. With a height of
    // 100, r of 0.5 and a picture 150 wide, the view is 50 wide and x runs from 50 to -50. At 50
    // the left edge lies at 50 - 75 = -25, exactly the view's left edge.
    mBGX0 = (height * r - scale.x) * -0.5f;
    mBGX1 = (height * r - scale.x) * 0.5f;
}

void Menu3D::makeDragSurface() {
    engine::Camera* camera = uiCamera ? uiCamera->cachedCamera() : nullptr;
    if (!camera) return;
    const float d = camera->farClipPlane();
    const float h = 2 * d * std::tan(camera->fieldOfView() * 0.5f * engine::kDeg2Rad);
    // Places the square so that its corners lie at the far clip distance: depth squared plus twice
    // (h / 2) squared equals d squared. For d = 100 and 60 degrees, h is about 115.5 and the depth
    // about 57.7. A very wide field of view makes this negative, so it is held at 0 before the
    // root.
    const float depth2 = d * d - h * h / 2;
    engine::GameObject* surface = engine::GameObject::create("Collider", uiCamera->gameObject());
    engine::Transform& t = surface->transform();
    t.setLocalPosition({0, 0, std::sqrt(std::max(depth2, 0.0f))});
    t.setLocalScale({1, 1, 1});
    t.setLocalEulerAngles({0, 0, 0});
    auto* box = surface->addComponent<engine::BoxCollider>();
    box->setCenter({0, 0, 0});
    box->setSize({h, h, 1});
    mDragSurface = surface;
    auto& bind = sources().bindGestures;
    // The binder has to be installed before start(), which is the only caller; without it the
    // surface exists but takes no gestures.
    if (!bind) return;
    bind(*surface, *this, false);
    for (const engine::Ref<Menu3DItem>& item : menu3dItems)
        if (item) bind(*item->gameObject(), *this, true);
}

void Menu3D::OnItemClick(engine::GameObject& item, bool isClick) {
    engine::Log::info("on click : " + item.name() + "    is click : " + (isClick ? "True" : "False"));
    if (!isClick) return;
    auto* building = item.getComponent<Menu3DItem>();
    if (building && onItemSelected) onItemSelected(building->type());
}

void Menu3DItem::update() {
    // The order 0 < perfect < enable keeps the divisor below positive; with other values the item
    // is left as it is.
    if (!(0 < mPerfectField && mPerfectField < mEnableField)) return;
    engine::Camera* camera = mCurrentCamera ? mCurrentCamera.get() : engine::Camera::main();
    if (!camera) return;
    const engine::Vec3 b = camera->transform().forward() * -1.0f;
    const engine::Vec3 f = transform().forward();
    const float lb = std::sqrt(b.x * b.x + b.z * b.z), lf = std::sqrt(f.x * f.x + f.z * f.z);
    float a = 0;
    if (lb > 0 && lf > 0) {
        const float c = std::clamp((b.x * f.x + b.z * f.z) / (lb * lf), -1.0f, 1.0f);
        // Angles are measured on the ground plane and doubled, so the fields are full widths. With
        // 60 and 160, a building turned 30 degrees away gives 60 and shows fully, 55 gives 110 and
        // a visibility of 0.5, and 80 gives 160 and 0. The clamp above keeps rounding from pushing
        // acos out of its domain.
        a = 2 * std::acos(c) * engine::kRad2Deg;
    }
    float d = 0;
    if (a <= mPerfectField)
        d = 1;
    else if (a <= mEnableField)
        d = (mEnableField - a) / (mEnableField - mPerfectField);
    // The names turn with the camera every frame; their fade and the collider change only when
    // the visibility does, so the child walk runs on a change, not on every frame.
    const bool changed = !m_faded || d != mVisibility;
    mVisibility = d;
    // mVisibility starts at 1, so without this flag a building first seen at full visibility would
    // never have its fade and collider set.
    m_faded = true;
    if (changed) showFlatCard(d);
    if (mNameRoot) {
        // Only the yaw is taken, so the names stay upright when the camera looks up or down.
        mNameRoot->setRotation(engine::Quat::euler({0, std::atan2(b.x, b.z) * engine::kRad2Deg, 0}));
        if (changed) {
            // A visible name never drops below an alpha of 0.2: visibility 0.5 gives 0.6, and only
            // 0 hides it.
            for (Sprite3D* name : mNameRoot->gameObject()->getComponentsInChildren<Sprite3D>(true))
                name->setAlpha(d > 0 ? 0.2f + 0.8f * d : 0.0f);
        }
    }
    if (!changed) return;
    if (auto* box = getComponent<engine::BoxCollider>()) box->setEnabled(d > 0);
}

// Makes the card on the first call and afterwards only tints it. Without a box collider there is
// no card, and the next change of visibility tries again.
void Menu3DItem::showFlatCard(float visibility) {
    engine::GameObject* go = m_flatCard.get();
    if (!go) {
        // The building's card stands where its collider does, as large as the collider's face;
        // named after the building, whose name gives the card its colour.
        auto* box = getComponent<engine::BoxCollider>();
        if (!box) return;
        go = engine::GameObject::create(gameObject()->name() + "Card", gameObject());
        go->setLayer(gameObject()->layer());
        go->transform().setLocalPosition(box->center());
        go->addComponent<engine::FlatStandIn>()->setSize({box->size().x, box->size().y});
        m_flatCard = engine::Ref<engine::GameObject>(go);
    }
    // It fades with the names and is gone with the collider. A building's card is a box where
    // the building's model leaves most of its rectangle open: even facing the camera it lets
    // the home scene's heroines behind it show through.
    if (auto* stand = go->getComponent<engine::FlatStandIn>()) {
        const float fade = visibility > 0 ? 0.2f + 0.8f * visibility : 0.0f;
        // The fade scales the card's own opacity: at visibility 0.5 it is 0.55 * 0.6 = 0.33.
        stand->setTint({1, 1, 1, kFlatCardOpacity * fade});
        stand->setEnabled(visibility > 0);
    }
}

void Menu3DItem::describe(engine::Fields& f) {
    f.ref("mCurrentCamera", &Menu3DItem::mCurrentCamera);
    f.ref("mNameRoot", &Menu3DItem::mNameRoot);
    f.value("mType", &Menu3DItem::mType);
    f.value("mPerfectField", &Menu3DItem::mPerfectField);
    f.value("mEnableField", &Menu3DItem::mEnableField);
}

void Menu3D::describe(engine::Fields& f) {
    f.ref("uiCamera", &Menu3D::uiCamera);
    f.refs("menu3dItems", &Menu3D::menu3dItems);
    f.ref("rotateObject", &Menu3D::rotateObject);
    f.ref("background", &Menu3D::background);
    f.ref("mailTag", &Menu3D::mailTag);
    f.ref("mallTag", &Menu3D::mallTag);
    f.value("acceleration", &Menu3D::acceleration);
    f.value("startRotation", &Menu3D::startRotation);
    f.value("minRotation", &Menu3D::minRotation);
    f.value("maxRotation", &Menu3D::maxRotation);
    f.value("overflowAngle", &Menu3D::overflowAngle);
}

void registerMenu3DComponents() {
    engine::ComponentTypes::add<Menu3D>("Menu3D");
    engine::ComponentTypes::add<Menu3DItem>("Menu3DItem");
}

}  // namespace assets

// The slots of this file's struct, each with the module that installs it.
namespace {
// The constant exists for its initialiser, which hands over the declaration; nothing reads its
// value.
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<assets::Menu3D::Sources>("assets::Menu3D::Sources", &assets::Menu3D::sources)
        .slot("hasUnreadMail", "features/home", &assets::Menu3D::Sources::hasUnreadMail)
        .slot("freeDrawAvailable", "features/shop (the free draw)",
              &assets::Menu3D::Sources::freeDrawAvailable)
        .slot("isGuiding", "features/home", &assets::Menu3D::Sources::isGuiding)
        .slot("bindGestures", "features/home", &assets::Menu3D::Sources::bindGestures)
        .builtIn("designCanvas")
        .declare();
});
}  // namespace
