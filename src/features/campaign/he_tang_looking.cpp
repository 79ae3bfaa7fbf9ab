// The pond's entered state and its look animation: which lanterns show while a stage is
// entered, and the camera's look at a lantern, played on the engine's clock.
#include <memory>
#include <utility>

#include "engine/animation.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "features/campaign/he_tang_manager.h"
#include "features/campaign/player_fb_data.h"
#include "script/ftimer.h"

namespace features::campaign {

// The first call looks for the "Camera" child of the pond and creates one if there is none; later
// calls return the object kept in m_camera.
engine::GameObject* HeTangManager::cameraGo() {
    if (m_camera) return m_camera.get();
    engine::Transform* found = cachedTransform()->find("Camera");
    engine::GameObject* go =
        found ? found->gameObject() : engine::GameObject::create("Camera", gameObject());
    auto* animation = go->getOrAddComponent<engine::Animation>();
    if (!animation->state(kLookClip)) {
        animation->setPlayAutomatically(false);
        animation->addClip(std::make_shared<engine::AnimationClip>(kLookClip, kStandInLookSeconds),
                           kLookClip);
    }
    m_camera = engine::Ref<engine::GameObject>(go);
    return go;
}

engine::AnimationState* HeTangManager::lookState() {
    auto* animation = cameraGo()->getComponent<engine::Animation>();
    return animation ? animation->state(kLookClip) : nullptr;
}

void HeTangManager::OpenAllGate() {
    // A lantern whose stage the cache does not hold stays hidden, as it was built.
    for (auto& node : m_nodes)
        if (node) node->gameObject()->setActive(playerFbData().getStageInfoByStageId(node->StageId) != nullptr);
}

// A null `keep` matches no lantern, so all of them are hidden.
void HeTangManager::CloseOthersGate(const engine::GameObject* keep) {
    for (auto& node : m_nodes)
        if (node && node->gameObject() != keep) node->gameObject()->setActive(false);
}

void HeTangManager::StartLooping() {
    if (_hedeng_eff) _hedeng_eff->setActive(true);
    setStatus(camera_status::em_looping);
}

void HeTangManager::StayLooking() {
    setStatus(camera_status::em_top);
}

// Works only from em_top, so a call while idling or flying changes nothing. Both status changes
// happen in this one call, and each sends its message: first with view false, then with view true.
void HeTangManager::LeaveGate() {
    if (m_status != camera_status::em_top) return;
    setStatus(camera_status::em_lookingdown);
    setStatus(camera_status::em_looping);
    OpenAllGate();
}

void HeTangManager::SetToEnterStatus() {
    setStatus(camera_status::em_pause);
    GateNode* current = GetHeDengByStageId(m_current);
    CloseOthersGate(current ? current->gameObject() : nullptr);
    if (engine::AnimationState* look = lookState()) {
        // The end pose of the look, shown without playing the clip.
        auto* animation = cameraGo()->getComponent<engine::Animation>();
        look->setWrapMode(engine::WrapMode::Once);
        look->setSpeed(1);
        look->setTime(look->length());
        look->setEnabled(true);
        // Sampling applies the pose at once, and it needs the state enabled with its time set.
        // Disabling the state right after keeps the clock from moving the camera off that pose.
        animation->sample();
        look->setEnabled(false);
    }
    setStatus(camera_status::em_lookingdown);
}

void HeTangManager::PlayLooking(bool reverse, std::function<void()> cback) {
    isLockClick = true;
    if (_hedeng_eff) _hedeng_eff->setActive(false);
    engine::AnimationState* look = lookState();
    double length = 0;
    if (look) {
        auto* animation = cameraGo()->getComponent<engine::Animation>();
        length = look->length();
        look->setWrapMode(engine::WrapMode::Once);
        look->setSpeed(reverse ? -1.0f : 1.0f);
        // A reversed look starts at the clip's end and runs at speed -1 back to 0. The sample
        // below puts the camera on the first pose before playback starts.
        look->setTime(reverse ? length : 0);
        look->setEnabled(true);
        animation->sample();
        look->setEnabled(false);
        animation->play(kLookClip);
    }
    script::FTimer::addTimer(static_cast<float>(length + 0.1), *this,
                             [this, cback = std::move(cback)] {
                                 isLockClick = false;
                                 if (cback) cback();
                             });
}

}  // namespace features::campaign
