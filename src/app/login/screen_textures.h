// The textures a login screen loads for its widgets through the texture loader: a texture that
// arrives after the screen went (or after a release) is released unseen, and the rest are
// released with the screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UITexture;
}

namespace app {

class ScreenTextures {
public:
    ScreenTextures() = default;
    ScreenTextures(const ScreenTextures&) = delete;
    ScreenTextures& operator=(const ScreenTextures&) = delete;
    ~ScreenTextures() { releaseAll(); }

    // Loads the texture into the widget; with takeSize the widget takes the texture's size.
    // An empty path or no widget does nothing.
    void load(const std::string& path, engine::Ref<gui::UITexture> widget, bool takeSize = false);
    // Releases every texture shown so far; later arrivals are released unseen.
    void releaseAll();
    std::size_t held() const { return m_state->held.size(); }

private:
    struct State {
        bool released = false;
        std::vector<std::shared_ptr<engine::Texture2D>> held;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace app
