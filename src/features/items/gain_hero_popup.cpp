/*
 * Turns a pack position from the opening bundle into a hero record, and that into a picture, a
 * name and a kind. initialize stores the position and starts the picture load, while refresh looks
 * the record up again from the stored position and writes only the labels. The texture is held in
 * mLoaded until onDestroy gives it back.
 */
#include "features/items/gain_hero_popup.h"
#include "protocol/module_hero.pb.h"

#include <random>

#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "assets/effects/scene_effects.h"
#include "assets/textures/texture_loader.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/items/hero_picture.h"
#include "app/hero_data/hero_orientation_config.h"
#include "app/hero_data/hero_res_config.h"
#include "features/items/item_controls.h"
#include "features/items/item_navigation.h"
#include "features/items/table_loader_of.h"
#include "gui/button.h"
#include "gui/panel.h"
#include "gui/tweens.h"
#include "gui/widget.h"
#include "script/ui_tweens.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::items {

namespace {

// The record of the heroine at a pack position, null when none is there.
app::hero_data::HeroConfig::DataPtr shownHero(int heroPos) {
    // Two lookups in a row: the pack entry gives a hero id, the id gives the config record.
    // Callers test the one result for both.
    const module_hero::PBHero* owned = app::PlayerData::Instance().getHeroPkgInfoAt(heroPos);
    return owned ? app::hero_data::heroRecord(owned->base_info().hero_id()) : nullptr;
}

}  // namespace

bool GainHeroPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(kPath);
    return true;
}

void GainHeroPopup::bindEvents() {
    onClick(m_btnDetail.get(), [this] { onDetail(); });
    onClick(m_mask.get(), [] { ui::PanelManager::Instance().ClosePopup(kPath); });
}

void GainHeroPopup::initialize(const core::BundlePtr& bundle) {
    // A null bundle and a bundle without the key both give 0, which onDetail later refuses.
    mHeroPos = bundle && bundle->contains("heroPos") ? bundle->getValue<int>("heroPos") : 0;
    // The picture is loaded once, at opening.
    app::hero_data::HeroConfig::DataPtr hero = shownHero(mHeroPos);
    app::hero_data::HeroResConfig::DataPtr picture = hero ? pictureRecord(hero->resId) : nullptr;
    if (!picture) return;
    loadPicture(*this, picture->imageName, [](engine::Behaviour& self, auto texture) {
        // The cast relies on the callback getting back the same object that was passed as *this.
        auto& popup = static_cast<GainHeroPopup&>(self);
        showLoaded(popup.m_heroTex.get(), popup.mLoaded, std::move(texture));
    });
}

void GainHeroPopup::refresh() {
    app::hero_data::HeroConfig::DataPtr hero = shownHero(mHeroPos);
    // The picture record is required here too, though only labels are written: a heroine without
    // one gets neither picture nor text.
    if (!hero || !pictureRecord(hero->resId)) return;
    if (gui::UILabel* name = m_heroName.get()) {
        name->setText(core::ConstDefine::GetColoredString(hero->heroName, hero->color));
    }
    if (gui::UILabel* type = m_heroType.get()) {
        auto orientations = loader<app::hero_data::HeroOrientationConfig>();
        auto orientation =
            orientations ? orientations->getHeroOrientationConfigData(hero->orientationId) : nullptr;
        // A missing table or record blanks the label, so no earlier text stays on it.
        type->setText(orientation ? orientation->orientationName : std::string());
    }
}

void GainHeroPopup::onDetail() {
    // Positions count from 1 here. The default 0 closes the popup instead of opening a detail for
    // no heroine.
    if (mHeroPos < 1) {
        engine::Log::error("GainHeroPopup : heroPos error.");
        ui::PanelManager::Instance().ClosePopup(kPath);
        return;
    }
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("packpos", mHeroPos);
    bundle->setValue("btntype", 1);  // the detail popup's back button
    navShowPopup("panels/HeroDetailInfoPopup", bundle);
}

void GainHeroPopup::onDestroy() {
    // mLoaded is still null when no picture arrived, and then there is nothing to give back.
    if (mLoaded) assets::TextureLoader::Unload(mLoaded);
    mLoaded = nullptr;
}

void GainHeroPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("m_heroTex", &GainHeroPopup::m_heroTex)
        .ref("m_labelTitle", &GainHeroPopup::m_labelTitle)
        .ref("m_heroName", &GainHeroPopup::m_heroName)
        .ref("m_heroType", &GainHeroPopup::m_heroType)
        .ref("m_btnDetail", &GainHeroPopup::m_btnDetail)
        .ref("m_mask", &GainHeroPopup::m_mask);
}

}  // namespace features::items
