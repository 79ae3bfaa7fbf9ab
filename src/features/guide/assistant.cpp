/*
 * Runs a touchable figure that has one model object per pose and swaps between them. A click on an
 * area reaches onPlay, which picks a pose and sound and calls playAnimation. That hides the model
 * on show, activates the new one and, for a pose played once, starts a delay whose end calls
 * playAnimation again with the idle loop. The pose kept in mPreAnim ties the calls together, since
 * it says which model the next call must hide. The two smaller components here instantiate a
 * figure from its resource under their own object.
 */
#include "features/guide/assistant.h"

#include "assets/audio_manager.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "gui/event_listener.h"
#include "script/tweener_base.h"
#include "ui/widgets/render_queue_fixer_in_ui.h"

namespace features::guide {

namespace {

// The touch areas' poses and sounds.
struct Reaction {
    // A null sound means the pose plays silently; a touch outside the three areas ends up that
    // way.
    Assistant::AnimationIndex pose;
    const char* sound;
};

}  // namespace

void Assistant::describe(engine::Fields& f) {
    f.refs("models", &Assistant::models);
    f.ref("head", &Assistant::head);
    f.ref("chest", &Assistant::chest);
    f.ref("leg", &Assistant::leg);
    f.value("depth", &Assistant::depth);
    f.value("colliderDepth", &Assistant::colliderDepth);
}

void Assistant::Depth(int value) {
    depth = value;
    if (auto* fixer = gameObject()->getComponent<ui::RenderQueueFixerInUIForModel>()) fixer->setDepth(value);
}

// The x and y of each collider's centre are kept, so the touch areas stay over the same body parts
// and shift in depth alone.
void Assistant::ColliderDepth(int value) {
    colliderDepth = value;
    for (const auto& area : {head, chest, leg}) {
        if (!area) continue;
        if (auto* box = area->getComponent<engine::BoxCollider>()) {
            engine::Vec3 centre = box->center();
            box->setCenter({centre.x, centre.y, static_cast<float>(value)});
        }
    }
}

void Assistant::start() {
    for (const auto& area : {head, chest, leg}) {
        if (!area) continue;
        m_subs += gui::UIEventListener::Get(*area)->subscribeClick(
            [this](engine::GameObject& touched) { onPlay(&touched); }, this);
    }
    // The place in the list is the pose number: models[2] becomes the Chest model. An empty entry
    // is left out of the map, so modelOf gives null for that pose.
    for (std::size_t i = 0; i < models.size(); ++i)
        if (models[i]) mModels[static_cast<AnimationIndex>(i)] = models[i];
    playAnimation(AnimationIndex::Idle, engine::WrapMode::Loop);
}

engine::GameObject* Assistant::modelOf(AnimationIndex index) const {
    auto it = mModels.find(index);
    return it == mModels.end() ? nullptr : it->second.get();
}

void Assistant::playAnimation(AnimationIndex index, engine::WrapMode mode) {
    // Replaying the current pose skips the hiding, so its model is not switched off and on again.
    if (index != mPreAnim)
        if (engine::GameObject* previous = modelOf(mPreAnim)) previous->setActive(false);
    engine::GameObject* model = modelOf(index);
    // Recorded before the null check, so a pose without a model still becomes the current one; the
    // next call then has nothing to hide.
    mPreAnim = index;
    if (!model) return;
    model->setActive(true);
    auto* animation = model->getComponent<engine::Animation>();
    if (!animation) return;
    animation->setWrapMode(mode);
    animation->play();
    if (mode == engine::WrapMode::Loop) return;
    // A model without a clip gets a delay of 0, so it still goes back to idle instead of staying
    // in the pose.
    const double length = animation->clip() ? animation->clip()->length() : 0;
    auto* delay = script::TweenerBase::Begin<script::TweenerDelay>(*model, static_cast<float>(length));
    if (!delay) return;
    // Clearing first leaves a single handler on the delay, whatever it held before.
    delay->onFinish().clear();
    delay->onFinish().push_back([this](script::TweenerBase&) {
        playAnimation(AnimationIndex::Idle, engine::WrapMode::Loop);
    });
}

void Assistant::onPlay(engine::GameObject* touched) {
    Reaction reaction{AnimationIndex::Idle, nullptr};
    // The null test matters because an unset area also compares equal to a null touch.
    if (touched && touched == head.get()) reaction = {AnimationIndex::Head, "audio/sound/xzs_touch_01"};
    else if (touched && touched == chest.get()) reaction = {AnimationIndex::Chest, "audio/sound/xzs_touch_02"};
    else if (touched && touched == leg.get()) reaction = {AnimationIndex::Leg, "audio/sound/xzs_touch_03"};
    if (reaction.sound)
        if (assets::AudioManager* audio = assets::AudioManager::Instance()) audio->PlayTalkSound(reaction.sound);
    playAnimation(reaction.pose, engine::WrapMode::Once);
}

void Assistant::onAnimFinished() { playAnimation(AnimationIndex::Idle, engine::WrapMode::Loop); }

void AssistantCreator::describe(engine::Fields& f) { f.value("depth", &AssistantCreator::depth); }

void AssistantCreator::start() {
    engine::GameObject* go = engine::Templates::instantiate(Assistant::kResource, gameObject());
    if (!go) {
        engine::Log::error(std::string("cannot load the assistant ") + Assistant::kResource);
        return;
    }
    go->transform().setLocalPosition({0, 0, 0});
    go->transform().setLocalScale({1, 1, 1});
    // The depth goes straight to the fixer below, so the Assistant's own depth field is not
    // changed by the creator.
    m_assistant = go->getComponent<Assistant>();
    if (auto* fixer = go->getComponent<ui::RenderQueueFixerInUIForModel>()) fixer->setDepth(depth);
}

void GuideAssistant::start() {
    engine::GameObject* go = engine::Templates::instantiate(kResource, gameObject());
    if (!go) {
        engine::Log::error(std::string("cannot load the guide assistant ") + kResource);
        return;
    }
    go->transform().setLocalPosition({0, 0, 0});
    go->transform().setLocalScale({1, 1, 1});
    // Stored before the animation check, so model() gives the figure even when it cannot be
    // animated.
    m_model = go;
    auto* animation = go->getComponent<engine::Animation>();
    if (!animation) {
        engine::Log::error(std::string("the guide assistant has no animation : ") + kResource);
        return;
    }
    animation->setWrapMode(engine::WrapMode::Loop);
    animation->play();
}

void registerAssistantComponents() {
    engine::ComponentTypes::add<Assistant>("Assistant");
    engine::ComponentTypes::add<GuideAssistant>("GuideAssistant");
    engine::ComponentTypes::add<AssistantCreator>("AssistantCreator");
}

}  // namespace features::guide
