/*
 * Swaps the six static hooks of ActionPlayer for lambdas that log each call as text, and moves the
 * saved hooks back on destruction. The lambdas capture this, so the recorder must live as long as
 * its hooks are installed. Nested recorders must end in reverse order of creation, or a hook of a
 * destroyed one would be put back.
 */
#include "script/recording_action_hooks.h"

#include "engine/transform.h"

#include <fmt/format.h>

namespace script {

namespace {
std::string v(engine::Vec3 p) {
    return fmt::format("({}, {}, {})", p.x, p.y, p.z);
}
}  // namespace

// The initialisers copy the old hooks before the body overwrites them.
RecordingActionHooks::RecordingActionHooks()
    : m_quake(ActionPlayer::play_earth_quake),
      m_shake(ActionPlayer::play_shake),
      m_sound(ActionPlayer::play_sound),
      m_showMask(ActionPlayer::show_mask),
      m_closeMask(ActionPlayer::close_mask),
      m_effect(ActionPlayer::show_scene_effect) {
    ActionPlayer::play_earth_quake = [this](engine::Vec3 a, float t) {
        calls.push_back(fmt::format("quake {} {}", v(a), t));
    };
    ActionPlayer::play_shake = [this](engine::GameObject& go, engine::Vec3 a, float t) {
        calls.push_back(fmt::format("shake {} {} {}", go.name(), v(a), t));
    };
    ActionPlayer::play_sound = [this](const std::string& name) {
        calls.push_back("sound " + name);
    };
    ActionPlayer::show_mask = [this](float d, float z, float a) {
        calls.push_back(fmt::format("showMask {} {} {}", d, z, a));
    };
    ActionPlayer::close_mask = [this](float d) { calls.push_back(fmt::format("closeMask {}", d)); };
    ActionPlayer::show_scene_effect = [this](int32_t id, engine::GameObject* parent,
                                             engine::Vec3 pos,
                                             engine::Vec3 rot) -> engine::GameObject* {
        // A null parent is allowed and logged as "(root)".
        calls.push_back(fmt::format("effect {} {} {} {}", id, parent ? parent->name() : "(root)",
                                    v(pos), v(rot)));
        // Recorded before the test below, so effects fills even when no object is made.
        effects.push_back({id, engine::Ref<engine::GameObject>(parent), pos, rot});
        if (!makeEffectObjects) return nullptr;
        engine::GameObject* holder =
            engine::GameObject::create(fmt::format("effect_{}", id), parent);
        // Set after parenting, so both values are relative to the parent.
        holder->transform().setLocalPosition(pos);
        holder->transform().setLocalEulerAngles(rot);
        return holder;
    };
}

RecordingActionHooks::~RecordingActionHooks() {
    // Moving empties the members, which are not used again.
    ActionPlayer::play_earth_quake = std::move(m_quake);
    ActionPlayer::play_shake = std::move(m_shake);
    ActionPlayer::play_sound = std::move(m_sound);
    ActionPlayer::show_mask = std::move(m_showMask);
    ActionPlayer::close_mask = std::move(m_closeMask);
    ActionPlayer::show_scene_effect = std::move(m_effect);
}

}  // namespace script
