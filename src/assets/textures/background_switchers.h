// Background switchers: cross-fade a large background picture to a new one. `BackgroundSwitcher`
// works on a 3D image quad (the old quad is copied, drawn above the new one and faded out);
// `BackGround2DSwitcher` on a UI texture widget (the old widget fades out above the new one
// while the new one fades in).
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class Texture;
class Texture2D;
}  // namespace engine

namespace gui {
class UITexture;
}

namespace assets {

class Image3D;

// Fades a 3D image to alpha 0 and calls `finished` once at the end. The 3D tweens live in the
// widget layer above this module, which installs its fade; without one the old picture goes at
// once.
class IImageFade3D {
public:
    virtual ~IImageFade3D() = default;
    virtual void fadeOut(Image3D& image, float duration, std::function<void()> finished) = 0;
};

class BackgroundSwitcher final : public engine::Behaviour {
public:
    engine::Ref<Image3D> image;
    float duration = 1;
    int baseRenderQ = 2999;

    static constexpr const char* kShader = "Unlit/Transparent Colored";

    static void installFade(std::shared_ptr<IImageFade3D> fade);

    void setImage(const std::string& path);
    void onDestroy() override;
    static void describe(engine::Fields& f);

    // Owned materials and textures not yet handed back (tests, inspection).
    size_t ownedCount() const { return mDestroyList.size(); }

private:
    void onTexture(std::shared_ptr<engine::Texture2D> texture, const std::string& path);
    void fadeFinished(const engine::Ref<Image3D>& old, const std::shared_ptr<engine::Material>& m,
                      const std::shared_ptr<engine::Texture>& t);
    void forget(const std::shared_ptr<engine::Material>& material,
                const std::shared_ptr<engine::Texture>& texture);

    struct Owned {
        std::shared_ptr<engine::Material> material;
        std::shared_ptr<engine::Texture> texture;
    };
    std::string mLastImage;
    bool mFirst = true;
    std::vector<Owned> mDestroyList;
};

class BackGround2DSwitcher final : public engine::Behaviour {
public:
    engine::Ref<gui::UITexture> image;
    float duration = 0.6f;
    int baseDepth = 0;

    void setImage(const std::string& path);
    void onDestroy() override;
    static void describe(engine::Fields& f);

    size_t ownedCount() const { return mDestroyList.size(); }

private:
    void onTexture(std::shared_ptr<engine::Texture2D> texture, const std::string& path);

    std::string mLastImage;
    bool mFirst = true;
    std::vector<std::shared_ptr<engine::Texture>> mDestroyList;
};

void registerBackgroundSwitcherComponents();

}  // namespace assets
