// The assistant figure a screen can carry: an animated guide character whose head, chest and
// legs react to a touch with a short pose and a sound before it returns to its idle loop.
// `AssistantCreator` on a screen object makes the figure from its model resource.
#pragma once

#include <vector>
#include <cstdint>
#include <map>

#include "core/mono_base.h"
#include "engine/animation.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"

namespace features::guide {

class Assistant : public core::MonoBase {
public:
    static constexpr const char* kResource = "zhushou/zhushou";
    enum class AnimationIndex : int { Idle = 0, Head = 1, Chest = 2, Leg = 3 };

    // Passes the depth to the model's render-queue fixer on the same object, when there is one.
    int Depth() const { return depth; }
    void Depth(int value);
    // Moves the three touch colliders' centres to z = value.
    int ColliderDepth() const { return colliderDepth; }
    void ColliderDepth(int value);

    // Shows the pose's model (hiding the one on show) in the wrap mode; a pose played once
    // returns to the idle loop after its clip's length.
    void playAnimation(AnimationIndex index, engine::WrapMode mode);
    // A touch: the head, chest or leg area plays its pose once with its sound; anything else
    // the idle pose.
    void onPlay(engine::GameObject* touched);
    void onAnimFinished();
    AnimationIndex current() const { return mPreAnim; }

    void start() override;
    static void describe(engine::Fields& f);

private:
    engine::GameObject* modelOf(AnimationIndex index) const;

    std::vector<engine::Ref<engine::GameObject>> models;
    engine::Ref<engine::GameObject> head, chest, leg;
    int depth = 0;
    int colliderDepth = 0;
    std::map<AnimationIndex, engine::Ref<engine::GameObject>> mModels;
    AnimationIndex mPreAnim = AnimationIndex::Idle;
    engine::Subscriptions m_subs;
};

// Puts the assistant under its object when it starts, at the creator's render depth.
class AssistantCreator : public core::MonoBase {
public:
    int depth = 0;
    Assistant* assistant() const { return m_assistant.get(); }

    void start() override;
    static void describe(engine::Fields& f);

private:
    engine::Ref<Assistant> m_assistant;
};

// The overlay's own assistant: the small figure that nods beside the guide's talk, its model
// made under this object when it starts and its animation looped.
class GuideAssistant : public core::MonoBase {
public:
    static constexpr const char* kResource = "zhushou/zhushou_dj_ok";
    engine::GameObject* model() const { return m_model.get(); }
    void start() override;

private:
    engine::Ref<engine::GameObject> m_model;
};

void registerAssistantComponents();

}  // namespace features::guide
