/*
 * Runs timed effects and filters each rendered camera image through a shader until the play time
 * is over. Delay, play time and elapsed time live in the base class, where update() advances them;
 * the image effects read the same fields in onRenderImage() to work out their strength, and copy
 * the image through unchanged while delayed or without a material. The shader is looked up in
 * start() and the material is built when first needed, dropped on disable and built again later. A
 * reused component keeps its old progress and callback, so Reset() belongs before the new set-up
 * and Play().
 */
#include "assets/effects/image_effects.h"

#include "engine/device.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <algorithm>

namespace assets {

// --- EffectControler ---

void EffectControler::Reset() {
    // Clears the callback along with the timers, so whatever Register() and Dely() set before this
    // call is lost. The enabled state is not touched.
    mCallBack = nullptr;
    mIsPlay = false;
    mPlayTime = mPassTime = mDelyTime = mDelyPassTime = 0;
}

void EffectControler::Play(float time) {
    // Elapsed time and delay progress are left alone: after a partial run, Play() carries on from
    // the old mPassTime unless Reset() or Stop() came first.
    mPlayTime = time;
    mIsPlay = true;
    setEnabled(true);
}

void EffectControler::Destory() {
    engine::destroy(this);
}

void EffectControler::Stop() {
    // Only elapsed time is rewound. The delay progress, the callback and the component itself
    // remain, so a later Play() does not wait through a finished delay again.
    mPassTime = 0;
    mIsPlay = false;
}

float EffectControler::GetPastTimePresent() const {
    if (mPlayTime <= 0) return 0;
    return std::min(1.0f, mPassTime / mPlayTime);
}

void EffectControler::update() {
    if (!mIsPlay) return;
    const float dt = static_cast<float>(world().time().deltaTime());
    // The frame that completes the delay adds nothing to the play time. With a delay of 0.05 and
    // frames of 0.02, three frames are spent waiting (0.02, 0.04, 0.06) and the fourth is the
    // first to count as played.
    if (mDelyPassTime < mDelyTime) {
        mDelyPassTime += dt;
        return;
    }
    mPassTime += dt;
    if (mPassTime > mPlayTime) {
        // Cleared before the callback, which therefore sees isPlaying() as false. The component is
        // destroyed after the callback whatever that does, so calling Play() from inside it does
        // not keep the effect.
        mIsPlay = false;
        if (mCallBack) mCallBack();
        engine::destroy(this);
    }
}

// --- ImageEffectBase ---

engine::Material* ImageEffectBase::material() {
    // Returns null without a shader, which callers must check. An existing material is returned
    // without comparing its shader, unlike in CheckShaderAndCreateMaterial().
    if (!mMaterial && shader) {
        mMaterial = std::make_shared<engine::Material>(shader);
        mMaterial->setHideFlags(engine::HideFlags::HideAndDontSave);
    }
    return mMaterial.get();
}

bool ImageEffectBase::CheckSupport(bool needDepth) {
    isSupported = true;
    supportHDRTextures = engine::Device::supportsHalfFloatRenderTextures();
    if (!engine::Device::supportsImageEffects() || !engine::Device::supportsRenderTextures() ||
        (needDepth && !engine::Device::supportsDepthRenderTextures())) {
        isSupported = false;
        setEnabled(false);
        return false;
    }
    // Depth is OR-ed into the camera's mode so that flags set by others survive, and repeating the
    // call changes nothing.
    if (needDepth)
        if (auto* camera = getComponent<engine::Camera>())
            camera->setDepthTextureMode(camera->depthTextureMode() | engine::DepthTextureMode::Depth);
    return true;
}

std::shared_ptr<engine::Material> ImageEffectBase::CheckShaderAndCreateMaterial(
    const std::shared_ptr<engine::Shader>& s, const std::shared_ptr<engine::Material>& m) {
    if (!s) {
        engine::Log::errorf("Missing shader in {}", gameObject()->name());
        setEnabled(false);
        return nullptr;
    }
    // Handing back a material that already uses this shader lets a caller run this check every
    // frame without building a new one each time.
    if (m && m->shader() == s) return m;
    if (!s->isSupported()) {
        setEnabled(false);
        return nullptr;
    }
    auto made = std::make_shared<engine::Material>(s);
    made->setHideFlags(engine::HideFlags::HideAndDontSave);
    return made;
}

void ImageEffectBase::start() {
    if (!engine::Device::supportsImageEffects() || !shader || !shader->isSupported())
        setEnabled(false);
}

void ImageEffectBase::onDisable() {
    // The shader pointer is kept, so material() can build a replacement once the effect is enabled
    // again.
    if (mMaterial) mMaterial->destroy();
    mMaterial.reset();
}

bool ImageEffectBase::startWithShader(const char* shaderName) {
    if (!engine::Device::supportsRenderTextures()) {
        setEnabled(false);
        return false;
    }
    shader = engine::Shader::find(shaderName);
    // The qualified call matters: derived start() overrides call this function, and a virtual
    // start() here would lead back to them and recurse without end.
    ImageEffectBase::start();
    return enabled();
}

void ImageEffectBase::copy(const std::shared_ptr<engine::RenderTexture>& source,
                           engine::RenderTexture* destination) {
    engine::Graphics::blit(source, destination);
}

// --- RadiationBlur ---

void RadiationBlur::start() { startWithShader(kShader); }

void RadiationBlur::onRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                                  engine::RenderTexture* destination) {
    _setpSample = engine::Vec2(_amountX, _amountY);
    // The material is tested last, so none is created while the effect is delayed or both amounts
    // are zero.
    if (isDelying() || (_amountX == 0 && _amountY == 0) || !material()) {
        copy(source, destination);
        return;
    }
    // Fades from 1 to 0 over the play time: 0.5 played out of 2 gives 0.75. Without a play time it
    // stays at 1, which also avoids dividing by zero.
    _centerRadio = mPlayTime <= 0 ? 1 : std::max(0.0f, 1 - mPassTime / mPlayTime);
    engine::Material* m = material();
    m->setVector("_stepSample", engine::Vec4(_setpSample.x / 10, _setpSample.y / 10, 0, 0));
    m->setVector("_center", engine::Vec4(_center.x, _center.y, 0, 0));
    m->setFloat("_radio", _centerRadio);
    engine::Graphics::blit(source, destination, m);
}

// --- BlendColor ---

void BlendColor::start() { startWithShader(kShader); }

void BlendColor::OpenMask(float time) {
    _openMaskTime = time;
    setEnabled(true);
    // The play time is far longer than the fade, so the base timer does not remove the effect when
    // the fade completes; currentAlpha() then holds at 1 until CloseMask() takes over.
    mPlayTime = 999999;
    mPassTime = 0;
    mIsPlay = true;
    _maskTween = OPEN_MASK;
}

void BlendColor::CloseMask(float time) {
    _closeMaskTime = time;
    setEnabled(true);
    // Here play time and fade time are equal, so update() runs the callback and removes the
    // component once the mask has faded out.
    mPlayTime = time;
    mIsPlay = true;
    _maskTween = CLOSE_MASK;
    mPassTime = 0;
}

float BlendColor::currentAlpha() const {
    switch (_maskTween) {
        case OPEN_MASK:
            return _openMaskTime <= 0 ? 0 : std::min(1.0f, mPassTime / _openMaskTime);
        case CLOSE_MASK:
            return _closeMaskTime <= 0 ? 0 : std::max(0.0f, 1 - mPassTime / _closeMaskTime);
        case OPEN_AND_CLOSE: {
            const float p = GetPastTimePresent();
            // Rises in the first half and falls in the second. With a play time of 2, the alpha is
            // 0.5 at 0.5, 1 at 1 and 0.5 again at 1.5.
            return mPassTime < mPlayTime / 2 ? 2 * p : 2 * (1 - p);
        }
    }
    return _blendAlpha;
}

void BlendColor::onRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                               engine::RenderTexture* destination) {
    if (isDelying() || !material()) {
        copy(source, destination);
        return;
    }
    _blendAlpha = currentAlpha();
    // The alpha is overwritten on each filtered frame; callers choose only the red, green and blue
    // of _blendColor.
    _blendColor.a = _blendAlpha;
    material()->setColor("_blendColor", _blendColor);
    engine::Graphics::blit(source, destination, material());
}

// --- BlurScene ---

void BlurScene::start() { startWithShader(kShader); }

void BlurScene::setIsStatic(bool isStatic) {
    _isStatic = isStatic;
    if (isStatic) {
        // Passing true again keeps an already cached picture. To capture a new one, pass false
        // first, which drops the cache.
        if (!_rt) _rt = std::make_shared<engine::RenderTexture>(kCacheSide, kCacheSide, 0);
    } else {
        dropCache();
    }
}

void BlurScene::dropCache() {
    if (_rt) _rt->destroy();
    _rt.reset();
    _isCached = false;
}

void BlurScene::onDisable() {
    dropCache();
    ImageEffectBase::onDisable();
}

void BlurScene::onRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                              engine::RenderTexture* destination) {
    if (isDelying() || !material()) {
        copy(source, destination);
        return;
    }
    if (!_isStatic) {
        engine::Graphics::blit(source, destination, material());
        return;
    }
    if (!_isCached) {
        // onDisable() drops the texture but leaves _isStatic set, so it may have to be made again
        // here.
        if (!_rt) _rt = std::make_shared<engine::RenderTexture>(kCacheSide, kCacheSide, 0);
        // The blur shader runs once, into the small cache; later frames only stretch that picture
        // to the destination.
        engine::Graphics::blit(source, _rt.get(), material());
        _isCached = true;
    }
    engine::Graphics::blit(_rt, destination);
}

// --- DepthOfFieldSimple ---

void DepthOfFieldSimple::start() {
    CheckSupport(true);
    shader = engine::Shader::find(kShader);
    mMaterial = CheckShaderAndCreateMaterial(shader, mMaterial);
}

void DepthOfFieldSimple::onEnable() {
    // The mode must be saved before CheckSupport() adds the depth flag, otherwise onDisable()
    // would restore a mode that still has it.
    if (auto* camera = getComponent<engine::Camera>()) _depthMode = camera->depthTextureMode();
    CheckSupport(true);
}

void DepthOfFieldSimple::onDisable() {
    if (auto* camera = getComponent<engine::Camera>()) camera->setDepthTextureMode(_depthMode);
    ImageEffectBase::onDisable();
}

void DepthOfFieldSimple::onDestroy() {
    // Both textures came from getTemporary() and are held across frames and disables, so they are
    // handed back here.
    if (_blurRT) engine::RenderTexture::releaseTemporary(_blurRT);
    if (_dofRT) engine::RenderTexture::releaseTemporary(_dofRT);
    _blurRT.reset();
    _dofRT.reset();
}

void DepthOfFieldSimple::onRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                                       engine::RenderTexture* destination) {
    // Repeated per frame because onDisable() drops the material.
    mMaterial = CheckShaderAndCreateMaterial(shader, mMaterial);
    if (!mMaterial) {
        isSupported = false;
        setEnabled(false);
        // The source is still copied, so this frame has an image although the effect turns itself
        // off.
        copy(source, destination);
        return;
    }
    if (_stayStatic) {
        const engine::Vec3 position = gameObject()->transform().localPosition();
        // An unchanged local position reuses the last result. The _dofRT test forces a first
        // computation even for a camera at 0,0,0, the initial value of the remembered position.
        if (position == _lastCamearPosition && _dofRT) {
            engine::Graphics::blit(_dofRT, destination);
            return;
        }
        _lastCamearPosition = position;
    }
    if (!_blurRT)
        _blurRT = engine::RenderTexture::getTemporary(source->width() / 2, source->height() / 2, 0);
    if (!_dofRT) _dofRT = engine::RenderTexture::getTemporary(source->width(), source->height(), 0);
    mMaterial->setVector("offsets", engine::Vec4(onePixelWidth, onePixelHeight, 0, 0));
    // Pass 0 must come first: it fills the half-size blur texture that pass 1 reads as _BlurTex
    // together with the sharp source.
    engine::Graphics::blit(source, _blurRT.get(), mMaterial.get(), 0);
    mMaterial->setFloat("Distance", Distance);
    mMaterial->setFloat("Range", Range);
    mMaterial->setTexture("_BlurTex", _blurRT);
    engine::Graphics::blit(source, _dofRT.get(), mMaterial.get(), 1);
    engine::Graphics::blit(_dofRT, destination);
    // Counts computed frames only; frames served from _dofRT return earlier.
    ++m_computes;
}

}  // namespace assets
