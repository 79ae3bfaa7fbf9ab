/*
 * Hands each loaded texture to its widget and keeps it in a state shared with the load callbacks,
 * so a release can unload what was shown and a late arrival can tell it is no longer wanted.
 */
#include "app/login/screen_textures.h"

#include "assets/textures/texture_loader.h"
#include "engine/render/texture.h"
#include "gui/texture_widget.h"

namespace app {

void ScreenTextures::load(const std::string& path, engine::Ref<gui::UITexture> widget,
                          bool takeSize) {
    if (path.empty() || !widget) return;
    // Held weakly so that a pending load does not keep the state alive; lock gives null once the
    // owner is gone.
    std::weak_ptr<State> weak = m_state;
    assets::TextureLoader::Load<int>(
        path,
        [weak, widget, takeSize](std::shared_ptr<engine::Texture2D> texture, int) {
            if (!texture) return;
            std::shared_ptr<State> state = weak.lock();
            if (!state || state->released || !widget) {
                assets::TextureLoader::Unload(texture);
                return;
            }
            state->held.push_back(texture);
            if (takeSize) widget->setDimensions(texture->width(), texture->height());
            widget->setMainTexture(std::move(texture));
        },
        0);
}

void ScreenTextures::releaseAll() {
    m_state->released = true;
    for (auto& texture : m_state->held) assets::TextureLoader::Unload(texture);
    m_state->held.clear();
}

}  // namespace app
