/*
 * Puts the panel manager's unfinished work into words for the idle wait, naming a waiting panel
 * change ahead of queued actions.
 */
#include "ui/framework/panel_busy.h"

#include <fmt/format.h>

#include "engine/input_script.h"
#include "ui/framework/panel_manager.h"

namespace ui {

std::string panelBusy(const PanelManager& manager) {
    if (manager.pendingChangeCount() > 0) return "a change of panel waits to begin";
    const size_t queued = manager.queuedActionCount();
    if (queued == 0) return {};
    return queued == 1 ? "a timed panel action is queued" : fmt::format("{} timed panel actions are queued", queued);
}

engine::Subscription addPanelBusyProbe() {
    // The root passed in is ignored; the shared manager is asked afresh on each probe.
    return engine::InputScriptRunner::addBusyProbe(
        [](engine::GameObject&) { return panelBusy(PanelManager::Instance()); });
}

}  // namespace ui
