#include "assets/scenes/menu_3d.h"

#include <algorithm>
#include <cmath>

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/tweens.h"

namespace assets {

namespace {

engine::Ref<Menu3D>& live() {
    static engine::Ref<Menu3D> menu;
    return menu;
}

bool ask(const std::function<bool()>& fn) {
    return fn && fn();
}

}  // namespace

Menu3D::Sources& Menu3D::sources() {
    static Sources s;
    return s;
}

Menu3D* Menu3D::Instance() {
    return live().get();
}

void Menu3D::awake() {
    if (Menu3D* old = live().get(); old && old != this) engine::destroyNow(old);
    live() = this;
}

void Menu3D::onDestroy() {
    if (live().get() == this) live() = nullptr;
}

void Menu3D::start() {
    m_rotateSub = core::MsgManager::Instance().subscribe(
        core::MsgID::MENU_SCENE_ROTATE,
        [this](int32_t id, const core::BundlePtr& bundle) { HandleMessage(id, bundle); }, this,
        "Menu3D");
    setRotation(startRotation);
    UpdateMailTag();
    UpdateShopTag();
}

float Menu3D::shownRotation() const {
    return mShown;
}

bool Menu3D::setRotation(float rot) {
    mCurrentRotation = rot;
    const float o = overflowAngle;
    float shown = rot;
    float target = rot;
    bool within = true;
    if (rot > maxRotation) {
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
        const float span = maxRotation - minRotation;
        const float t = span > 0 ? std::clamp((target - minRotation) / span, 0.0f, 1.0f) : 0.0f;
        engine::Vec3 p = background->localPosition();
        p.x = mBGX0 + (mBGX1 - mBGX0) * t;
        background->setLocalPosition(p);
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
    mFactor = height > 0 ? 180.0f / static_cast<float>(height) : 0.0f;
    if (rotateObject) {
        if (auto* tween = rotateObject->gameObject()->getComponent<gui::TweenRotation>();
            tween && tween->enabled()) {
            tween->setEnabled(false);
        }
    }
}

void Menu3D::OnDrag(float deltaX) {
    if (ask(sources().isGuiding)) return;
    mOverflow = !setRotation(mCurrentRotation + deltaX * mFactor);
}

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

void Menu3D::checkRotation() {
    if (!mOverflow) return;
    turnTo(mCurTargetRotation, 0.5f);
    mCurrentRotation = mCurTargetRotation;
}

void Menu3D::update() {
    if (mSpeed == 0) return;
    const float dt = static_cast<float>(world().time().deltaTime());
    if (!setRotation(mCurrentRotation + mSpeed * dt)) {
        mOverflow = true;
        mSpeed = 0;
        checkRotation();
        return;
    }
    const float slowed = mSpeed > 0 ? mSpeed - acceleration * dt : mSpeed + acceleration * dt;
    mSpeed = (mSpeed > 0 && slowed <= 0) || (mSpeed < 0 && slowed >= 0) ? 0.0f : slowed;
}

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
    mailTag->setActive(unread);
    if (unread) {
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
    mallTag->setActive(ask(sources().freeDrawAvailable));
}

void Menu3D::describe(engine::Fields& f) {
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
}

}  // namespace assets
