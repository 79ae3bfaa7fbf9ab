/*
 * Models a drum of stage faces with two angles: a logical one turned by drags and flicks, and a
 * shown one derived from it through the rubber band or a snap. Touch input enters through the
 * controller, which scales pixels to degrees and either turns the drum directly or leaves a speed
 * for the inertia to spend frame by frame. The controller's update drives that inertia and the
 * slide of a switch. Faces load and give back their portraits separately, with a generation
 * counter sorting out late arrivals.
 */
#include "features/campaign/map_lantern.h"

#include <algorithm>
#include <cmath>

#include "script/easing.h"
#include "ui/widgets/ui_click_sound.h"

namespace features::campaign {

namespace {
constexpr double kSnapSeconds = 0.2;
constexpr float kBand = 30;

float wrap180(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}
}  // namespace

// Past an end the excess is squeezed so that it approaches kBand degrees, and the curve meets the
// plain angle at the end itself. With 6 faces a logical angle of -30 shows as 900 / 60 - 30 = -15.
float MapLantern::bandOf(float angle) const {
    const int32_t last = mAmount - 1;
    const float b = static_cast<float>(last) * step_();
    const auto k = static_cast<int32_t>(std::floor(angle * static_cast<float>(_max) / 360.0f));
    if (k < 0) return 900.0f / (kBand - angle) - kBand;
    if (k >= last) return b + kBand - 900.0f / (angle - b + kBand);
    return angle;
}

bool MapLantern::rotate(float angle) {
    if (mTween) {
        // A running snap stops where it had got to.
        mAngle = mShown;
        mTween.reset();
    }
    mAngle -= angle;
    const int32_t last = mAmount - 1;
    const auto k = static_cast<int32_t>(std::floor(mAngle * static_cast<float>(_max) / 360.0f));
    int32_t index;
    bool pastEnd;
    if (k < 0) {
        index = 0;
        pastEnd = true;
    } else if (k >= last) {
        index = last;
        pastEnd = true;
    } else {
        // The nearest face, a half going to the even neighbour.
        index = std::min(last, static_cast<int32_t>(
                                   std::nearbyint(mAngle * static_cast<float>(_max) / 360.0f)));
        pastEnd = false;
    }
    mShown = bandOf(mAngle);
    if (index != mCurrentIndex) {
        // The handler runs before mCurrentIndex changes, so one that calls currentIndex() still
        // reads the old stage; onFacesMove comes after the change.
        if (onIndexChange) onIndexChange(index);
        mCurrentIndex = index;
        if (onFacesMove) onFacesMove(index);
    }
    // Only the first turn after a settled state reports its direction, 1 or -1; the closing 0
    // comes when a snap has finished.
    if (angle != 0 && mRotationCorrect) {
        mRotationCorrect = false;
        if (onRotationCorrect) onRotationCorrect(angle > 0 ? 1 : -1);
    }
    return pastEnd;
}

void MapLantern::tweenBack() {
    const float from = mShown;
    // The logical angle jumps to the face at once and only mShown travels, so index 2 of 6 faces
    // gives 120 here while the drum is still turning.
    mAngle = static_cast<float>(mCurrentIndex) * step_();
    mTween = Tween{from, mAngle, 0};
}

void MapLantern::step(double dt) {
    if (!mTween) return;
    mTween->elapsed += dt;
    const double t = std::min(1.0, mTween->elapsed / kSnapSeconds);
    const float eased = script::Easing::getEase(script::Easing::Ease::BackOut)(static_cast<float>(t));
    mShown = mTween->from + (mTween->to - mTween->from) * eased;
    if (t >= 1.0) {
        // BackOut overshoots on its way, so the end value is set exactly. The tween is cleared
        // before the callback, which may then start another snap.
        mShown = mTween->to;
        mTween.reset();
        mRotationCorrect = true;
        if (onRotationCorrect) onRotationCorrect(0);
    }
}

void MapLantern::moveTo(int32_t index) {
    if (onIndexChange) onIndexChange(index);
    mCurrentIndex = index;
    if (onFacesMove) onFacesMove(index);
    tweenBack();
}

void MapLantern::toStage(int32_t index) {
    if (index < 0 || index >= mAmount) return;
    moveTo(index);
}

void MapLantern::setCurrentIndex(int32_t index) {
    if (index < 0 || index >= mAmount) return;
    mTween.reset();
    mCurrentIndex = index;
    mAngle = static_cast<float>(index) * step_();
    mShown = mAngle;
    // The faces still have to follow the jump, so this callback fires although onIndexChange
    // doesn't.
    if (onFacesMove) onFacesMove(index);
}

void MapLantern::reset() {
    mTween.reset();
    mAngle = mShown = 0;
    mCurrentIndex = 0;
    mRotationCorrect = true;
    if (onReset) onReset();
}

std::set<int32_t> MapLantern::shownFaces() const {
    std::set<int32_t> out;
    for (int32_t i = mCurrentIndex - 1; i <= mCurrentIndex + 1; ++i)
        if (i >= 0 && i < mAmount) out.insert(i);
    return out;
}

MapLantern::Darkness MapLantern::colouring() const {
    const float s = step_();
    // Each darkness is the distance from the shown angle to that face, counted in faces and capped
    // at 1. With 6 faces, index 1 and a shown angle of 75, current is 15 / 60 = 0.25, next is 45 /
    // 60 = 0.75 and previous is 1. The added 36 faces are then six full turns, which wrap180
    // removes.
    const float c = s * static_cast<float>(mCurrentIndex + 36);
    const float y = mShown;
    auto dark = [this](float d) {
        return std::clamp(std::fabs(wrap180(d)) * static_cast<float>(_max) / 360.0f, 0.0f, 1.0f);
    };
    Darkness t{dark(y + s - c), dark(y - c), dark(y - s - c)};
    // Pulled into the rubber band before the first face, the facing stage stays fully lit instead
    // of fading towards a neighbour that doesn't exist; the last face gets the same treatment.
    if (mCurrentIndex < 1 && t.previous < 1) {
        t.previous = 1;
        t.current = 0;
    }
    if (mCurrentIndex >= mAmount - 1 && t.next < 1) {
        t.next = 1;
        t.current = 0;
    }
    // Locks are applied last so that they override the end cases above.
    for (int32_t locked : mLockedIndices) {
        if (locked == mCurrentIndex - 1) t.previous = 1;
        else if (locked == mCurrentIndex) t.current = 1;
        else if (locked == mCurrentIndex + 1) t.next = 1;
    }
    return t;
}

int32_t MapLantern::getTextureIndex(int32_t index) const {
    const int32_t m = index % _max;
    return m < 0 ? m + _max : m;
}

float MapLantern::clampAngle(float angle, float from) {
    float a = std::fmod(angle - from, 360.0f);
    if (a < 0) a += 360.0f;
    return from + a;
}

void LanternInertia::flick(float pixelsPerSecond, float factor) {
    mSpeed = std::clamp(pixelsPerSecond * factor, -_maxSpeed, _maxSpeed);
}

void LanternInertia::update(MapLantern& lantern, double dt) {
    if (!mSpeed) return;
    const float before = *mSpeed;
    if (lantern.rotate(static_cast<float>(dt) * before)) {
        mSpeed.reset();
        lantern.tweenBack();
        return;
    }
    // Braking pulls towards zero from either side: at 1080 a flick of 720 degrees per second lasts
    // about 0.67 s. A sign change below means the brake has used up the speed.
    const float brake = _acceleration * static_cast<float>(dt);
    const float after = before > 0 ? before - brake : before + brake;
    mSpeed = after;
    if ((before > 0) != (after > 0)) {
        mSpeed.reset();
        lantern.tweenBack();
    }
}


namespace {
MapLanternController* gLanternController = nullptr;
}  // namespace

MapLanternController::MapLanternController(int32_t max) : mMax(max) { gLanternController = this; }

MapLanternController::~MapLanternController() {
    // Only the registered controller clears the pointer, so an older one going away doesn't
    // unregister a newer one.
    if (gLanternController == this) gLanternController = nullptr;
}

MapLanternController* MapLanternController::Instance() { return gLanternController; }

MapLantern& MapLanternController::currentLantern() {
    if (!mCurrentLantern) {
        if (makeLantern) mCurrentLantern = makeLantern();
        if (!mCurrentLantern) {
            mOwnLantern = std::make_unique<MapLantern>(mMax);
            mCurrentLantern = mOwnLantern.get();
        }
        // The home position is taken at creation, so _home has to be set before the first use.
        mPosition = _home;
    }
    return *mCurrentLantern;
}

void MapLanternController::sound(const char* path) const {
    if (playSound)
        playSound(path);
    else
        ui::UIClickSound::play(path);
}

void MapLanternController::press(int screenHeight) {
    mInertia.press();
    mFactor = LanternInertia::factorFor(screenHeight);
}

void MapLanternController::drag(float deltaX) {
    if (guiding()) return;
    currentLantern().rotate(deltaX * mFactor);
}

void MapLanternController::flick(float pixelsPerSecondX) {
    if (guiding()) return;
    mInertia._acceleration = _acceleration;
    mInertia._maxSpeed = _maxSpeed;
    mInertia.flick(pixelsPerSecondX, mFactor);
    sound(kFlickSound);
}

void MapLanternController::release() { currentLantern().tweenBack(); }

void MapLanternController::click() {
    if (!onLanternClick) return;
    onLanternClick();
    sound(kClickSound);
}

void MapLanternController::switchLantern(bool toLeft, std::function<void()> onReady,
                                         std::function<void()> onDone) {
    if (!mCurrentLantern) {
        if (onReady) onReady();
        if (onDone) onDone();
        return;
    }
    // A request during a running switch is dropped, and neither of its callbacks runs.
    if (mTweening) return;
    mTweening = true;
    Slide slide;
    slide.from = mPosition;
    slide.to = toLeft ? _positionLeft : _positionRight;
    slide.other = toLeft ? _positionRight : _positionLeft;
    slide.onReady = std::move(onReady);
    slide.onDone = std::move(onDone);
    mSlide = std::move(slide);
}

void MapLanternController::update(double dt) {
    if (mCurrentLantern) {
        mInertia.update(*mCurrentLantern, dt);
        // A lantern in a scene is stepped by its own component.
        if (mOwnLantern) mCurrentLantern->step(dt);
    }
    if (!mSlide) return;
    Slide& s = *mSlide;
    s.elapsed += dt;
    const double t = std::clamp((s.elapsed - s.delay) / kSlideSeconds, 0.0, 1.0);
    const auto lerp = [t](float a, float b) { return a + (b - a) * static_cast<float>(t); };
    mPosition = {lerp(s.from.x, s.to.x), lerp(s.from.y, s.to.y), lerp(s.from.z, s.to.z)};
    if (t < 1.0) return;
    if (s.out) {
        // Out of sight: emptied for the driver to set the new stages, then in from the
        // opposite side.
        mCurrentLantern->reset();
        mInertia.press();
        // The callback is taken out and the second leg set up before it runs, so the driver
        // refills a drum that is already reset and waiting out of sight.
        auto onReady = std::move(s.onReady);
        s.out = false;
        s.from = s.other;
        s.to = _home;
        s.delay = kSlideInDelay;
        s.elapsed = 0;
        mPosition = s.from;
        if (onReady) onReady();
        return;
    }
    // Moved out before the reset destroys the slide; with mTweening cleared as well, the handler
    // may start the next switch.
    auto onDone = std::move(s.onDone);
    mSlide.reset();
    mTweening = false;
    if (onDone) onDone();
}


void LanternSurface::setStageName(const std::string& name) {
    mName = name;
    mNameShown = !name.empty();
    if (!mNameShown) return;
    const float printed = measureText ? measureText(name) : 0.0f;
    const int height = static_cast<int>(std::ceil(printed + static_cast<float>(_nameBgHeightOffset)));
    mNameBgHeight = std::max(_nameBgMinHeight, height);
}

LanternSurface::Rect LanternSurface::uvOf(Rect p, int width, int height) {
    const float w = static_cast<float>(width < 1 ? 1 : width);
    const float h = static_cast<float>(height < 1 ? 1 : height);
    // Flips the origin from top left to bottom left: a 64 x 64 rectangle at the top of a 256 x 256
    // texture gets y = (256 - 0 - 64) / 256 = 0.75.
    return {p.x / w, (h - p.y - p.h) / h, p.w / w, p.h / h};
}

void LanternSurface::setHero(const std::string& resPath, Rect rect,
                             std::function<void(LanternSurface&)> onFinish) {
    if (!_hasHero) {
        mFrameShown = false;
        if (onFinish) onFinish(*this);
        return;
    }
    mHeroRes = resPath;
    mHeroRect = rect;
    if (active()) {
        load(std::move(onFinish));
    } else if (onFinish) {
        // The portrait waits until the face is shown.
        onFinish(*this);
    }
}

void LanternSurface::load(std::function<void(LanternSurface&)> onFinish) {
    // Raising the generation makes a pending load stale: its texture is given back on arrival and
    // its onFinish never runs.
    const int generation = ++*mGeneration;
    if (mHeroRes.empty() || !loadQueue) {
        release();
        mFrameShown = false;
        if (onFinish) onFinish(*this);
        return;
    }
    mFrameShown = true;
    std::weak_ptr<int> token = mGeneration;
    // The release is copied into the callback: a portrait that arrives after the face is gone
    // must not read the destroyed face to give its texture back.
    loadQueue(mHeroRes, [this, token, generation, releaseLate = releaseTexture,
                         onFinish = std::move(onFinish)](TexturePtr tex) {
        const auto live = token.lock();
        if (!live || *live != generation || !active()) {
            // Arrived after the face was destroyed, hidden or given another portrait.
            if (tex && releaseLate) releaseLate(tex);
            return;
        }
        // The old portrait stays up until the answer is here, and goes even when the new texture
        // failed to load.
        release();
        if (tex) {
            mTexture = std::move(tex);
            mHeroUV = uvOf(mHeroRect, mTexture->width, mTexture->height);
        }
        if (onPortrait) onPortrait(*this);
        if (onFinish) onFinish(*this);
    });
}

void LanternSurface::release() {
    if (!mTexture) return;
    if (releaseTexture) releaseTexture(mTexture);
    mTexture.reset();
    if (onPortrait && !mDestroyed) onPortrait(*this);
}

void LanternSurface::setShown(bool shown) {
    if (mDestroyed || shown == mShown) return;
    mShown = shown;
    if (shown) {
        if (mEnabled && _hasHero) load(nullptr);
    } else {
        // A load still under way becomes stale, so it can't leave a texture on a hidden face;
        // mHeroRes stays for the next showing.
        ++*mGeneration;
        release();
    }
}

void LanternSurface::setEnabled(bool enabled) {
    if (mDestroyed || enabled == mEnabled) return;
    mEnabled = enabled;
    if (!enabled) {
        ++*mGeneration;
        release();
    } else if (mShown && _hasHero) {
        load(nullptr);
    }
}

void LanternSurface::destroy() {
    if (mDestroyed) return;
    // Set before release() so that no onPortrait call reaches the owner during teardown; dropping
    // the counter afterwards expires the token held by pending loads.
    mDestroyed = true;
    ++*mGeneration;
    release();
    mGeneration.reset();
}

}  // namespace features::campaign
