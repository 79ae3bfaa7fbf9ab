// A hero's full or battle picture by picture id on the texture widget beside it, loaded through
// the texture loader's queue and given back to it when replaced or destroyed.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UITexture;
}

namespace features::heroes {

enum class HeroTextureType : int { Battle = 1, Body = 2 };

class HeroTextureSpecify : public engine::Behaviour {  // the component's template name
public:
    HeroTextureType m_TextureType = HeroTextureType::Battle;
    int m_HeroResId = 0;
    bool m_AutoDestroy = true;

    void SetHeroResId(int heroResId);
    void SetHeroResPath(const std::string& path);
    // Gives the shown texture back and clears the widget.
    void DestroyTexture();
    gui::UITexture* Tex();
    const std::string& path() const { return mPath; }

    void start() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    void onLoaded(const std::shared_ptr<engine::Texture2D>& tex, const std::string& path);

    engine::Ref<gui::UITexture> mTex;
    bool mTexLooked = false;
    std::string mPath;
    // The texture shown, lent by the loader.
    std::shared_ptr<engine::Texture2D> m_shown;
    bool mDestroy = false;
};

}  // namespace features::heroes
