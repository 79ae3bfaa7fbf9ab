/*
 * Tracks which loaded textures are still owed to the loader while one widget replaces another. A
 * texture moves from m_held to the m_fading list when its successor arrives, and leaves that list
 * when its fade-out ends or in release(), whichever comes first, so each holding is given back
 * once.
 */
#include "features/team/picture_cross_fade.h"

#include <algorithm>
#include <utility>

#include "assets/textures/texture_loader.h"
#include "engine/game_object.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"

namespace features::team {

void PictureCrossFade::show(engine::Ref<gui::UITexture>& widget, std::shared_ptr<engine::Texture2D> texture) {
    if (!widget) {
        if (texture) assets::TextureLoader::Unload(texture);
        return;
    }
    engine::GameObject& old = *widget->gameObject();
    const float s = texture ? 1.0f : 0.0f;
    // Scaled before the copy is made, so the copy starts at full size even after a call without a
    // texture shrank the widget to zero.
    old.transform().setLocalScale({s, s, s});
    if (!texture) return;
    engine::GameObject* copy = engine::instantiate(old, old.transform().parent()->gameObject(), true);
    auto* fresh = copy ? copy->getComponent<gui::UITexture>() : nullptr;
    if (!fresh) {
        assets::TextureLoader::Unload(texture);
        return;
    }
    fresh->setMainTexture(texture);
    fresh->setAlpha(0);
    std::shared_ptr<engine::Texture2D> previous = std::exchange(m_held, texture);
    if (previous) m_fading->push_back(previous);
    // Held weakly because the tween may outlive this object: once the list is gone, the callback
    // only destroys the old widget.
    std::weak_ptr<std::vector<std::shared_ptr<engine::Texture2D>>> fadingList = m_fading;
    engine::Ref<engine::GameObject> oldRef(&old);
    if (gui::TweenAlpha* out = gui::TweenAlpha::Begin(old, kFadeSeconds, 0)) {
        out->onFinished.addOneShot([fadingList, oldRef, previous] {
            // Given back here unless the owner already released it.
            if (auto fading = fadingList.lock(); fading && previous) {
                auto it = std::find(fading->begin(), fading->end(), previous);
                if (it != fading->end()) {
                    fading->erase(it);
                    assets::TextureLoader::Unload(previous);
                }
            }
            if (oldRef) engine::destroy(oldRef.get());
        });
    }
    gui::TweenAlpha::Begin(*copy, kFadeSeconds, 1);
    // The caller's reference moves to the copy, so the next show() fades out this one.
    widget = engine::Ref<gui::UITexture>(fresh);
}

void PictureCrossFade::release() {
    if (m_held) assets::TextureLoader::Unload(m_held);
    m_held.reset();
    for (auto& texture : *m_fading) assets::TextureLoader::Unload(texture);
    m_fading->clear();
}

}  // namespace features::team
