// Shows a texture from the built-in resources on the UI texture widget of its object, chosen
// by path or by background id; with heightFix the widget fills the screen height and the
// texture's sides are cropped evenly to keep its proportions. Loads again on every enable.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Texture;
}
namespace gui {
class UITexture;
}

namespace assets {

class ResourceTexSpecify : public engine::Behaviour {
public:
    using OnFinish = std::function<void(ResourceTexSpecify&)>;

    std::string image;
    bool heightFix = false;
    OnFinish onFinish;

    // A missing or non-2D texture is skipped silently (no onFinish).
    void loadImage(const std::string& path);
    void loadImageById(int backgroundId);
    std::shared_ptr<engine::Texture> getTex() const;

    void onEnable() override;
    static void describe(engine::Fields& f);

private:
    engine::Ref<gui::UITexture> mUITexture;
};

}  // namespace assets
