// A loose picture (a downloaded texture, read through the texture loader) shown in a screen's
// texture widget and held while the screen lives: release() gives it back, and one that arrives
// after that is given back at once. A missing picture leaves the widget as it is.
#pragma once

#include <memory>
#include <string>

namespace engine {
class Texture2D;
}
namespace gui {
class UITexture;
}

namespace assets {

class HeldPicture {
public:
    // `uv` (x, y, width, height in 0..1) cuts the picture; `takeSize` gives the widget the
    // picture's size. A later picture replaces the one held, which is given back.
    void load(const std::string& path, gui::UITexture* widget, const float* uv = nullptr, bool takeSize = false);
    void release();
    const std::shared_ptr<engine::Texture2D>& shown() const;

private:
    struct State {
        bool released = false;
        std::shared_ptr<engine::Texture2D> shown;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace assets
