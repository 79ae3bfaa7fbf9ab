/*
 * Redraws the task button's icon through its TaskIcon component; a null button or one without that
 * component is left alone.
 */
#include "engine/game_object.h"
#include "features/campaign/campaign_services.h"
#include "features/tasks/task_icon.h"

namespace features::campaign {

void refreshTaskButtonBadge(engine::GameObject* taskButton) {
    if (!taskButton) return;
    if (tasks::TaskIcon* icon = taskButton->getComponent<tasks::TaskIcon>())
        icon->RefreshTaskIcon();
}

}  // namespace features::campaign
