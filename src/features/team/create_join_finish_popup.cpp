/*
 * Fills the bond result popup and runs its opening in two steps. initialize checks the bundle,
 * shows both heroes through showSide, writes the matching bond's name and gain, and starts the
 * tweens; the end of the title tween leads to onTitleOpened, which allows closing and opens the
 * information panel. Pictures arrive through a loader callback that ends in onPicture, so they may
 * come at any point of the popup's life. Each held texture is given back to the loader once,
 * either when another replaces it or in onDestroy, and mDestroy turns away those that come later.
 */
#include "features/team/create_join_finish_popup.h"

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_series_config.h"
#include "config/db_configs.pb.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "assets/textures/texture_loader.h"
#include "engine/render/texture.h"
#include "features/heroes/hero_card_tables.h"
#include "features/items/hero_picture.h"
#include "features/team/define_join_cards.h"
#include "gui/panel.h"
#include "gui/texture_widget.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "gui/tweens.h"
#include "gui/widget.h"
#include "protocol/module_card_luck.pb.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::team {

namespace {

// A value as the bond texts write it: hundredths of a percent for percentage properties.
}  // namespace

// ---- TweenPanelClip ----

TweenPanelClip* TweenPanelClip::Begin(engine::GameObject& go, double duration, engine::Vec4 to) {
    return beginKind(go, duration, to, 0);
}

// Without a panel on the object the target itself is reported, so the tween has no distance to
// cover, and setValue then changes nothing.
engine::Vec4 TweenPanelClip::value() const {
    const gui::UIPanel* panel = gameObject()->getComponent<gui::UIPanel>();
    return panel ? panel->baseClipRegion() : m_to;
}

void TweenPanelClip::setValue(engine::Vec4 region) {
    if (gui::UIPanel* panel = gameObject()->getComponent<gui::UIPanel>()) panel->setBaseClipRegion(region);
}

// ---- CreateJoinFinishPopup ----

void CreateJoinFinishPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("_spriteMasterFrame", &CreateJoinFinishPopup::_spriteMasterFrame)
        .ref("_spriteJoinFrame", &CreateJoinFinishPopup::_spriteJoinFrame)
        .ref("_labelMasterName", &CreateJoinFinishPopup::_labelMasterName)
        .ref("_labelJoinName", &CreateJoinFinishPopup::_labelJoinName)
        .ref("_labelLuckName", &CreateJoinFinishPopup::_labelLuckName)
        .ref("_labelProperty", &CreateJoinFinishPopup::_labelProperty)
        .ref("_widgetBg", &CreateJoinFinishPopup::_widgetBg)
        .ref("_texMasterCard", &CreateJoinFinishPopup::_texMasterCard)
        .ref("_texJoinCard", &CreateJoinFinishPopup::_texJoinCard)
        .ref("_panelTitle", &CreateJoinFinishPopup::_panelTitle)
        .ref("_panelInfo", &CreateJoinFinishPopup::_panelInfo)
        .ref("_btnBack", &CreateJoinFinishPopup::_btnBack);
}

const char* CreateJoinFinishPopup::frameOf(int quality) {
    switch (quality) {
        case 5: return "card_frame_orange";
        case 6: return "card_frame_red";
        default: return "";
    }
}

void CreateJoinFinishPopup::bindEvents() {
    onClick(_btnBack.get(), [this] { onClickBack(); });
}

// Frame and name are set as soon as the hero record is found, so a hero without a picture entry
// still shows both. The picture is looked up by the record's resId, not by the hero id.
void CreateJoinFinishPopup::showSide(int heroId, const engine::Ref<gui::UISprite>& frame,
                                     const engine::Ref<gui::UILabel>& name, bool master) {
    app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(heroId);
    if (!record) return;
    if (frame) frame->setSpriteName(frameOf(record->color));
    if (name) name->setText(record->heroName);
    const std::optional<heroes::HeroPicture> picture = heroes::herotables::picture(record->resId);
    if (!picture) return;
    engine::Ref<CreateJoinFinishPopup> self(this);
    assets::TextureLoader::Load<int>(
        picture->battleImage,
        [self, master](std::shared_ptr<engine::Texture2D> texture, int) {
            if (!texture) return;
            // The popup is gone, so nobody would hold the texture; it has to be unloaded here or
            // its load would never be balanced.
            if (!self) {
                assets::TextureLoader::Unload(texture);
                return;
            }
            self->onPicture(master, std::move(texture));
        },
        record->resId);
}

void CreateJoinFinishPopup::onPicture(bool master, std::shared_ptr<engine::Texture2D> texture) {
    // onDestroy has already released the held textures and will not run again for this one, so a
    // late picture is unloaded instead of stored.
    if (mDestroy) {
        assets::TextureLoader::Unload(texture);
        return;
    }
    std::shared_ptr<engine::Texture2D>& held = master ? m_masterTex : m_joinTex;
    // The slot owns one loaded texture at a time; the previous one goes back to the loader before
    // the reference is overwritten.
    if (held) assets::TextureLoader::Unload(held);
    held = std::move(texture);
    const engine::Ref<gui::UITexture>& widget = master ? _texMasterCard : _texJoinCard;
    if (widget) widget->setMainTexture(held);
}

void CreateJoinFinishPopup::onDestroy() {
    // Set before the textures are released, so that a picture arriving from here on is refused by
    // onPicture.
    mDestroy = true;
    for (auto* held : {&m_masterTex, &m_joinTex}) {
        if (*held) assets::TextureLoader::Unload(*held);
        held->reset();
    }
    PanelBase::onDestroy();
}

// Needs a "hero" with at least one bond; otherwise the popup closes at once, directly through the
// manager because onClickBack would still refuse. "seriesId" selects both the partner and the bond
// to show.
void CreateJoinFinishPopup::initialize(const core::BundlePtr& bundle) {
    auto hero = bundle ? bundle->getValue<std::shared_ptr<const module_hero::PBHero>>("hero") : nullptr;
    const int seriesId = bundle ? bundle->getValue<int>("seriesId") : 0;
    if (!hero || !hero->has_luck_info() || hero->luck_info().card_luck_size() == 0) {
        ui::PanelManager::Instance().ClosePopup(gameObject());
        return;
    }
    showSide(hero->base_info().hero_id(), _spriteMasterFrame, _labelMasterName, true);
    auto series = config::ProtoManager::Instance().getProto<app::hero_data::HeroSeriesConfig>();
    auto heroes = series ? series->getHeroIdsBySeriesId(seriesId) : std::nullopt;
    // The partner is represented by the first hero of the bond's series, whichever hero of that
    // series was used.
    if (heroes && !heroes->empty()) showSide(heroes->front(), _spriteJoinFrame, _labelJoinName, false);
    for (const module_card_luck::PBCardLuck& luck : hero->luck_info().card_luck()) {
        // Only the first bond of the series is shown: others are skipped here and the break below
        // ends the search.
        if (luck.hero_series_id() != seriesId) continue;
        // The name comes from the player: drawn as plain text.
        if (_labelLuckName) _labelLuckName->setText(gui::escapeMarkup(luck.luck_name()));
        auto properties = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
        auto property = properties ? properties->getProperity(luck.attr_type()) : nullptr;
        if (_labelProperty) {
            if (!property) {
                _labelProperty->setText("");
            } else {
                const bool percentage = property->properityPercentage == 1;
                // Both numbers are formatted with the same flag, so the gain and its largest value
                // read in the same unit: 1250 and 2000 of a percentage property become 12.5 and
                // 20.
                _labelProperty->setText(core::LanguageUtil::Get(
                    "DefineJoinComplete_ChangeProperty",
                    {property->properityName, joinValueText(luck.attr_value(), percentage),
                     joinValueText(luck.attr_max_value(), percentage)}));
            }
        }
        break;
    }
    // The background widens while the title opens; closing waits for the title, and then the
    // information opens.
    if (_widgetBg) gui::TweenWidth::Begin(*_widgetBg->gameObject(), kOpenSeconds, kBackgroundWidth);
    TweenPanelClip* title =
        _panelTitle ? TweenPanelClip::Begin(*_panelTitle->gameObject(), kOpenSeconds, kTitleClip) : nullptr;
    // With no title panel there is no tween whose end could unlock the popup, so the second step
    // runs now; otherwise mCanBack would stay false.
    if (title == nullptr) {
        onTitleOpened();
        return;
    }
    engine::Ref<CreateJoinFinishPopup> self(this);
    // Cleared first so that this callback is the only one run when the title has opened.
    title->onFinished.clear();
    title->onFinished.add([self] {
        if (self) self->onTitleOpened();
    });
}

void CreateJoinFinishPopup::onTitleOpened() {
    // Closing is allowed from the start of the information tween: about 0.3 seconds after opening,
    // not after the further 0.4.
    mCanBack = true;
    if (_panelInfo) TweenPanelClip::Begin(*_panelInfo->gameObject(), kInfoSeconds, kInfoClip);
}

// Returns true even while onClickBack still refuses to close.
bool CreateJoinFinishPopup::onBackKey() {
    onClickBack();
    return true;
}

void CreateJoinFinishPopup::onClickBack() {
    if (!mCanBack) return;
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

}  // namespace features::team
