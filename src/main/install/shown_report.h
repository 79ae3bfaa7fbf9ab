// What a headless run prints of what the game shows: each alert as it goes to its layer, the login panel and the home screen once they are set up, the login once per role. The
// printing wraps the services that reach the UI and never stands in for them, so everything
// printed is also on screen; popups and scene panels are printed by the run's screen watcher
// once they exist.
#pragma once

namespace client {

// Wraps the network services' alert and login-panel openers so that each prints one line
// ("alert: ...", "opened: panels/LoginPanel") and then shows as before; subscribes
// the "logged in: <role>" line and the home screen's description. Runs after the services that
// reach the UI are installed.
void printWhatIsShown();

}  // namespace client
