/*
 * Loads a picture into a widget and keeps its texture reference in a state block that pending
 * callbacks reach through a weak pointer, so a load may finish after the HeldPicture is gone.
 */
#include "assets/textures/held_picture.h"

#include <optional>

#include "assets/textures/texture_loader.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/texture.h"
#include "gui/texture_widget.h"

namespace assets {

void HeldPicture::load(const std::string& path, gui::UITexture* widget, const float* uv, bool takeSize) {
    if (path.empty() || !widget) return;
    std::weak_ptr<State> weak = m_state;
    engine::Ref<gui::UITexture> target(widget);
    std::optional<engine::Rect> cut;
    // Copied now, since the caller's array may no longer exist when the picture arrives.
    if (uv) cut = engine::Rect(uv[0], uv[1], uv[2], uv[3]);
    TextureLoader::Load<int>(
        path,
        [weak, target, cut, takeSize](std::shared_ptr<engine::Texture2D> texture, int) {
            if (!texture) return;
            std::shared_ptr<State> state = weak.lock();
            if (!state || state->released || !target) {
                TextureLoader::Unload(texture);
                return;
            }
            // Loading the same picture twice counts two references on one texture; this drops one
            // and leaves the one now held.
            if (state->shown) TextureLoader::Unload(state->shown);
            state->shown = texture;
            target->setMainTexture(texture);
            if (cut) target->setUvRect(*cut);
            if (takeSize) target->setDimensions(texture->width(), texture->height());
        },
        0);
}

// The flag is never cleared, so later loads are given back on arrival. A second release finds
// nothing shown and unloads nothing.
void HeldPicture::release() {
    m_state->released = true;
    if (m_state->shown) TextureLoader::Unload(m_state->shown);
    m_state->shown.reset();
}

const std::shared_ptr<engine::Texture2D>& HeldPicture::shown() const { return m_state->shown; }

}  // namespace assets
