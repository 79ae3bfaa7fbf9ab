// The rotating 3D menu: buildings on an object that turns around its vertical axis when the
// player drags or flings, with a rubber band beyond its limits (the shown angle approaches the
// limit plus the overflow angle), a fling that slows down, a background that pans with the
// rotation, and the mail and mall tags. One live menu; the tutorial turns it by a local message.
#pragma once

#include <functional>

#include "core/bundle.h"
#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace assets {

class Menu3D final : public engine::Behaviour {
public:
    // What the menu reads of modules above it; each answers "no" until installed.
    struct Sources {
        std::function<bool()> hasUnreadMail;
        std::function<bool()> freeDrawAvailable;
        std::function<bool()> isGuiding;
    };
    static Sources& sources();

    engine::Ref<engine::Transform> rotateObject;
    engine::Ref<engine::Transform> background;
    engine::Ref<engine::GameObject> mailTag, mallTag;
    float acceleration = 10;
    float startRotation = 0;
    float minRotation = -90;
    float maxRotation = 90;
    float overflowAngle = 30;

    static Menu3D* Instance();

    // Requests a rotation; true when it lay within the limits.
    bool setRotation(float rot);
    void OnPress(bool pressed);
    void OnDrag(float deltaX);
    void OnSlide(float speedX);
    void UpdateMailTag();
    void UpdateShopTag();
    void HandleMessage(int32_t msgId, const core::BundlePtr& bundle);

    float currentRotation() const { return mCurrentRotation; }
    float targetRotation() const { return mCurTargetRotation; }
    float speed() const { return mSpeed; }
    bool overflow() const { return mOverflow; }
    // The angle the rotating object shows.
    float shownRotation() const;
    // The background's local x at the two limits.
    void setBackgroundRange(float x0, float x1) {
        mBGX0 = x0;
        mBGX1 = x1;
    }

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    void checkRotation();
    void turnTo(float rotation, float duration);

    float mFactor = 0;
    float mSpeed = 0;
    float mCurrentRotation = 0;
    float mCurTargetRotation = 0;
    bool mOverflow = false;
    float mShown = 0;
    float mBGX0 = 0, mBGX1 = 0;
    engine::Subscription m_rotateSub;
};

void registerMenu3DComponents();

}  // namespace assets
