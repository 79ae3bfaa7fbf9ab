// Binds a screen's button click to a callback held in the screen's subscriptions; a missing
// button binds nothing.
#pragma once

#include <utility>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "gui/button.h"

namespace features {

template <typename Fn>
void bindClick(engine::Subscriptions& subs, const engine::Ref<gui::UIButton>& button,
               engine::Behaviour* owner, Fn fn) {
    if (gui::UIButton* b = button.get()) subs += b->onClicked.subscribe(std::move(fn), owner);
}

}  // namespace features
