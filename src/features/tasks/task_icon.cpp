#include "features/tasks/task_icon.h"

#include "engine/component_types.h"
#include "engine/game_object.h"

namespace features {

std::function<bool()>& TaskIcon::hasCompleteTask() {
    static std::function<bool()> complete = [] { return false; };
    return complete;
}

void TaskIcon::RefreshTaskIcon() {
    const bool show = hasCompleteTask() && hasCompleteTask()();
    if (m_Badge && m_Badge->activeSelf() != show) m_Badge->setActive(show);
}

void TaskIcon::describe(engine::Fields& f) {
    f.ref("m_Badge", &TaskIcon::m_Badge);
}

void registerTaskComponents() {
    engine::ComponentTypes::add<TaskIcon>("TaskIcon");
}

}  // namespace features
