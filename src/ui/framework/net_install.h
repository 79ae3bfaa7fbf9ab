// Puts the framework's alerts and popups into the network client's service slots, so replies and
// connection errors reach the screen. Called once at start-up.
#pragma once

namespace ui {

void installFrameworkNetServices();

}  // namespace ui
