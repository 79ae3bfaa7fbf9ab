// The rotating 3D menu: buildings on an object that turns around its vertical axis when the
// player drags or flings, with a rubber band beyond its limits (the shown angle approaches the
// limit plus the overflow angle), a fling that slows down, a background that pans with the
// rotation, and the mail and mall tags. One live menu; the tutorial turns it by a local message.
#pragma once

#include <functional>
#include <vector>

#include "core/bundle.h"
#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine
namespace gui {
class UICamera;
}

namespace assets {

class Image3D;
class Sprite3D;

// One building of the menu: its names face the camera and fade as the building turns away, and
// its collider is off once it is seen at more than `mEnableField` degrees.
class Menu3DItem final : public engine::Behaviour {
public:
    enum class eType : int { ArmyGroup = 0, Hotel = 1, Bag = 2, Equip = 3, Mail = 4, Altar = 5, Auction = 6 };

    engine::Ref<engine::Camera> mCurrentCamera;
    engine::Ref<engine::Transform> mNameRoot;
    eType mType = eType::ArmyGroup;
    float mPerfectField = 60;
    float mEnableField = 160;

    eType type() const { return mType; }
    // The opacity of the building's flat card when it faces the camera.
    static constexpr float kFlatCardOpacity = 0.55f;
    // How much the names show, 0 to 1, as of the last frame.
    float visibility() const { return mVisibility; }

    void update() override;
    static void describe(engine::Fields& f);

private:
    // The software picture draws no meshes: the building is also a flat card in its name's
    // colour, on a child (the building's name and "Card") at its collider's centre.
    void showFlatCard(float visibility);

    engine::Ref<engine::GameObject> m_flatCard;
    float mVisibility = 1;
    bool m_faded = false;  // the names' fade and the collider applied at least once
};

class Menu3D final : public engine::Behaviour {
public:
    // What the menu reads of modules above it; each answers "no" until installed.
    struct Sources {
        std::function<bool()> hasUnreadMail;
        std::function<bool()> freeDrawAvailable;
        std::function<bool()> isGuiding;
        // Binds the gesture listener of a drag surface or an item to the menu's handlers.
        std::function<void(engine::GameObject& target, Menu3D& menu, bool isItem)> bindGestures;
        // The design canvas (width, height) of a UI camera's object; 640 by 960 without one.
        std::function<engine::Vec2(engine::GameObject& uiCamera)> designCanvas;
    };
    static Sources& sources();

    using OnMenuItemSelectDelegate = std::function<void(Menu3DItem::eType)>;

    OnMenuItemSelectDelegate onItemSelected;
    engine::Ref<gui::UICamera> uiCamera;
    engine::Ref<engine::Transform> rotateObject;
    engine::Ref<Image3D> background;
    std::vector<engine::Ref<Menu3DItem>> menu3dItems;
    engine::Ref<Sprite3D> mailTag, mallTag;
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
    // A tap on a building: reported by its type when it was a click.
    void OnItemClick(engine::GameObject& item, bool isClick);
    // Sizes the background to the height seen at its distance and sets its pan range.
    void fitBackground();
    // The invisible surface in front of the UI camera that takes the menu's drags.
    engine::GameObject* dragSurface() const { return mDragSurface.get(); }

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
    void makeDragSurface();

    float mFactor = 0;
    float mSpeed = 0;
    float mCurrentRotation = 0;
    float mCurTargetRotation = 0;
    bool mOverflow = false;
    float mShown = 0;
    float mBGX0 = 0, mBGX1 = 0;
    engine::Ref<engine::GameObject> mDragSurface;
    engine::Subscription m_rotateSub;
};

void registerMenu3DComponents();

}  // namespace assets
