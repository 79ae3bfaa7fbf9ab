// The rotating-lantern stage selector's drum: the angle model with its rubber-band ends, the
// facing stage, the faces shown around it, the snap back to a face (0.2 s, BackOut) and the
// darkness of the three faces around the viewer; and the controller's flick inertia with
// braking. Plain classes stepped with the frame time, so a drag and a flick can be driven by
// tests; the scene parts (faces, textures, colliders) build on them.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace features::campaign {

class MapLantern {
public:
    explicit MapLantern(int32_t max = 6) : _max(max < 1 ? 1 : max) {}

    std::function<void(int32_t)> onIndexChange;
    std::function<void(int32_t)> onRotationCorrect;
    // For the scene that places the faces: the centre of the shown faces moved (after
    // onIndexChange), and every face must go (reset).
    std::function<void(int32_t)> onFacesMove;
    std::function<void()> onReset;

    int32_t amount() const { return mAmount; }
    void setAmount(int32_t amount) { mAmount = amount < 1 ? 1 : amount; }
    void setLockedIndices(std::vector<int32_t> locked) { mLockedIndices = std::move(locked); }
    int32_t currentIndex() const { return mCurrentIndex; }
    // Jumps without animation or callback; ignored out of range.
    void setCurrentIndex(int32_t index);
    std::vector<int32_t> getCurrentIndices() const {
        return {mCurrentIndex - 1, mCurrentIndex, mCurrentIndex + 1};
    }
    // The faces shown: the current stage and its neighbours.
    std::set<int32_t> shownFaces() const;

    void toStage(int32_t index);
    void next() { toStage(mCurrentIndex + 1); }
    void previous() { toStage(mCurrentIndex - 1); }
    // One drag step; true when the turn went past either end.
    bool rotate(float angle);
    void tweenBack();
    void reset();
    // Advances a running snap by the frame time.
    void step(double dt);

    // The drum's shown angle (degrees) and the logical one.
    float shownAngle() const { return mShown; }
    float logicalAngle() const { return mAngle; }
    bool settled() const { return mRotationCorrect; }
    bool snapping() const { return mTween.has_value(); }

    // The darkness (0 facing, 1 a stage or more away or locked) of the previous, current and
    // next faces at the shown angle.
    struct Darkness {
        float previous = 1, current = 0, next = 1;
    };
    Darkness colouring() const;

    int32_t getTextureIndex(int32_t index) const;
    static float clampAngle(float angle, float from);

private:
    float step_() const { return 360.0f / static_cast<float>(_max); }
    // The angle the drum shows for a logical angle (the rubber band beyond the ends).
    float bandOf(float angle) const;
    void moveTo(int32_t index);

    int32_t _max;
    int32_t mAmount = 2;
    int32_t mCurrentIndex = 0;
    float mAngle = 0;
    float mShown = 0;
    bool mRotationCorrect = true;
    std::vector<int32_t> mLockedIndices;
    struct Tween {
        float from = 0, to = 0;
        double elapsed = 0;
    };
    std::optional<Tween> mTween;
};

// The flick inertia of the controller: a speed in degrees per second braked by the
// acceleration; a turn past an end or a speed crossing zero stops it and snaps the drum.
class LanternInertia {
public:
    float _acceleration = 1080;
    float _maxSpeed = 720;

    // Degrees per pixel for the screen height; a height below 1 counts as 1.
    static float factorFor(int screenHeight) {
        return 180.0f / static_cast<float>(screenHeight < 1 ? 1 : screenHeight);
    }
    void press() { mSpeed.reset(); }
    void flick(float pixelsPerSecond, float factor);
    bool running() const { return mSpeed.has_value(); }
    float speed() const { return mSpeed.value_or(0); }
    // One frame: turns the lantern, brakes, stops and snaps at an end or a zero crossing.
    void update(MapLantern& lantern, double dt);

private:
    std::optional<float> mSpeed;
};


// The lantern controller's touch handling on the working copy of the drum: a press stops the
// inertia and takes the degrees per pixel from the screen height, a drag turns, a flick starts
// braked inertia with its sound, a release snaps, a click calls the handler with the button
// sound; drags and flicks are ignored while a guide runs. A switch slides the lantern out to
// one side (0.2 s), resets it for the driver to refill, and slides it in from the other side
// after 0.1 s (0.2 s). Stepped with the frame time.
class MapLanternController {
public:
    struct Position {
        float x = 0, y = 0, z = 0;
        bool operator==(const Position&) const = default;
    };
    static constexpr const char* kFlickSound = "audio/sound/h_denglong";
    static constexpr const char* kClickSound = "audio/sound/dj_anniu";
    static constexpr double kSlideSeconds = 0.2;
    static constexpr double kSlideInDelay = 0.1;

    explicit MapLanternController(int32_t max = 6);
    ~MapLanternController();
    MapLanternController(const MapLanternController&) = delete;
    MapLanternController& operator=(const MapLanternController&) = delete;

    // The controller while it exists.
    static MapLanternController* Instance();

    float _acceleration = 1080;
    float _maxSpeed = 720;
    Position _positionLeft{-640, 0, 0};
    Position _positionRight{640, 0, 0};
    // The template's local position, where the working copy rests.
    Position _home{};
    std::function<void()> onLanternClick;
    // True while a tutorial guide runs; drags and flicks are then ignored.
    std::function<bool()> isGuiding;
    // Plays a one-shot sound by path; unset, the controls' interface sound player plays it.
    std::function<void(const std::string&)> playSound;

    // Makes the working copy in a scene, which then owns and steps it; unset, the controller
    // keeps a plain one of its own.
    std::function<MapLantern*()> makeLantern;

    // The working copy of the lantern, made on first use.
    MapLantern& currentLantern();
    bool hasLantern() const { return mCurrentLantern != nullptr; }
    Position lanternPosition() const { return mPosition; }
    bool switching() const { return mTweening; }
    bool inertiaRunning() const { return mInertia.running(); }
    float factor() const { return mFactor; }
    void SetVisiable(bool value) { mVisible = value; }
    bool visible() const { return mVisible; }

    void press(int screenHeight);
    void drag(float deltaX);
    void flick(float pixelsPerSecondX);
    void release();
    void click();
    void switchLantern(bool toLeft, std::function<void()> onReady, std::function<void()> onDone);
    // One frame: inertia, the running snap and the running switch.
    void update(double dt);

private:
    bool guiding() const { return isGuiding && isGuiding(); }
    void sound(const char* path) const;

    int32_t mMax;
    std::unique_ptr<MapLantern> mOwnLantern;
    MapLantern* mCurrentLantern = nullptr;
    LanternInertia mInertia;
    float mFactor = 180.0f;
    bool mVisible = true;
    bool mTweening = false;
    Position mPosition{};
    struct Slide {
        Position from, to;
        double delay = 0, elapsed = 0;
        bool out = true;
        std::function<void()> onReady, onDone;
        Position other;
    };
    std::optional<Slide> mSlide;
};


// One face of the lantern: its background UV rectangle, the stage name with a backing that
// grows with the printed text, the lock mark, and the portrait, which the face loads while it
// is shown, owns, and releases as soon as it is hidden or destroyed. The texture queue and
// the text measure are given by the scene that places the face.
class LanternSurface {
public:
    struct Texture {
        std::string name;
        int width = 0, height = 0;
        // The loaded texture of the scene that made it.
        std::shared_ptr<void> native;
    };
    using TexturePtr = std::shared_ptr<Texture>;
    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Rect&) const = default;
    };
    // Queues a texture by name; the callback receives it (none when it cannot be loaded).
    std::function<void(const std::string&, std::function<void(TexturePtr)>)> loadQueue;
    std::function<void(const TexturePtr&)> releaseTexture;
    // The printed height of a name in the name label.
    std::function<float(const std::string&)> measureText;
    // The portrait texture was taken or given back.
    std::function<void(LanternSurface&)> onPortrait;

    bool _hasHero = true;  // the template has a portrait widget
    int _nameBgHeightOffset = 0;
    int _nameBgMinHeight = 0;

    ~LanternSurface() { destroy(); }

    void setBackgroundUV(Rect uv) { mBackgroundUV = uv; }
    Rect backgroundUV() const { return mBackgroundUV; }
    void setStageName(const std::string& name);
    const std::string& stageName() const { return mName; }
    bool nameShown() const { return mNameShown; }
    int nameBackgroundHeight() const { return mNameBgHeight; }
    void setLocked(bool locked) { mLocked = locked; }
    bool lockShown() const { return mLocked; }

    void setHero(const std::string& resPath, Rect rect,
                 std::function<void(LanternSurface&)> onFinish);
    // The face shown or hidden, enabled or disabled; shown again, it loads its portrait again.
    void setShown(bool shown);
    void setEnabled(bool enabled);
    void destroy();
    bool alive() const { return !mDestroyed; }

    const TexturePtr& texture() const { return mTexture; }
    const std::string& heroRes() const { return mHeroRes; }
    Rect heroUV() const { return mHeroUV; }
    bool frameShown() const { return mFrameShown; }
    // The UV rectangle of a pixel rectangle (origin top left) of a w x h texture.
    static Rect uvOf(Rect pixels, int width, int height);

private:
    bool active() const { return !mDestroyed && mEnabled && mShown; }
    void load(std::function<void(LanternSurface&)> onFinish);
    void release();

    Rect mBackgroundUV{0, 0, 1, 1};
    std::string mName;
    bool mNameShown = false;
    int mNameBgHeight = 0;
    bool mLocked = false;
    std::string mHeroRes;
    Rect mHeroRect;
    Rect mHeroUV{0, 0, 1, 1};
    TexturePtr mTexture;
    bool mFrameShown = false;
    bool mShown = false;
    bool mEnabled = true;
    bool mDestroyed = false;
    // Bumped by each load, hide and destroy, so a texture arriving late is recognised.
    std::shared_ptr<int> mGeneration = std::make_shared<int>(0);
};

}  // namespace features::campaign
