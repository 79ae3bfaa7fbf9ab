// The one-shot interface sounds of the controls (button clicks, tab changes). The audio layer
// installs its player at start-up; until then nothing plays. Tests install a recorder.
#pragma once

#include <functional>
#include <string>

namespace ui {

class UIClickSound {
public:
    using Player = std::function<void(const std::string& path)>;
    // An empty player goes back to silence.
    static void install(Player player);
    static bool installed();
    static void play(const std::string& path);
};

}  // namespace ui
