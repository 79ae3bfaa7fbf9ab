// The battle information popup's two pictures: the background, then the battle's picture on
// top of it, which fades in from transparent over 0.3 s once loaded. Each picture holds one
// reference to its texture, given back when it is replaced or the popup goes; a texture that
// arrives after the popup is gone is given back at once.
#pragma once

#include <memory>
#include <string>

#include "core/mono_base.h"
#include "engine/object.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UITexture;
}

namespace features::campaign {

class GateInfoPictures : public core::MonoBase {
public:
    static constexpr double kFadeSeconds = 0.3;
    // Used when the battle row names no background.
    static constexpr const char* kDefaultBackground = "textures/backgrounds/equip_background.jpg";

    engine::Ref<gui::UITexture> background;
    engine::Ref<gui::UITexture> stage;

    // Loads the background (the default one for an empty name), then the battle picture.
    void show(const std::string& backgroundPath, const std::string& stageImage);
    // Loads the last battle picture again (the popup shown again after being hidden).
    void reload();
    const std::string& lastStageImage() const { return m_lastStageImage; }

    void onDestroy() override;

private:
    void loadStage(const std::string& path);
    void hold(bool stagePicture, std::shared_ptr<engine::Texture2D> texture);

    std::string m_lastStageImage;
    std::shared_ptr<engine::Texture2D> m_backgroundTex;
    std::shared_ptr<engine::Texture2D> m_stageTex;
};

}  // namespace features::campaign
