// The heroine pictures of the gain popups: their records by id, and a picture loaded by name
// into a texture widget, the texture shown before given back when it was a loaded one.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_res_config.h"

namespace engine {
class Behaviour;
class Texture2D;
}  // namespace engine
namespace gui {
class UITexture;
}

namespace features::items {

app::hero_data::HeroResConfig::DataPtr pictureRecord(int resId);

// Loads a picture by name for `owner`; a picture arriving after its popup went is given back
// unseen.
void loadPicture(engine::Behaviour& owner, const std::string& name,
                 std::function<void(engine::Behaviour&, std::shared_ptr<engine::Texture2D>)> apply);

// Shows a loaded texture in the widget, giving back the one held before.
void showLoaded(gui::UITexture* widget, std::shared_ptr<engine::Texture2D>& held,
                std::shared_ptr<engine::Texture2D> texture);

}  // namespace features::items
