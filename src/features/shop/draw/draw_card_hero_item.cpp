/*
 * Shows one hero on a draw card: name in its grade's colour, duty icon and picture. `setHero` just
 * notes the hero and a frame countdown, and `update` starts the load when the countdown runs out.
 * The texts are set at once, while the picture arrives later through a callback that checks
 * whether the card still exists and still wants it. The card holds the loaded texture in
 * `m_texture` and gives it back when another replaces it or the card is destroyed.
 */
#include "features/shop/draw/draw_card_hero_item.h"

#include "config/db_configs.pb.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_res_config.h"
#include "assets/textures/texture_loader.h"
#include "config/proto_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "core/const_define.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "ui/widgets/card_base.h"
#include "gui/tweens.h"
#include "ui/framework/widget_ops.h"

namespace features::shop {

void DrawCardHeroItem::setHero(int heroId, int frames) {
    _heroId = heroId;
    // -1 in `_frame` means nothing is waiting, so a negative count is raised to 0, which loads on
    // the next update.
    _frame = frames < 0 ? 0 : frames;
}

void DrawCardHeroItem::update() {
    if (_frame < 0) return;
    // With 2 frames, two updates count down to 0 and the third loads. A new `setHero` before that
    // replaces the hero and restarts the count.
    if (_frame > 0) {
        --_frame;
        return;
    }
    // Set back to idle before loading, so one `setHero` leads to one load, even when that load
    // fails.
    _frame = -1;
    loddHeroImage(_heroId);
}

gui::UITexture* DrawCardHeroItem::texture() {
    if (_texhero) return _texhero.get();
    // A card template without a picture widget gets one of its own.
    engine::GameObject* holder = ui::findChild(gameObject(), "Texture");
    if (!holder) {
        holder = engine::GameObject::create("Texture", gameObject());
        auto* tex = holder->addComponent<gui::UITexture>();
        tex->setDimensions(300, 450);
    }
    // An existing "Texture" child without a picture component leaves the reference empty, so
    // callers must expect null.
    _texhero = engine::Ref<gui::UITexture>(holder->getComponent<gui::UITexture>());
    return _texhero.get();
}

// References already set are kept; a child is searched by name just for the empty ones, and what
// is not found stays empty.
void DrawCardHeroItem::bindCard() {
    if (!_spriteDuty) {
        if (engine::GameObject* go = ui::findChild(gameObject(), "Duty"))
            _spriteDuty = engine::Ref<gui::UISprite>(go->getComponent<gui::UISprite>());
    }
    if (!_labelHeroName) {
        if (engine::GameObject* go = ui::findChild(gameObject(), "Name"))
            _labelHeroName = engine::Ref<gui::UILabel>(go->getComponent<gui::UILabel>());
    }
}

void DrawCardHeroItem::loddHeroImage(int heroId) {
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto hero = heroes && heroId > 0 ? heroes->getHeroConfigData(heroId) : nullptr;
    // An id of 0 or less, or one without a config entry, is logged and leaves the card as it was.
    if (!hero) {
        engine::Log::error("Can't find hero!! Id :" + std::to_string(heroId));
        return;
    }
    bindCard();
    if (_labelHeroName) {
        _labelHeroName->setColor(ui::GetCardColor::GetCardColorByType(static_cast<ui::GetCardColor::ColorType>(hero->color)));
        _labelHeroName->setText(hero->heroName);
    }
    if (_spriteDuty) {
        _spriteDuty->setSpriteName(std::string(core::ConstDefine::GetOrientationSpriteName(hero->orientationId)));
        _spriteDuty->gameObject()->setActive(true);
    }
    auto pictures = config::ProtoManager::Instance().getProto<app::hero_data::HeroResConfig>();
    auto res = pictures ? pictures->getHeroResConfigData(hero->resId) : nullptr;
    if (!res) return;
    gui::UITexture* tex = texture();
    // The old picture is hidden at once, so it does not stand beside the new hero's name during
    // the load.
    if (tex) tex->gameObject()->setActive(false);
    m_picture = res->imageName;
    engine::Ref<DrawCardHeroItem> self(this);
    assets::TextureLoader::LoadQueue<std::string>(
        m_picture,
        [self](std::shared_ptr<engine::Texture2D> loaded, std::string asked) {
            // Nobody is left to own the texture, so it is given back here.
            if (!self || self->_destroyed) {
                if (loaded) assets::TextureLoader::Unload(loaded);
                return;
            }
            if (!loaded || !self->_texhero) return;
            // If hero A's picture arrives after the card asked for hero B's, `asked` names A while
            // `m_picture` names B, and A's is returned.
            if (asked != self->m_picture) {  // the card moved on to another hero meanwhile
                assets::TextureLoader::Unload(loaded);
                return;
            }
            if (self->m_texture) assets::TextureLoader::Unload(self->m_texture);
            self->m_texture = loaded;
            gui::UITexture& widget = *self->_texhero;
            widget.setMainTexture(loaded);
            widget.gameObject()->setActive(true);
            // Alpha starts at zero so that the fade begins from nothing instead of flashing the
            // full picture.
            widget.setAlpha(0);
            gui::TweenAlpha::Begin(*widget.gameObject(), kFadeSeconds, 1.0f);
        },
        m_picture, false);
}

void DrawCardHeroItem::onDestroy() {
    if (m_texture) assets::TextureLoader::Unload(m_texture);
    m_texture.reset();
    if (_texhero) _texhero->setMainTexture(nullptr);
    // A load still under way sees this flag in its callback and returns its texture instead of
    // putting it on the card.
    _destroyed = true;
}

}  // namespace features::shop
