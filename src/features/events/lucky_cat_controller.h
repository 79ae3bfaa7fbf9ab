// The lucky cat in the 3D scene: it stands, plays a draw and then a reward animation for every
// purchase, throws coins (an effect that goes 3 s later) with their sound, and lets the player
// buy by pulling its paw downwards, once per press. The panel hears of a pull and of the
// reward's end, when the cat stands again.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"

namespace engine {
class Animation;
class BoxCollider;
class GameObject;
}  // namespace engine

namespace features::events {

class LuckyCatController : public engine::Behaviour {
public:
    static constexpr const char* kPrefab = "LuckyCatPrefab";
    static constexpr const char* kCoinEffect = "effects/UI/UI_zhaocaimao_001/UI_zhaocaimao_001";
    static constexpr const char* kDrawSound = "audio/sound/zc_mao";
    static constexpr const char* kOneCoinSound = "audio/sound/dl_tongqian";
    static constexpr const char* kManyCoinSound = "audio/sound/zc_shici";
    static constexpr double kCoinSoundDelay = 0.1;
    static constexpr double kCoinEffectSeconds = 3;

    // The template's fields (names as the prefab writes them).
    engine::Ref<engine::Animation> catAnimation;
    std::string animStand;
    std::string animChoujiang;  // the draw
    std::string animJiangli;    // the reward
    engine::Ref<engine::BoxCollider> catHand;

    // A new cat from the prefab under `parent` (zero position, no rotation, unit scale), set up
    // with the panel's callbacks; null, with a log line, when the prefab does not build.
    static LuckyCatController* Get(engine::GameObject* parent, std::function<void()> onLucky,
                                   std::function<void()> onFinish);
    void init(std::function<void()> onLucky, std::function<void()> onFinish);
    // The draw animation and its sound for a purchase of `count`.
    void playLucky(int count);

    void onCJFinish();
    void onJLFinish();

    engine::GameObject* particle() const { return mParticle.get(); }
    bool dispatched() const { return mDispatched; }

    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    // The clips become the cat's own copies before events are added: a clip asset is shared by
    // every cat the prefab makes, and an event left on it by an earlier cat would fire again.
    void ownClips();

    engine::Ref<engine::GameObject> mParticle;
    std::function<void()> mOnLucky;
    std::function<void()> mOnFinish;
    bool mDispatched = false;
    bool mIsOneTimes = true;
};

}  // namespace features::events
