// The rotating lantern in a scene: the components that place the drum's faces as copies of a
// face template, turn the drum object, colour the faces around the viewer, load the faces'
// portraits through the texture queue, and bind the two touch areas to the controller's
// drag, flick and click handling. The rules live in the plain classes of map_lantern.h; these
// components give them objects, widgets and the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/campaign/map_lantern.h"

namespace engine {
class BoxCollider;
class Fields;
class GameObject;
}  // namespace engine
namespace gui {
class UILabel;
class UISprite;
class UITexture;
class UIWidget;
}  // namespace gui

namespace features::campaign {

// One face: background strip, portrait with its frame, stage name with its backing, lock mark.
class LanternSurfaceView : public core::MonoBase {
public:
    engine::Ref<gui::UITexture> _background;
    engine::Ref<gui::UITexture> _hero;
    engine::Ref<gui::UIWidget> _frame;
    engine::Ref<gui::UILabel> _textName;
    engine::Ref<gui::UIWidget> _nameBackground;
    engine::Ref<engine::GameObject> _lock;
    int _nameBgHeightOffset = 0;
    int _nameBgMinHeight = 0;

    void setBackgroundUV(LanternSurface::Rect uv);
    void setStageName(const std::string& name);
    void setLocked(bool locked);
    void setHero(const std::string& resPath, LanternSurface::Rect rect,
                 std::function<void(LanternSurfaceView&)> onFinish);
    // Colour and saturation of every widget under the face, hidden ones included.
    void setColor(engine::Color color, float saturation);

    const LanternSurface& face() { return model(); }
    engine::Color color() const { return m_color; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    LanternSurface& model();
    void showPortrait();

    std::unique_ptr<LanternSurface> m_model;
    std::vector<engine::Ref<gui::UIWidget>> mWidget;
    bool m_widgetsListed = false;
    engine::Color m_color{1, 1, 1, 1};
};

// The drum: faces by stage index under the face template's parent, the drum object turned to
// the shown angle every frame, the colouring after the frame's updates, the elite body, the
// highlight, the name picture and the unlock effect.
class MapLanternView : public core::MonoBase {
public:
    static constexpr double kUnlockEffectSeconds = 2.0;

    engine::Ref<engine::GameObject> _target;
    engine::Ref<LanternSurfaceView> _surface;
    int32_t _max = 6;
    engine::Color _colorLight{1, 1, 1, 1};
    engine::Color _colorDark{0.5f, 0.5f, 0.5f, 1};
    float _saturationLight = 1;
    float _saturationDark = 1;
    // The lantern body's two looks: plain and elite.
    engine::Ref<engine::GameObject> _bodyNormal;
    engine::Ref<engine::GameObject> _bodyElite;
    engine::Ref<gui::UISprite> _nameSprite;
    engine::Ref<engine::GameObject> _unlockEffect;
    engine::Ref<engine::GameObject> _hightlightEffect;

    std::function<void(int32_t)> onIndexChange;
    std::function<void(int32_t)> onRotationCorrect;

    // The drum's rules (made on first use with `_max`).
    MapLantern& lantern();

    void setStage(int32_t index, LanternSurface::Rect bgUV, const std::string& respath,
                  LanternSurface::Rect resrect, const std::string& stageName, bool locked,
                  std::function<void(int32_t)> onFinish);
    int32_t amount() { return lantern().amount(); }
    void setAmount(int32_t amount) { lantern().setAmount(amount); }
    void setLockedIndices(std::vector<int32_t> locked);
    int32_t currentIndex() { return lantern().currentIndex(); }
    void setCurrentIndex(int32_t index);
    std::vector<int32_t> getCurrentIndices();
    void toStage(int32_t index) { lantern().toStage(index); }
    void next() { lantern().next(); }
    void previous() { lantern().previous(); }
    void reset() { lantern().reset(); }
    void setIsElite(bool elite);
    void setHighlight(bool on);
    const std::string& spriteName() const { return m_spriteName; }
    void setSpriteName(const std::string& name);
    void showUnlockEffect();

    LanternSurfaceView* surface(int32_t index) const;
    int32_t surfaceCount() const { return static_cast<int32_t>(mSurfaces.size()); }

    void awake() override;
    void update() override;
    void lateUpdate() override;
    static void describe(engine::Fields& f);

private:
    void firstUse();
    void showFaces(int32_t centre);
    void destroyFaces();
    void colour();
    void applyAngle();

    std::unique_ptr<MapLantern> m_model;
    bool mInited = false;
    engine::Vec3 mStartupAngles{};
    engine::Vec3 mLastEular{};
    bool mColourDue = true;
    std::map<int32_t, engine::Ref<LanternSurfaceView>> mSurfaces;
    std::string m_spriteName;
    struct Effect {
        engine::Ref<engine::GameObject> copy;
        double left = 0;
    };
    std::vector<Effect> mEffects;
};

// The touch handling on a working copy of the template lantern: presses, drags and flicks of
// both touch areas, clicks of the click area, the flick inertia, the slides of a switch.
class MapLanternControllerView : public core::MonoBase {
public:
    // Below this release speed (pixels per second) a drag ends without a flick.
    static constexpr float kFlickMinSpeed = 300;
    // The drags of this last stretch of time give the flick speed.
    static constexpr double kFlickWindow = 0.15;

    engine::Ref<MapLanternView> _lantern;
    engine::Ref<engine::BoxCollider> _colliderClick;
    engine::Ref<engine::BoxCollider> _colliderSlide;
    engine::Vec3 _positionLeft{-640, 0, 0};
    engine::Vec3 _positionRight{640, 0, 0};
    float _acceleration = 1080;
    float _maxSpeed = 720;

    std::function<void()> onLanternClick;

    // The working copy, made on first use.
    MapLanternView* currentLantern();
    void switchLantern(bool toLeft, std::function<void()> onReady, std::function<void()> onDone);
    void SetVisiable(bool value);
    MapLanternController& controller();

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    MapLanternView* makeCopy();
    void onPress(bool pressed) override;
    void onDragBy(engine::Vec2 delta);

    std::unique_ptr<MapLanternController> m_controller;
    engine::Ref<MapLanternView> mCurrentLantern;
    struct Sample {
        double at = 0;
        float dx = 0;
    };
    std::vector<Sample> m_drags;
    engine::Subscriptions m_subs;
};

void registerLanternComponents();

}  // namespace features::campaign
