// The panel manager's part of the line script's `waitidle`: a timed panel action still queued
// (a popup closed or opened a moment later, a delayed toast or alert) or a scene change not yet
// begun keeps the game busy, whatever the root waited on, since either changes what is on screen.
#pragma once

#include <string>

#include "engine/subscription.h"

namespace ui {

class PanelManager;

// What the manager still has to do, in one line, or empty.
std::string panelBusy(const PanelManager& manager);

// Adds the manager's probe to the line script's waitidle; the entry goes with the subscription.
engine::Subscription addPanelBusyProbe();

}  // namespace ui
