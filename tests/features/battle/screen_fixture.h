// A battle test world with the UI on it: the UI root and camera, the scene, popup and alert
// canvases under the panel manager, the toolkit's and the battle screens' component types, the
// shipped templates, and the panel manager and message bus stepped every frame. Tests drive
// screens through hit testing (input scripts) on a driven clock.
#pragma once

#include <string>

#include "engine/game_object.h"
#include "engine/subscription.h"
#include "view_fixture.h"

namespace viewtest {

// A plain scene panel to start battles from (registered by the fixture).
inline constexpr const char* kStartScreen = "panels/StartScreen";

class ScreenTest : public ViewTest {
protected:
    ScreenTest();
    ~ScreenTest() override;

    // The object at a path from a root ("UIRoot/PopupCanvas/..."), or null.
    engine::GameObject* findPath(const std::string& path);
    bool active(const std::string& path);
    // Runs an input script to its end (at most `limit` frames of 1/30 s); it must not fail.
    void run(const std::string& text, int limit = 900);

    engine::Subscriptions m_subs;
};

}  // namespace viewtest
