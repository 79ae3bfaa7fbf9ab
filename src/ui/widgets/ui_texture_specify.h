// Connects a toolkit texture widget to the texture loader: `UITextureSpecify` loads the picture
// named in its template when enabled (or the one a screen asks for), shows it, can fit the
// widget to the screen height and switch it to the saturation shader, and gives the texture
// back to the loader when it is replaced, disabled or destroyed. `InitMeshMaterial` gives a
// renderer a fixed material when it starts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine
namespace gui {
class UITexture;
}

namespace ui {

class UITextureSpecify : public engine::Behaviour {
public:
    using OnFinish = std::function<void(UITextureSpecify&)>;
    static constexpr const char* kSaturationShader = "Unlit/Transparent Colored Saturation";

    // A decimal background id or an image name; overwritten by the last name loaded.
    std::string image;
    bool encrypt = false;
    bool heightFix = false;
    bool clearOnDisable = true;
    bool IsSaturation = false;  // the template's field key
    // Runs when a load ends, with or without a texture (possibly inside loadImage), and on the
    // first enabling when there is nothing to load.
    OnFinish onFinish;

    void loadImage(const std::string& img, bool encrypted, bool saturation);
    void loadImage(const std::string& img) { loadImage(img, encrypt, false); }
    // Loads without decoding and without saturation whatever `encrypted` says.
    void loadImage(const std::string& img, bool encrypted);
    // A background id without a record loads nothing and calls nothing.
    void loadImageById(int32_t backgroundId);
    void SetSaturation(float saturation);

    bool loading() const { return mLoading; }
    bool loaded() const { return mTexture != nullptr; }
    const std::shared_ptr<engine::Texture2D>& getTex() const { return mTexture; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    gui::UITexture* uiTexture();
    void onLoaded(const std::shared_ptr<engine::Texture2D>& tex);
    void fitToScreenHeight(gui::UITexture& widget, const engine::Texture2D& tex);
    void giveBack();

    engine::Ref<gui::UITexture> mUITexture;
    bool mUITextureLooked = false;
    bool mLoading = false;
    // The texture this component owes the loader one release for.
    std::shared_ptr<engine::Texture2D> mTexture;
    bool mFirstTime = true;
    bool mDestroyed = false;
};

class InitMeshMaterial : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> _material;  // the name other code uses

    // The renderer on the object, if any, takes the material as its own and as shared one.
    void start() override;
    static void describe(engine::Fields& f);
};

// Loads a downloaded picture into a texture widget through its loader component (made when
// missing), which gives the texture back when it is replaced or its object goes; `arrived` runs
// once the load ends, with or without a picture, unless the widget went first.
void loadPictureInto(gui::UITexture* widget, const std::string& picture,
                     std::function<void(bool loaded)> arrived = nullptr);

}  // namespace ui
