/*
 * Runs the popup from bundle to hand-over. initialize reads the rolled and the given lists,
 * compareLists derives the heroine, the souls and whether the two match, and playOpening starts
 * the voice, the picture load and the intro. refresh writes the labels from those derived values.
 * mCanBack gates leaving: the end of the intro, or a failure on the way, sets it, and onBack then
 * closes the popup and passes the given list on.
 */
#include "features/items/award_hero_popup.h"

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
#include "features/items/gain_prop_popup.h"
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
#include "protocol/module_hero.pb.h"
#include "script/ui_tweens.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::items {

void AwardHeropopup::bindEvents() {
    onClick(mBtnBack.get(), [this] { onBack(); });
}

void AwardHeropopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) {
        engine::Log::error(" the bundle is Null");
        return;
    }
    if (bundle->contains("list")) mList = bundle->getValue<module_drop::PBDropList>("list");
    if (bundle->contains("reallist")) {
        mRealList = bundle->getValue<module_drop::PBDropList>("reallist");
    }
    // Has to precede playOpening, which looks up the heroine by the mHeroId set here.
    compareLists();
    playOpening();
}

// Pairs the lists by index. Example: rolled holds type 4 with id 1001, given holds type 5 with
// another id and a count of 30; then mHeroId is 1001, mSame is false and mSoulCount is 30.
void AwardHeropopup::compareLists() {
    const auto& rolled = mList.props_list();
    const auto& given = mRealList.props_list();
    if (rolled.size() == given.size()) {
        for (int i = 0; i < rolled.size(); ++i) {
            // The test against -1 keeps the first heroine when several were rolled.
            if (rolled[i].props_type() == kHeroType && mHeroId == -1) {
                mHeroId = rolled[i].props_info_id();
            }
            // One differing id anywhere in the lists clears mSame for the whole popup.
            if (rolled[i].props_info_id() != given[i].props_info_id()) mSame = false;
            if (rolled[i].props_type() == kHeroType && given[i].props_type() == kSoulType) {
                mSoulCount = given[i].props_num();
            }
        }
        return;
    }
    // Lists of different length can't be paired, so the first heroine actually given is shown. If
    // there is none, mHeroId stays -1 and playOpening reports it.
    mSame = false;
    engine::Log::error("the rolled and the given gain differ in length: " +
                       std::to_string(rolled.size()) + " against " + std::to_string(given.size()));
    for (const auto& record : given) {
        if (record.props_type() == kHeroType) {
            mHeroId = record.props_info_id();
            break;
        }
    }
}

void AwardHeropopup::playOpening() {
    app::hero_data::HeroConfig::DataPtr hero = app::hero_data::heroRecord(mHeroId);
    if (!hero) {
        engine::Log::error("the Hero Id is Error : " + std::to_string(mHeroId));
        // With no intro to wait for, leaving is allowed at once; otherwise onBack would keep
        // returning early and the popup could not be closed. The missing picture below is handled
        // the same way.
        mCanBack = true;
        return;
    }
    std::vector<int> voices;
    for (int id : hero->heroSounds) {
        // Ids of zero or less are treated as empty voice slots, so they can't be drawn.
        if (id > 0) voices.push_back(id);
    }
    if (!voices.empty()) {
        if (assets::AudioManager* audio = assets::AudioManager::existing()) {
            // Static, so the generator is seeded once and carries on across popups.
            static std::mt19937 random{std::random_device{}()};
            // The upper bound is inclusive, hence size minus one; the emptiness check above keeps
            // it from wrapping around.
            std::uniform_int_distribution<size_t> pick(0, voices.size() - 1);
            audio->PlayTalkSound(voices[pick(random)]);
        }
    }
    app::hero_data::HeroResConfig::DataPtr picture = pictureRecord(hero->resId);
    if (!picture) {
        engine::Log::error(" the Hero resId is Error : " + std::to_string(hero->resId));
        mCanBack = true;
        return;
    }
    // The load reports back through onPictureLoaded, and the intro doesn't wait for it.
    loadPicture(*this, picture->imageName, [](engine::Behaviour& self, auto texture) {
        static_cast<AwardHeropopup&>(self).onPictureLoaded(std::move(texture));
    });
    playIntro();
}

// Depends on the results of compareLists. An unknown heroine leaves the widgets as they are, and
// each widget is optional.
void AwardHeropopup::refresh() {
    app::hero_data::HeroConfig::DataPtr hero = app::hero_data::heroRecord(mHeroId);
    if (!hero) return;
    if (gui::UILabel* name = mLabelHeroName.get()) {
        name->setText(core::ConstDefine::GetColoredString(
            core::LanguageUtil::Get("AwardHero_Name",
                                    {hero->heroName, std::to_string(hero->aptitude)}),
            hero->color));
    }
    if (gui::UILabel* tip = mLabelChangeTip.get()) {
        // The souls tip shows just when the given gain differs from the rolled one.
        tip->gameObject()->setActive(!mSame);
        if (!mSame) {
            tip->setText(core::LanguageUtil::Get("AwardHero_ChangeSoulTip",
                                                 {hero->heroName, std::to_string(mSoulCount)}));
        }
    }
    if (gui::UISprite* orient = mHeroOrient.get()) {
        orient->setSpriteName(
            std::string(core::ConstDefine::GetOrientationSpriteName(hero->orientationId)));
    }
}

void AwardHeropopup::onPictureLoaded(std::shared_ptr<engine::Texture2D> texture) {
    showLoaded(mTexHero.get(), mLoaded, std::move(texture));
}

// The background, picture and title animate side by side, but the title's clip alone decides when
// the popup may be left.
void AwardHeropopup::playIntro() {
    if (gui::UIWidget* bg = mWidgetBg.get()) {
        if (auto* tween = gui::TweenWidth::Begin(*bg->gameObject(), 0.3, 270)) tween->onFinished.clear();
    }
    if (gui::UITexture* picture = mTexHero.get()) {
        if (auto* tween = gui::TweenScale::Begin(*picture->gameObject(), 0.4, engine::Vec3::one())) {
            tween->onFinished.clear();
        }
        if (assets::EffectManager* effects = assets::EffectManager::Instance()) {
            effects->ShowSceneEffect(kBackLightEffect, &picture->transform(), {0, 100, 0});
        }
    }
    gui::UIPanel* title = mPanelTitle.get();
    auto* clip = title ? script::TweenPanelClip::Begin(*title->gameObject(), 0.3f, {0, 0, 240, 134})
                       : nullptr;
    // Without a title panel or its tween no finish callback would come, so leaving is unlocked
    // here.
    if (clip == nullptr) {
        mCanBack = true;
        return;
    }
    // Clearing must come before addOneShot, or it would remove the callback that unlocks leaving.
    clip->onFinished.clear();
    // The callback fires later, so it holds a Ref and checks it rather than using a bare this.
    engine::Ref<AwardHeropopup> self(this);
    clip->onFinished.addOneShot([self] {
        if (AwardHeropopup* popup = self.get()) popup->mCanBack = true;
    });
}

bool AwardHeropopup::onBackKey() {
    onBack();
    // Returns true even while the intro still blocks leaving, when onBack did nothing.
    return true;
}

void AwardHeropopup::onBack() {
    if (!mCanBack) return;
    // Locked again at once, so a second press can't close the popup or open the next one twice.
    mCanBack = false;
    ui::PanelManager::Instance().ClosePopup(gameObject());
    core::BundlePtr bundle = core::Bundle::create();
    // Passes what was really given, not what was rolled, so an owned heroine appears there as
    // souls.
    bundle->setValue("props", std::vector<module_props::PBPropsInfo>(
                                  mRealList.props_list().begin(), mRealList.props_list().end()));
    navShowPopup(GainPropPopup::kPath, bundle);
}

void AwardHeropopup::onDestroy() {
    // The texture is handed back to the loader that supplied it, then the pointer is dropped; a
    // popup destroyed before its picture arrived has nothing to unload.
    if (mLoaded) assets::TextureLoader::Unload(mLoaded);
    mLoaded = nullptr;
}

void AwardHeropopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    // Ties each field name to its member, so the strings have to match the names used in the
    // panel's data.
    f.ref("mTexHero", &AwardHeropopup::mTexHero)
        .ref("mPanelTitle", &AwardHeropopup::mPanelTitle)
        .ref("mWidgetBg", &AwardHeropopup::mWidgetBg)
        .ref("mBtnBack", &AwardHeropopup::mBtnBack)
        .ref("mHeroOrient", &AwardHeropopup::mHeroOrient)
        .ref("mLabelHeroName", &AwardHeropopup::mLabelHeroName)
        .ref("mLabelChangeTip", &AwardHeropopup::mLabelChangeTip);
}

}  // namespace features::items
