// Timed effects on a camera: `EffectControler` counts a delay and a play time and removes
// itself when the time is over; the camera image effects derived from it rework each rendered
// frame with a shader: a radial blur, a fade to a colour, a blur that can freeze into a cached
// picture, and a simple depth of field.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/camera.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Material;
class RenderTexture;
class Shader;
}  // namespace engine

namespace assets {

class EffectControler : public engine::Behaviour {  // the name other code uses
public:
    using EffectFinishCallBack = std::function<void()>;

    void Reset();
    void Register(EffectFinishCallBack callback) { mCallBack = std::move(callback); }
    void Play(float time);
    void Dely(float time) { mDelyTime = time; }
    void Stop();
    bool isPlaying() const { return mIsPlay; }
    bool isDelying() const { return mDelyPassTime < mDelyTime; }
    // Time played over play time, at most 1; 0 without a play time.
    float GetPastTimePresent() const;
    float passTime() const { return mPassTime; }
    float playTime() const { return mPlayTime; }

    // Removes this component (not its object).
    void Destory();

    // The effect of type T on the camera's object (added when missing), disabled; the caller
    // sets it up and plays it.
    template <typename T>
    static T* CreateEffect(engine::Camera& camera) {
        T* effect = camera.getComponent<T>();
        if (!effect) effect = camera.gameObject()->addComponent<T>();
        effect->setEnabled(false);
        return effect;
    }
    // The same on the main camera; none without one.
    template <typename T>
    static T* CreateEffect() {
        engine::Camera* camera = engine::Camera::main();
        return camera ? CreateEffect<T>(*camera) : nullptr;
    }

    void update() override;

protected:
    float mPlayTime = 0;
    float mPassTime = 0;
    float mDelyTime = 0;
    float mDelyPassTime = 0;
    bool mIsPlay = false;
    EffectFinishCallBack mCallBack;
};

class ImageEffectBase : public EffectControler, public engine::ImageEffect {
public:
    std::shared_ptr<engine::Shader> shader;
    bool isSupported = true;
    bool supportHDRTextures = false;

    // The material of the shader, made on first use.
    engine::Material* material();
    bool CheckSupport(bool needDepth);
    std::shared_ptr<engine::Material> CheckShaderAndCreateMaterial(
        const std::shared_ptr<engine::Shader>& s, const std::shared_ptr<engine::Material>& m);

    void start() override;
    void onDisable() override;

protected:
    // Looks the shader up by name, or disables the effect on a device without render textures.
    bool startWithShader(const char* shaderName);
    static void copy(const std::shared_ptr<engine::RenderTexture>& source,
                     engine::RenderTexture* destination);

    std::shared_ptr<engine::Material> mMaterial;
};

class RadiationBlur : public ImageEffectBase {
public:
    static constexpr const char* kShader = "ImageEffect/RadiationBlur";
    float _amountX = 0.8f;
    float _amountY = 0.8f;
    engine::Vec2 _center{0.5f, 0.5f};
    float _centerRadio = 1;
    engine::Vec2 _setpSample{0.01f, 0.01f};

    void start() override;
    void onRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                       engine::RenderTexture* destination) override;
};

class BlendColor : public ImageEffectBase {
public:
    static constexpr const char* kShader = "ImageEffect/BlendColor";
    enum MaskTween { OPEN_MASK = 0, CLOSE_MASK = 1, OPEN_AND_CLOSE = 2 };

    engine::Color _blendColor{0, 0, 0, 0};
    float _blendAlpha = 0;
    float _openMaskTime = 0;
    float _closeMaskTime = 0;
    MaskTween _maskTween = OPEN_AND_CLOSE;

    void OpenMask(float time);
    void CloseMask(float time);
    // The alpha of this moment by the mode.
    float currentAlpha() const;

    void start() override;
    void onRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                       engine::RenderTexture* destination) override;
};

class BlurScene : public ImageEffectBase {
public:
    static constexpr const char* kShader = "ImageEffect/BlurScene";
    static constexpr int kCacheSide = 256;

    bool IsStatic() const { return _isStatic; }
    // True makes the cache texture; false destroys it at once.
    void setIsStatic(bool isStatic);
    bool isCached() const { return _isCached; }
    const std::shared_ptr<engine::RenderTexture>& cache() const { return _rt; }

    void start() override;
    void onDisable() override;
    void onRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                       engine::RenderTexture* destination) override;

private:
    void dropCache();

    std::shared_ptr<engine::RenderTexture> _rt;
    bool _isStatic = false;
    bool _isCached = false;
};

class DepthOfFieldSimple : public ImageEffectBase {
public:
    static constexpr const char* kShader = "Hidden/Dof/DofSimple";
    float Distance = 100;
    float Range = 100;
    float onePixelWidth = 1.0f / 512;
    float onePixelHeight = 1.0f / 512;
    bool _stayStatic = false;

    int computeCount() const { return m_computes; }

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                       engine::RenderTexture* destination) override;

private:
    std::shared_ptr<engine::RenderTexture> _dofRT;
    std::shared_ptr<engine::RenderTexture> _blurRT;
    engine::Vec3 _lastCamearPosition{0, 0, 0};  // the name other code uses
    engine::DepthTextureMode _depthMode = engine::DepthTextureMode::None;
    int m_computes = 0;
};

}  // namespace assets
