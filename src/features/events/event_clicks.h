// The click binding the event pages' widgets share: a tap on `go` (nothing for null) runs `fn`
// while `subs` lives.
#pragma once

#include <functional>

#include "engine/game_object.h"
#include "engine/subscription.h"
#include "gui/event_listener.h"

namespace features::events::event_ui {

inline void clickOf(engine::Subscriptions& subs, engine::GameObject* go, std::function<void()> fn,
                    const engine::Object* owner) {
    if (go)
        subs += gui::UIEventListener::Get(*go)->subscribeClick(
            [fn = std::move(fn)](engine::GameObject&) { fn(); }, owner);
}

}  // namespace features::events::event_ui
