/*
 * Keeps one skip button for the first battle. The first Instance() call builds it from a template
 * under the alert root, connects its click and leaves it hidden until SetSkipVisible shows it. A
 * click hides the button and, during a battle, stops the audio and sends the messages that end the
 * battle. The instance sits in storage owned by the services, and an empty reference there makes
 * the next Instance() call build a new one.
 */
#include "features/guide/first_skip.h"

#include "assets/audio_manager.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/guide/guide_services.h"
#include "features/guide/layer_services.h"
#include "gui/event_listener.h"
#include "ui/framework/panel_manager.h"

namespace features::guide {

namespace {

engine::Ref<FirstSkipMnager>& slot() {
    static engine::Ref<FirstSkipMnager>& held =
        services().own<engine::Ref<FirstSkipMnager>>("guide::FirstSkipMnager instance");
    return held;
}

}  // namespace

FirstSkipMnager* FirstSkipMnager::existing() { return slot().get(); }

FirstSkipMnager* FirstSkipMnager::Instance() {
    if (slot()) return slot().get();
    engine::Transform* parent = ui::PanelManager::Instance().alertRoot();
    engine::GameObject* go = engine::Templates::instantiate(kTemplate, parent ? parent->gameObject() : nullptr);
    FirstSkipMnager* skip = go ? go->getComponent<FirstSkipMnager>() : nullptr;
    if (!skip) {
        engine::Log::error("FirstBattleSkip doesn't load successfully!");
        // A copy without the component is destroyed and the slot stays empty, so a later call
        // tries again.
        if (go) engine::destroyNow(go);
        return nullptr;
    }
    // Bound here so the click works without waiting for start(), as the object is hidden on the
    // next line.
    skip->bind();
    go->setActive(false);
    slot() = skip;
    return skip;
}

void FirstSkipMnager::describe(engine::Fields& f) { f.ref("mButton", &FirstSkipMnager::mButton); }

void FirstSkipMnager::start() { bind(); }

void FirstSkipMnager::bind() {
    // Instance() and start() both come here, and the flag prevents a second subscription that
    // would run the skip twice per click. Without a button the flag stays unset.
    if (m_bound || !mButton) return;
    m_bound = true;
    m_subs += gui::UIEventListener::Get(*mButton)->subscribeClick(
        [this](engine::GameObject&) { ClearFirstBattle(); }, this);
}

bool FirstSkipMnager::visible() const { return gameObject()->activeSelf(); }

void FirstSkipMnager::SetSkipVisible(bool visible) { gameObject()->setActive(visible); }

void FirstSkipMnager::ClearFirstBattle() {
    SetSkipVisible(false);
    // The button is already hidden by now, so a click outside a battle has no other effect.
    if (!guideServices().inBattle()) return;
    if (auto* audio = assets::AudioManager::existing()) {
        audio->PlayMusic("stop");
        audio->PlayTalkSound("stop");
    }
    // The battle ends first, then everything waiting on the first battle is cut.
    auto end = core::Bundle::create();
    end->setValue("jump", kJumpToCreateRole);
    end->setValue("ani", false);
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_END, end);
    core::MsgManager::Instance().SendMsg(core::MsgID::CUT_FIRST_BATTLE, core::Bundle::create());
}

void FirstSkipMnager::Clear() { SetSkipVisible(false); }

}  // namespace features::guide
