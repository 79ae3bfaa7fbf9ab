/*
 * Loads a hero's battle picture and background and hands each to its own cross-fade once it
 * arrives. A refresh turns the hero id into a picture resource id and then two paths, and the
 * reload rule may stop it at either step. The widgets and fades sit in a shared state that pending
 * loads hold weakly, so the target widget is looked up when a texture arrives, not when its load
 * starts.
 */
#include "features/growth/hero_portraits.h"

#include <optional>

#include "assets/textures/texture_loader.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "features/growth/growth_screens.h"
#include "features/heroes/hero_card_tables.h"
#include "gui/texture_widget.h"

namespace features::growth {

struct HeroPortraits::State {
    engine::Ref<gui::UITexture> roleCard, background;
    team::PictureCrossFade roleFade, backgroundFade;
};

HeroPortraits::HeroPortraits(Reload reload) : m_reload(reload), m_state(std::make_shared<State>()) {}

HeroPortraits::~HeroPortraits() { release(); }

void HeroPortraits::bind(gui::UITexture* roleCard, gui::UITexture* background) {
    m_state->roleCard = engine::Ref<gui::UITexture>(roleCard);
    m_state->background = engine::Ref<gui::UITexture>(background);
}

gui::UITexture* HeroPortraits::roleCard() const { return m_state->roleCard.get(); }
gui::UITexture* HeroPortraits::background() const { return m_state->background.get(); }

void HeroPortraits::refresh(engine::Behaviour& owner, int heroId) {
    const int resId = heroPictureResId(heroId);
    if (resId < 0) return;
    // The stored id starts at -1 and negative ids have already returned, so the first refresh
    // can't match here.
    if (m_reload == Reload::ResChanged && resId == m_resId) return;
    m_resId = resId;
    const std::optional<heroes::HeroPicture> picture = heroes::herotables::picture(resId);
    const std::string battle = picture ? picture->battleImage : std::string();
    const std::string back = picture ? picture->backImage : std::string();
    // A path ending in a slash names a folder but no file, so it counts as missing too.
    auto empty = [](const std::string& path) { return path.empty() || path.back() == '/'; };
    if (empty(battle) || empty(back)) {
        engine::Log::error("Can not find the background texture by id : " + std::to_string(heroId));
        return;
    }
    if (m_reload == Reload::NameChanged && battle == m_heroPath) return;
    m_heroPath = battle;
    engine::Ref<engine::Behaviour> self(&owner);
    // The callback captures no `this`: the weak state expires with this object, while `self`
    // covers the owner going first.
    std::weak_ptr<State> state = m_state;
    for (const bool role : {true, false}) {
        assets::TextureLoader::Load<int>(
            role ? battle : back,
            [self, state, role](std::shared_ptr<engine::Texture2D> texture, int) {
                // Locking keeps the widgets and fades alive until the texture is handed over, even
                // if this object goes meanwhile.
                std::shared_ptr<State> s = state.lock();
                if (!self || !s) {
                    if (texture) assets::TextureLoader::Unload(texture);
                    return;
                }
                (role ? s->roleFade : s->backgroundFade).show(role ? s->roleCard : s->background, std::move(texture));
            },
            1);
    }
}

void HeroPortraits::release() {
    m_state->roleFade.release();
    m_state->backgroundFade.release();
}

}  // namespace features::growth
