/*
 * Each click first tests a reference to the owner, so a click that comes after the owner is gone
 * runs nothing.
 */
#include "features/home/click_binding.h"

#include "engine/game_object.h"
#include "engine/object.h"
#include "gui/event_listener.h"

namespace ui::home {

void bindClick(engine::GameObject* go, const engine::Object* owner, std::function<void()> fn) {
    if (!go) return;
    engine::Ref<const engine::Object> alive(owner);
    gui::UIEventListener::Get(*go)->setOnClick([alive, fn = std::move(fn)](engine::GameObject&) {
        if (alive) fn();
    });
}

}  // namespace ui::home
