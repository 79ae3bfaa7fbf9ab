/*
 * Shows the task button's badge by a replaceable check, which by default asks CachedTaskData, and
 * registers the components of the tasks feature. RefreshTaskIcon reads the answer anew at each
 * call and keeps none of it.
 */
#include "features/tasks/level_award_page.h"
#include "features/tasks/seven_day_popup.h"
#include "features/tasks/task_icon.h"

#include "features/tasks/award_list_pages.h"
#include "features/base/layer_services.h"

#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "features/tasks/task_list.h"
#include "features/tasks/task_popup.h"

namespace features::tasks {

namespace {
// By default the badge follows the task cache.
bool cachedTaskComplete() { return CachedTaskData::Instance().hasCompleteRoleTask(); }
}  // namespace

std::function<bool()>& TaskIcon::hasCompleteTask() {
    // Created at first use, so callers need not care about the order in which static objects are
    // built.
    static std::function<bool()> complete = cachedTaskComplete;
    return complete;
}

void TaskIcon::RefreshTaskIcon() {
    if (!m_Badge) {
        engine::Log::warning("TaskIcon : _numBg is null.");
        return;
    }
    // The first call only tests that a function is set, as calling an empty std::function throws;
    // the second asks it. With none set the badge is hidden.
    const bool show = hasCompleteTask() && hasCompleteTask()();
    if (m_Badge->activeSelf() != show) m_Badge->setActive(show);
}

void TaskIcon::describe(engine::Fields& f) {
    f.ref("m_Badge", &TaskIcon::m_Badge);
}

void registerTaskComponents() {
    engine::ComponentTypes::add<TaskIcon>("TaskIcon");
    engine::ComponentTypes::add<TaskPopup>("TaskPopup");
    engine::ComponentTypes::add<TaskItem>("TaskItem");
    engine::ComponentTypes::add<TaskActiveAwardPopup>("TaskActiveAwardPopup");
    registerLevelAwardComponents();
    registerAwardListPages();
    registerSevenDayComponents();
}

}  // namespace features::tasks

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
// Filed during static initialisation; the variable exists only to run this call.
[[maybe_unused]] const bool kFiledTaskIcon0 = features::base::services().onReset(
    "features::TaskIcon::hasCompleteTask",
    [] { features::tasks::TaskIcon::hasCompleteTask() = features::tasks::cachedTaskComplete; });
}  // namespace
