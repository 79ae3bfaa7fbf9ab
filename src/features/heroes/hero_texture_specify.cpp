/*
 * Puts a hero's picture on the texture widget beside this component. A resource id is resolved to
 * an image path, the path is loaded through the texture queue, and onLoaded hands the result to
 * the widget. The component holds one loaded texture in m_shown and gives it back when another
 * replaces it or, with m_AutoDestroy set, when it is destroyed.
 */
#include "features/heroes/hero_texture_specify.h"

#include "assets/textures/texture_loader.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "features/heroes/hero_card_tables.h"
#include "gui/texture_widget.h"

namespace features::heroes {

gui::UITexture* HeroTextureSpecify::Tex() {
    // The lookup runs once and a miss is remembered too, so a widget added later isn't found.
    if (!mTexLooked) {
        mTex = engine::Ref<gui::UITexture>(getComponent<gui::UITexture>());
        mTexLooked = true;
    }
    return mTex ? mTex.get() : nullptr;
}

void HeroTextureSpecify::start() {
    if (Tex() && m_HeroResId > 0) SetHeroResId(m_HeroResId);
}

void HeroTextureSpecify::SetHeroResId(int heroResId) {
    auto picture = herotables::picture(heroResId);
    if (!picture) {
        engine::Log::error("Cannot find the hero res : " + std::to_string(heroResId));
        return;
    }
    // The type picks which of the picture's two images is loaded; any other type loads nothing and
    // leaves the current texture in place.
    switch (m_TextureType) {
        case HeroTextureType::Body:
            SetHeroResPath(picture->imageName);
            break;
        case HeroTextureType::Battle:
            SetHeroResPath(picture->battleImage);
            break;
        default:
            engine::Log::error("Hello, there is something wrong.");
            break;
    }
}

void HeroTextureSpecify::SetHeroResPath(const std::string& path) {
    // The load may finish after this component is gone, so the callback checks the reference and
    // gives the texture back itself.
    engine::Ref<HeroTextureSpecify> self(this);
    assets::TextureLoader::LoadQueue<std::string>(
        path,
        [self](std::shared_ptr<engine::Texture2D> tex, const std::string& at) {
            if (!self) {
                if (tex) assets::TextureLoader::Unload(tex);
                return;
            }
            self->onLoaded(tex, at);
        },
        path, false);
}

void HeroTextureSpecify::onLoaded(const std::shared_ptr<engine::Texture2D>& tex,
                                  const std::string& path) {
    // A different path releases the old texture here and empties m_shown, so the unload further
    // down applies just to a repeated load of the same path and nothing is released twice.
    if (!mPath.empty() && mPath != path) DestroyTexture();
    if (mDestroy) {
        if (tex) assets::TextureLoader::Unload(tex);
        return;
    }
    gui::UITexture* widget = Tex();
    if (!widget) {
        if (tex) assets::TextureLoader::Unload(tex);
        return;
    }
    if (m_shown) assets::TextureLoader::Unload(m_shown);
    m_shown = tex;
    mPath = path;
    widget->setMainTexture(tex);
}

void HeroTextureSpecify::DestroyTexture() {
    // The widget beside this component may already be gone when it is destroyed; the texture
    // is given back all the same.
    if (m_shown) {
        assets::TextureLoader::Unload(m_shown);
        gui::UITexture* widget = Tex();
        // Clears the widget only if it still shows this texture, so one set by other code stays.
        if (widget && widget->mainTexture() == m_shown) widget->setMainTexture(nullptr);
        m_shown.reset();
    }
    mPath.clear();
}

void HeroTextureSpecify::onDestroy() {
    // Set before the release so that a load arriving later is unloaded in onLoaded and not shown.
    mDestroy = true;
    if (m_AutoDestroy) DestroyTexture();
}

void HeroTextureSpecify::describe(engine::Fields& f) {
    f.value("m_TextureType", &HeroTextureSpecify::m_TextureType)
        .value("m_HeroResId", &HeroTextureSpecify::m_HeroResId)
        .value("m_AutoDestroy", &HeroTextureSpecify::m_AutoDestroy);
}

}  // namespace features::heroes
