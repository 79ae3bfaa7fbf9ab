// Small pieces the role screens share: a widget looked up under the screen, a click bound to a
// screen that may be gone, and the status bars hidden while a screen shows.
#pragma once

#include <functional>
#include <string_view>

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "gui/event_listener.h"

namespace app::role_screens {

// The component of the object at the path under root, or null.
template <typename T>
T* componentAt(const engine::GameObject& root, std::string_view path) {
    engine::GameObject* go = root.findPath(path);
    return go ? go->getComponent<T>() : nullptr;
}

// Clicks on go run fn while the owner lives.
inline void bindClick(engine::Object& owner, engine::GameObject* go, std::function<void()> fn) {
    if (!go) return;
    engine::Ref<engine::Object> alive(&owner);
    gui::UIEventListener::Get(*go)->setOnClick([alive, fn = std::move(fn)](engine::GameObject&) {
        if (alive) fn();
    });
}

inline void hideStatusBars() {
    core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_BASE_UI_TOP, nullptr);
    core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_BASE_UI_BOTTOM, nullptr);
}

}  // namespace app::role_screens
