// The one 3D backdrop where a hero's picture stands on a textured quad before a perspective
// camera: the picture scales in when shown and slides out sideways when hidden (the next one
// scaling in after it), can be greyed or drawn as a dark silhouette, carries an effect, and the
// camera moves between a focused and an unfocused pose along a clip.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"

namespace engine {
class Animation;
class Camera;
class GameObject;
class TemplateAsset;
class Texture;
class Transform;
}  // namespace engine

namespace assets {
class Image3D;
}

namespace features::heroes {

class Hero3DScene : public engine::Behaviour {  // the component's template name
public:
    static constexpr const char* kEvoEffect = "effects/UI/UI_Wjjinjie";
    static constexpr double kShowSeconds = 0.3;
    static constexpr double kSlideSeconds = 0.2;
    static constexpr double kEvoEffectSeconds = 1.5;

    engine::Ref<engine::Camera> camera3D;
    engine::Ref<engine::Animation> animationCamera;
    std::string animationCameraName;
    engine::Ref<engine::Transform> heroRoot;
    engine::Ref<assets::Image3D> image;
    engine::Ref<engine::GameObject> HeroEffect;
    engine::Ref<engine::GameObject> HeroEvoEffect;

    // The live scene, or null.
    static Hero3DScene* Instance();

    void SetFocus(bool focus, bool anim);
    void ShowHero(std::shared_ptr<engine::Texture> tex);
    void HideHero(std::shared_ptr<engine::Texture> tex, const std::string& leftOrRight,
                  bool HeroNull = false);
    void ChangeTex(std::shared_ptr<engine::Texture> tex, bool HeroNull);
    bool InspectArmHeroMoving() const { return ArmHeroMoving; }
    // An empty path takes the current effect away and loads nothing.
    void SetEffect(const std::string& path);
    void onHeroEvoEffeft();  // the name other code uses

    bool focus() const { return mFocus; }
    float buffDistance() const { return mBuffDistance; }
    engine::GameObject* effectContainer() const { return m_effectContainer.get(); }
    int effectRequests() const { return mTag1; }
    int effectAnswers() const { return mTag2; }

    void awake() override;
    void start() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    // The quad's picture goes back to the texture loader (which ignores pictures it did not
    // lend) and leaves the quad.
    void releaseShownTexture();
    void destroyEffect();
    void releaseEffectTemplate();
    void endSlideOut();

    bool mFocus = false;
    float mBuffDistance = 0;
    bool ArmHeroMoving = false;
    std::shared_ptr<engine::Texture> mCurrentTex;
    float color90to255 = 90.0f / 255.0f;
    bool mHeroPosNull = false;
    bool mSoulNull = false;
    std::shared_ptr<engine::TemplateAsset> mEffect;
    engine::Ref<engine::GameObject> m_effectContainer;
    int mTag1 = 0;
    int mTag2 = 0;
};

}  // namespace features::heroes
