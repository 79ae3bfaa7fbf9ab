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
#include "features/items/hero_picture.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "gui/tweens.h"
#include "gui/widget.h"
#include "protocol/module_card_luck.pb.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_manager.h"

namespace features {

namespace {

// A value as the bond texts write it: hundredths of a percent for percentage properties.
std::string valueText(int value, bool percentage) {
    if (!percentage) return std::to_string(value);
    const int decimals = value % 100 == 0 ? 0 : (value % 10 == 0 ? 1 : 2);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals,
                  static_cast<double>(static_cast<float>(value) * 0.01f));
    return core::LanguageUtil::Get("EquipProps_PropsValue0", {buffer});
}

}  // namespace

void CreateJoinFinishPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("_spriteMasterFrame", &CreateJoinFinishPopup::_spriteMasterFrame)
        .ref("_spriteJoinFrame", &CreateJoinFinishPopup::_spriteJoinFrame)
        .ref("_labelMasterName", &CreateJoinFinishPopup::_labelMasterName)
        .ref("_labelJoinName", &CreateJoinFinishPopup::_labelJoinName)
        .ref("_labelLuckName", &CreateJoinFinishPopup::_labelLuckName)
        .ref("_labelProperty", &CreateJoinFinishPopup::_labelProperty)
        .ref("_widgetBg", &CreateJoinFinishPopup::_widgetBg)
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

void CreateJoinFinishPopup::showSide(int heroId, const engine::Ref<gui::UISprite>& frame,
                                     const engine::Ref<gui::UILabel>& name) {
    HeroConfig::DataPtr record = heroRecord(heroId);
    if (!record) return;
    if (frame) frame->setSpriteName(frameOf(record->color));
    if (name) name->setText(record->heroName);
}

void CreateJoinFinishPopup::initialize(const core::BundlePtr& bundle) {
    auto hero = bundle ? bundle->getValue<std::shared_ptr<const module_hero::PBHero>>("hero") : nullptr;
    const int seriesId = bundle ? bundle->getValue<int>("seriesId") : 0;
    if (!hero || !hero->has_luck_info() || hero->luck_info().card_luck_size() == 0) {
        ui::PanelManager::Instance().ClosePopup(gameObject());
        return;
    }
    showSide(hero->base_info().hero_id(), _spriteMasterFrame, _labelMasterName);
    auto series = config::ProtoManager::Instance().getProto<HeroSeriesConfig>();
    auto heroes = series ? series->getHeroIdsBySeriesId(seriesId) : std::nullopt;
    if (heroes && !heroes->empty()) showSide(heroes->front(), _spriteJoinFrame, _labelJoinName);
    for (const module_card_luck::PBCardLuck& luck : hero->luck_info().card_luck()) {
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
                _labelProperty->setText(core::LanguageUtil::Get(
                    "DefineJoinComplete_ChangeProperty",
                    {property->properityName, valueText(luck.attr_value(), percentage),
                     valueText(luck.attr_max_value(), percentage)}));
            }
        }
        break;
    }
    // Closing waits for the opening animation.
    engine::Ref<CreateJoinFinishPopup> self(this);
    gui::TweenWidth* tween =
        _widgetBg ? gui::TweenWidth::Begin(*_widgetBg->gameObject(), kOpenSeconds, kBackgroundWidth) : nullptr;
    if (tween == nullptr) {
        mCanBack = true;
        return;
    }
    tween->onFinished.clear();
    tween->onFinished.add([self] {
        if (self) self->mCanBack = true;
    });
}

bool CreateJoinFinishPopup::onBackKey() {
    onClickBack();
    return true;
}

void CreateJoinFinishPopup::onClickBack() {
    if (!mCanBack) return;
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

}  // namespace features
