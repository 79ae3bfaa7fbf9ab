// Binds a click on an object to a callback that runs only while its owner lives; a missing
// object binds nothing.
#pragma once

#include <functional>

namespace engine {
class GameObject;
class Object;
}  // namespace engine

namespace ui::home {

void bindClick(engine::GameObject* go, const engine::Object* owner, std::function<void()> fn);

}  // namespace ui::home
