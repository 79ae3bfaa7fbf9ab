#include "engine/game_object.h"
#include "features/campaign/campaign_services.h"
#include "features/tasks/task_icon.h"

namespace features {

void refreshTaskButtonBadge(engine::GameObject* taskButton) {
    if (!taskButton) return;
    if (TaskIcon* icon = taskButton->getComponent<TaskIcon>()) icon->RefreshTaskIcon();
}

}  // namespace features
