// A picture widget whose loaded textures cross-fade: the widget's copy takes the new texture and
// fades in while the old one fades out and, when its fade ends, gives its texture back and goes.
// The team popups show their heroes' battle pictures and backgrounds this way.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UITexture;
}

namespace features::team {

class PictureCrossFade {
public:
    static constexpr double kFadeSeconds = 0.3;

    // Shows a loaded texture (none: the widget shrinks to nothing) on the widget, which becomes
    // its fading-in copy. Without a widget the texture is given back at once.
    void show(engine::Ref<gui::UITexture>& widget, std::shared_ptr<engine::Texture2D> texture);
    // Gives back the texture shown and those still fading out.
    void release();
    const std::shared_ptr<engine::Texture2D>& shown() const { return m_held; }

private:
    std::shared_ptr<engine::Texture2D> m_held;
    std::shared_ptr<std::vector<std::shared_ptr<engine::Texture2D>>> m_fading =
        std::make_shared<std::vector<std::shared_ptr<engine::Texture2D>>>();
};

}  // namespace features::team
