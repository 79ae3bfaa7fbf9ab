/*
 * Loads the background first and starts the battle picture from the background's callback, so the
 * two requests run one after the other even when the first yields no texture. Both results go
 * through hold(), which swaps the texture on the widget and gives the previous one back to the
 * loader. The callbacks carry a Ref to the component and test it on arrival, since the component
 * may be gone by then.
 */
#include "features/campaign/gate_info_pictures.h"

#include <utility>

#include "assets/textures/texture_loader.h"
#include "engine/game_object.h"
#include "engine/render/texture.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"

namespace features::campaign {

void GateInfoPictures::show(const std::string& backgroundPath, const std::string& stageImage) {
    engine::Ref<GateInfoPictures> self(this);
    const std::string path = backgroundPath.empty() ? kDefaultBackground : backgroundPath;
    assets::TextureLoader::Load<std::string>(
        path,
        [self](std::shared_ptr<engine::Texture2D> texture, std::string image) {
            if (!self) {
                if (texture) assets::TextureLoader::Unload(texture);
                return;
            }
            self->hold(false, std::move(texture));
            // A background that could not be had still lets the battle picture load.
            self->m_lastStageImage = image;
            self->loadStage(image);
        },
        stageImage);
}

void GateInfoPictures::reload() {
    // The path is recorded only once the background request has answered, so before that there is
    // nothing to reload.
    if (!m_lastStageImage.empty()) loadStage(m_lastStageImage);
}

void GateInfoPictures::loadStage(const std::string& path) {
    if (path.empty()) return;
    engine::Ref<GateInfoPictures> self(this);
    assets::TextureLoader::Load<int>(
        path,
        [self](std::shared_ptr<engine::Texture2D> texture, int) {
            if (!self) {
                if (texture) assets::TextureLoader::Unload(texture);
                return;
            }
            // Read before the move below, which leaves texture empty.
            const bool loaded = texture != nullptr;
            self->hold(true, std::move(texture));
            if (!loaded || !self->stage) return;
            self->stage->setAlpha(0);
            gui::TweenAlpha::Begin(*self->stage->gameObject(), kFadeSeconds, 1.0f);
        },
        0);
}

void GateInfoPictures::hold(bool stagePicture, std::shared_ptr<engine::Texture2D> texture) {
    std::shared_ptr<engine::Texture2D>& held = stagePicture ? m_stageTex : m_backgroundTex;
    engine::Ref<gui::UITexture>& widget = stagePicture ? stage : background;
    // A failed load keeps the picture already on the widget and its reference.
    if (!texture) return;
    // With no widget to show it, the new texture is given back at once instead of being held.
    if (!widget) {
        assets::TextureLoader::Unload(texture);
        return;
    }
    if (held) assets::TextureLoader::Unload(held);
    held = std::move(texture);
    widget->setMainTexture(held);
}

void GateInfoPictures::onDestroy() {
    if (m_stageTex) assets::TextureLoader::Unload(m_stageTex);
    if (m_backgroundTex) assets::TextureLoader::Unload(m_backgroundTex);
    m_stageTex.reset();
    m_backgroundTex.reset();
}

}  // namespace features::campaign
