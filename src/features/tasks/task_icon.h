// The task button's badge: shown while a role task is complete and waits to be claimed.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"

namespace engine {
class GameObject;
}

namespace features::tasks {

class TaskIcon : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> m_Badge;

    // Shows the badge when a role task is complete, hides it otherwise.
    void RefreshTaskIcon();
    void start() override { RefreshTaskIcon(); }

    // Whether a role task is complete; the task cache answers it unless a caller replaces it.
    static std::function<bool()>& hasCompleteTask();
    static void describe(engine::Fields& f);
};

// Registers TaskIcon under its template name.
void registerTaskComponents();

}  // namespace features::tasks
