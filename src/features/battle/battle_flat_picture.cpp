#include "features/battle/battle_flat_picture.h"

#include "assets/textures/texture_loader.h"
#include "engine/game_object.h"
#include "engine/render/flat_stand_in.h"
#include "engine/render/texture.h"

namespace features::battle {

engine::FlatStandIn& BattleFlatPicture::standIn() {
    if (auto* existing = getComponent<engine::FlatStandIn>()) return *existing;
    return *gameObject()->addComponent<engine::FlatStandIn>();
}

void BattleFlatPicture::setPicture(const std::string& name) {
    // This also holds after a failed load: the same name does not ask again until another name has
    // been set.
    if (name == m_name) return;
    release();
    m_name = name;
    // Raised for an empty name too, so a load still under way cannot bring the dropped picture
    // back.
    ++m_generation;
    if (name.empty()) return;
    engine::Ref<BattleFlatPicture> self(this);
    assets::TextureLoader::Load<int>(
        name,
        [self](std::shared_ptr<engine::Texture2D> texture, int generation) {
            if (BattleFlatPicture* picture = self.get()) {
                picture->onLoaded(std::move(texture), generation);
            } else if (texture) {
                assets::TextureLoader::Unload(texture);
            }
        },
        m_generation);
}

void BattleFlatPicture::onLoaded(std::shared_ptr<engine::Texture2D> texture, int generation) {
    if (generation != m_generation) {
        // Asked for a picture this object no longer shows.
        if (texture) assets::TextureLoader::Unload(texture);
        return;
    }
    if (!texture) return;
    m_texture = std::move(texture);
    standIn().setPicture(m_texture);
}

void BattleFlatPicture::release() {
    if (auto* stand = getComponent<engine::FlatStandIn>()) stand->setPicture(nullptr);
    if (m_texture) assets::TextureLoader::Unload(m_texture);
    m_texture.reset();
}

void BattleFlatPicture::onDestroy() {
    release();
    ++m_generation;
}

BattleFlatPicture& flatPictureOf(engine::GameObject& go) {
    auto* picture = go.getComponent<BattleFlatPicture>();
    if (!picture) picture = go.addComponent<BattleFlatPicture>();
    picture->standIn();
    return *picture;
}

}  // namespace features::battle
