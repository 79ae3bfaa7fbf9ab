// What the draw animations move on the draw stage: the card node with its 3D scene item, the
// reveal effect, the orange effect, the treasure box and the scene camera, and the places and
// sizes they put the card at. An animation template may carry these objects; whatever it lacks
// is made in code on first use (empty effect objects, a box whose drop and open clips are plain
// lengths), so a draw plays the same sequence with or without its template.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "features/shop/draw/anim_queue.h"
#include "features/shop/draw/draw_result.h"

namespace engine {
class Animation;
class Camera;
class GameObject;
class Texture2D;
class Transform;
}  // namespace engine
namespace assets {
class SceneItem3D;
}

namespace features::shop {

// The card's sizes and places, for a scene camera with a vertical field of view in degrees.
struct DrawStageGeometry {
    static constexpr float kScreenHeight = 960;  // the reference screen's height in pixels
    static constexpr float kCardScale = 0.3f;    // the card node's scale in world pixels

    // The world size of one pixel of the reference screen at `depth` in front of the camera.
    static float pixelScale(float depth, float fovDegrees);
    // The point `distance` ahead of the camera, in the parent's space (the world's without one),
    // with y replaced by `height`.
    static engine::Vec3 endPosition(const engine::Transform& camera, const engine::Transform* parent,
                                    float distance, float height);
    // The depth at which a card of local x scale `scaleX` shows at its widget's size.
    static float widgetDepth(float scaleX, float fovDegrees);
    // A widget's world point as the UI camera shows it, put at the widget depth in front of the
    // scene camera, in the parent's space. Without a UI camera the widget point stands for the
    // screen point.
    static engine::Vec3 widgetTarget(engine::Vec3 widgetWorld, const engine::Camera& sceneCamera, float scaleX,
                                     const engine::Transform* parent);
};

// The software picture draws no prop model: the prop stands as a flat card in a colour derived
// from its name, `size` in its own units, centred on it; made once, kept by its copies.
void showFlatProp(engine::GameObject& prop, engine::Vec2 size);

class DrawStageAnim : public AnimQueue {
public:
    static constexpr const char* kGlowTexture = "UI/fight_res/battle_win_glow.png";
    static constexpr double kGlowTurnSeconds = 8;
    static constexpr double kShakeSeconds = 0.2;
    static constexpr float kCardDistance = 1.6f;  // the made card node's depth before the camera
    // The props' flat cards in world units: the treasure box and the crystal.
    static constexpr engine::Vec2 kBoxSize{1.2f, 0.9f}, kCrystalSize{0.6f, 1.2f};

    engine::Ref<engine::GameObject> _cardNodeRoot, _effectShowCard, _chengkaEffect, _camera;
    engine::Ref<engine::Animation> boxAnimation;
    std::string dropAnimName = "drop", openAnimName = "open";

    // The card node, its scene item, the effects and the box, made where the template has none.
    void ensureProps();
    assets::SceneItem3D* sceneItem() const { return _sceneItem.get(); }
    engine::GameObject* glow() const { return m_glow.get(); }
    // The stage camera (none without a stage) and its field of view (60 without a camera).
    void takeCamera();
    float fieldOfView() const;
    // Scale 0.3 s at the card node's depth; the camera's y angle; y 1 in the parent's space.
    void poseCard();
    engine::Vec3 endPosition(float distance, float height) const;
    // Shows the card node and flies it to `to` over the time, eased in, turning once about y.
    void revealFlight(double seconds, engine::Vec3 to, bool sineTurn = false);
    // Moves the card node onto a widget of the result screen.
    void flyToWidget(engine::Vec3 widgetWorld, double seconds);
    // A short shake of the stage camera.
    void shakeCamera();
    // Clears and replays every particle system of the effect and of its direct children.
    static void restartEffect(engine::GameObject* effect);
    // The box drops (every other clip stopped), then opens.
    void playBox();
    // A slowly turning glow behind the card (not part of the sequences), under the scene item's
    // item root, or the card node without a scene item.
    void createGlow();
    bool glowLoaded() const { return m_glowTexture != nullptr; }

    std::function<void(const std::string& path, int audioId)> playSound;

    void onDestroy() override;
    static void describe(engine::Fields& f);

protected:
    void sound(const std::string& path, int audioId = 0);
    // A clip of `seconds` on the object's animation (added when missing) under the name, unless
    // it already has one of that name.
    static engine::Animation* ensureClip(engine::GameObject& go, const std::string& name, double seconds);

    engine::Ref<assets::SceneItem3D> _sceneItem;

private:
    engine::Ref<engine::GameObject> m_glow;
    std::shared_ptr<engine::Texture2D> m_glowTexture;
};

// The single draws' sequences: the ordinary one (box, ground light, a shake at 0.5 s, the reveal
// flight at 1.2 s with its sound and the orange effect, the end at 1.8 s) and the diamond one
// (camera clip, crystal, reveal flight at 3.5 s, shakes at 2.6 and 3.0 s, the end at 4.0 s, or
// at 4.5 s after the card flies into the result's slot from 4.2 s). SHOW_DRAW_CARD_UI marks
// the end; a skip leaves the end's picture without posting.
class DrawOneAnim : public DrawStageAnim {
public:
    engine::Ref<engine::Animation> _animShuijing;
    std::string _cameraAnim = "camera", _sjShowAnim = "show", _sjShakeAnim = "shake";

    static double endTime(bool diamond, bool changeAnim) {
        return diamond ? (changeAnim ? 4.5 : 4.0) : (changeAnim ? 2.4 : 1.8);
    }
    // The card shown on the scene item and where it flies when it changes (the result's slot,
    // a widget's world point); called before `start`.
    void setCardId(int heroId, int type, int number, bool changeAnim, engine::Vec3 uiPos);
    void chengKa(bool orange) { _chengKa = orange; }
    void start(bool diamond, bool heroCard, bool changeAnim);
    // The component's own start stays visible beside the one above.
    using engine::Component::start;
    void skip() { Stop(); }
    // Leaves the end's picture at once; nothing more is posted.
    void Stop() override;

    static void describe(engine::Fields& f);

private:
    void ensureDiamondProps();

    bool m_diamond = false;
    bool _chengKa = false;
    bool _changeAnim = false;
    engine::Vec3 _uiPos{0, 0, 0};
};

}  // namespace features::shop
