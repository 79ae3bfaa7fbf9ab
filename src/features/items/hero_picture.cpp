/*
 * Looks up picture records and manages loaded textures, so that each one is either held by a popup
 * or given back.
 */
#include "features/items/hero_picture.h"

#include "assets/textures/texture_loader.h"
#include "config/db_configs.pb.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/render/texture.h"
#include "features/items/table_loader_of.h"
#include "gui/texture_widget.h"

namespace features::items {

app::hero_data::HeroResConfig::DataPtr pictureRecord(int resId) {
    auto pictures = loader<app::hero_data::HeroResConfig>();
    return pictures ? pictures->getHeroResConfigData(resId) : nullptr;
}

void loadPicture(engine::Behaviour& owner, const std::string& name,
                 std::function<void(engine::Behaviour&, std::shared_ptr<engine::Texture2D>)> apply) {
    // The callback may run after the owner is gone, so it holds a checked reference instead of a
    // raw pointer; apply runs only for a living owner.
    engine::Ref<engine::Behaviour> self(&owner);
    assets::TextureLoader::Load<int>(
        name,
        [self, apply](std::shared_ptr<engine::Texture2D> texture, int) {
            if (engine::Behaviour* alive = self.get()) {
                apply(*alive, std::move(texture));
            } else if (texture) {
                assets::TextureLoader::Unload(texture);
            }
        },
        0);
}

void showLoaded(gui::UITexture* widget, std::shared_ptr<engine::Texture2D>& held,
                std::shared_ptr<engine::Texture2D> texture) {
    // A failed load keeps the old picture. Otherwise the old texture is unloaded and held takes
    // the new one even without a widget, so the next call can still give it back.
    if (!texture) return;
    if (held) assets::TextureLoader::Unload(held);
    held = texture;
    if (widget) widget->setMainTexture(std::move(texture));
}

}  // namespace features::items
