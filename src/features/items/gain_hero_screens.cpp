/*
 * Runs three popups that bind their clicks in start, read their bundle in initialize and close
 * through the panel manager. The two that show a heroine share the local helpers for looking up
 * records and loading a picture, and each holds its texture in mLoaded until onDestroy. The award
 * popup compares the rolled list with the given one, plays an intro and accepts going back only
 * once mCanBack is set. The confirmation popup lays out copies of one prototype icon and runs the
 * caller's callback on OK.
 */
#include "features/items/gain_hero_screens.h"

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
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_orientation_config.h"
#include "app/hero_data/hero_res_config.h"
#include "features/items/button_binding.h"
#include "features/items/gain_screens.h"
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

namespace features {

namespace {

// Null when the table is not available, otherwise what the table gives for the id; callers test
// the result once for both cases.
HeroConfig::DataPtr heroRecord(int heroId) {
    auto heroes = loader<HeroConfig>();
    return heroes ? heroes->getHeroConfigData(heroId) : nullptr;
}

HeroResConfig::DataPtr pictureRecord(int resId) {
    auto pictures = loader<HeroResConfig>();
    return pictures ? pictures->getHeroResConfigData(resId) : nullptr;
}

// Loads a picture by name into a texture widget; the texture shown before is given back when it
// was a loaded one, and a picture arriving after its popup went is given back unseen.
void loadPicture(engine::Behaviour& owner, const std::string& name,
                 std::function<void(engine::Behaviour&, std::shared_ptr<engine::Texture2D>)> apply) {
    // The callback keeps a Ref and not the bare reference, because the owner may be destroyed
    // before the load ends.
    engine::Ref<engine::Behaviour> self(&owner);
    assets::TextureLoader::Load<int>(
        name,
        [self, apply](std::shared_ptr<engine::Texture2D> texture, int) {
            if (engine::Behaviour* alive = self.get()) {
                apply(*alive, std::move(texture));
            } else if (texture) {
                assets::TextureLoader::Unload(texture);
            }
        },
        0);
}

// held is the popup's own hold on the texture, the one its onDestroy unloads. A load that brings
// no texture returns first, so the picture already on show stays and remains held.
void showLoaded(gui::UITexture* widget, std::shared_ptr<engine::Texture2D>& held,
                std::shared_ptr<engine::Texture2D> texture) {
    if (!texture) return;
    // The old texture is unloaded before held is overwritten; afterwards there would be no pointer
    // left here to unload it with.
    if (held) assets::TextureLoader::Unload(held);
    // This has to be a copy: the next line moves texture away, and held must still point at it for
    // the later unload.
    held = texture;
    if (widget) widget->setMainTexture(std::move(texture));
}

}  // namespace

// ---- the heroine award popup ----

void AwardHeropopup::start() {
    bindClick(m_subs, mBtnBack, this, [this] { onBack(); });
    PanelBase::start();
}

// A key missing from the bundle leaves its list empty. compareLists has to run before showHero,
// which reads the mHeroId, mSame and mSoulCount it works out.
void AwardHeropopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) {
        engine::Log::error(" the bundle is Null");
        return;
    }
    if (bundle->contains("list")) mList = bundle->getValue<module_drop::PBDropList>("list");
    if (bundle->contains("reallist")) {
        mRealList = bundle->getValue<module_drop::PBDropList>("reallist");
    }
    compareLists();
    showHero();
}

// Compares the lists position by position when their lengths match. The first heroine rolled
// becomes mHeroId, a differing id clears mSame, and souls given in a heroine's place set
// mSoulCount. For example, type 4 with id 12 rolled against type 5 with id 900 and number 30 given
// leaves mHeroId 12, mSame false and mSoulCount 30.
void AwardHeropopup::compareLists() {
    const auto& rolled = mList.props_list();
    const auto& given = mRealList.props_list();
    if (rolled.size() == given.size()) {
        for (int i = 0; i < rolled.size(); ++i) {
            if (rolled[i].props_type() == kHeroType && mHeroId == -1) {
                mHeroId = rolled[i].props_info_id();
            }
            if (rolled[i].props_info_id() != given[i].props_info_id()) mSame = false;
            if (rolled[i].props_type() == kHeroType && given[i].props_type() == kSoulType) {
                mSoulCount = given[i].props_num();
            }
        }
        return;
    }
    // Lists of different lengths cannot be paired, so they count as different and the first
    // heroine in the given list is shown. If it holds none, mHeroId stays -1.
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

void AwardHeropopup::showHero() {
    HeroConfig::DataPtr hero = heroRecord(mHeroId);
    if (!hero) {
        engine::Log::error("the Hero Id is Error : " + std::to_string(mHeroId));
        // Each early exit sets the flag itself, because playIntro, which otherwise sets it, is not
        // reached. Without this onBack would ignore every click and the popup could not be left.
        mCanBack = true;
        return;
    }
    std::vector<int> voices;
    for (int id : hero->heroSounds) {
        // Only positive ids count as voices.
        if (id > 0) voices.push_back(id);
    }
    // An empty list must not get further: size() - 1 is unsigned and would wrap to a huge upper
    // bound.
    if (!voices.empty()) {
        if (assets::AudioManager* audio = assets::AudioManager::existing()) {
            // Static, so it is seeded once and shared by later popups. The distribution includes
            // both ends, hence the upper bound of size() - 1.
            static std::mt19937 random{std::random_device{}()};
            std::uniform_int_distribution<size_t> pick(0, voices.size() - 1);
            audio->PlayTalkSound(voices[pick(random)]);
        }
    }
    if (gui::UILabel* name = mLabelHeroName.get()) {
        name->setText(core::ConstDefine::GetColoredString(
            core::LanguageUtil::Get("AwardHero_Name",
                                    {hero->heroName, std::to_string(hero->aptitude)}),
            hero->color));
    }
    if (gui::UILabel* tip = mLabelChangeTip.get()) {
        // The tip appears only when the given gain differs from the rolled one, and is switched
        // off otherwise whatever the template had.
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
    HeroResConfig::DataPtr picture = pictureRecord(hero->resId);
    if (!picture) {
        engine::Log::error(" the Hero resId is Error : " + std::to_string(hero->resId));
        mCanBack = true;
        return;
    }
    // The intro below does not wait for this load; the picture is put into its widget whenever it
    // arrives.
    loadPicture(*this, picture->imageName, [](engine::Behaviour& self, auto texture) {
        static_cast<AwardHeropopup&>(self).onPictureLoaded(std::move(texture));
    });
    playIntro();
}

void AwardHeropopup::onPictureLoaded(std::shared_ptr<engine::Texture2D> texture) {
    showLoaded(mTexHero.get(), mLoaded, std::move(texture));
}

// Starts the background's widening, the picture's scaling and the title's unclipping together.
// Only the end of the title's clip allows going back; the other two have their finish handlers
// cleared and nothing waits for them.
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
    // Without a title panel or a clip tween no finish event will come, so going back is allowed at
    // once.
    if (clip == nullptr) {
        mCanBack = true;
        return;
    }
    // Clearing comes before adding. The other way round it would remove the handler that sets
    // mCanBack, and the back button would stay dead.
    clip->onFinished.clear();
    // The popup may be gone before the clip ends, so the handler goes through a Ref.
    engine::Ref<AwardHeropopup> self(this);
    clip->onFinished.addOneShot([self] {
        if (AwardHeropopup* popup = self.get()) popup->mCanBack = true;
    });
}

bool AwardHeropopup::onBackKey() {
    onBack();
    // The key counts as taken even during the intro, when onBack does nothing, so it is not left
    // for the screen below.
    return true;
}

void AwardHeropopup::onBack() {
    if (!mCanBack) return;
    // Cleared on the first accepted call, so a second click or back key cannot open the
    // gained-items popup again.
    mCanBack = false;
    ui::PanelManager::Instance().ClosePopup(gameObject());
    core::BundlePtr bundle = core::Bundle::create();
    // What is passed on is the list really given, not the rolled one, copied from the protobuf
    // field into a vector.
    bundle->setValue("props", std::vector<module_props::PBPropsInfo>(
                                  mRealList.props_list().begin(), mRealList.props_list().end()));
    navShowPopup(GainPropPopup::kPath, bundle);
}

void AwardHeropopup::onDestroy() {
    if (mLoaded) assets::TextureLoader::Unload(mLoaded);
    mLoaded = nullptr;
}

void AwardHeropopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("mTexHero", &AwardHeropopup::mTexHero)
        .ref("mPanelTitle", &AwardHeropopup::mPanelTitle)
        .ref("mWidgetBg", &AwardHeropopup::mWidgetBg)
        .ref("mBtnBack", &AwardHeropopup::mBtnBack)
        .ref("mHeroOrient", &AwardHeropopup::mHeroOrient)
        .ref("mLabelHeroName", &AwardHeropopup::mLabelHeroName)
        .ref("mLabelChangeTip", &AwardHeropopup::mLabelChangeTip);
}

// ---- the task rewards confirmation ----

void PropsGainAlertPopup::start() {
    // Only OK runs the stored callback; the other two buttons and the back key just close.
    bindClick(m_subs, _ButtonOK, this, [this] { onOk(); });
    bindClick(m_subs, _ButtonConsel, this, [this] { close(); });
    bindClick(m_subs, _close, this, [this] { close(); });
    PanelBase::start();
}

void PropsGainAlertPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->contains("PropsGainAlertData")) {
        // data is a local object and not a reference, so its members can be moved out without
        // emptying the record in the bundle.
        auto data = bundle->getValue<PropsGainAlertData>("PropsGainAlertData");
        props = std::move(data.props);
        _onclickOk = std::move(data._onclickOk);
    }
    ItemIcon* proto = _proto.get();
    engine::GameObject* parent = _itemParent.get();
    if (proto == nullptr || parent == nullptr) return;
    // The prototype serves only for copying and is hidden first; each copy is then switched on
    // explicitly.
    proto->gameObject()->setActive(false);
    const float n = static_cast<float>(props.size());
    for (size_t i = 0; i < props.size(); ++i) {
        if (props[i].props_id() == kHeroExpId) continue;
        // Centres the row on the parent's origin. With three rewards and the default width 130, (i
        // - 1) * 130 gives -130, 0 and 130; with two, the icons stand at -65 and 65.
        const float x = (static_cast<float>(i) - (n - 1) / 2) * size.x;
        engine::GameObject* go = engine::instantiate(*proto->gameObject(), parent);
        go->setActive(true);
        go->transform().setLocalPosition({x, 0, 0});
        go->transform().setLocalScale(engine::Vec3::one());
        ui::UIWidgetDepthFixer::setBaseDepth(*go, 15);
        if (auto* icon = go->getComponent<ItemIcon>()) {
            icon->SetPropsInfo(props[i]);
            m_icons.emplace_back(icon);
        }
    }
}

void PropsGainAlertPopup::onOk() {
    if (_onclickOk) {
        // Called through a local copy, so the running function stays intact even if the member
        // changes during the call. Closing comes after, so the popup is still open while the
        // callback runs.
        auto callback = _onclickOk;
        callback(_ButtonOK ? _ButtonOK->gameObject() : nullptr);
    }
    close();
}

bool PropsGainAlertPopup::onBackKey() {
    close();
    return true;
}

void PropsGainAlertPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

// The strings are the template's field keys, so the spelling of _ButtonConsel must stay as it is.
// size is registered as well, which makes 130 by 150 only a default.
void PropsGainAlertPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_ButtonOK", &PropsGainAlertPopup::_ButtonOK)
        .ref("_ButtonConsel", &PropsGainAlertPopup::_ButtonConsel)
        .ref("_close", &PropsGainAlertPopup::_close)
        .ref("_itemParent", &PropsGainAlertPopup::_itemParent)
        .ref("_proto", &PropsGainAlertPopup::_proto)
        .value("size", &PropsGainAlertPopup::size);
}

// ---- the heroine popup ----

void GainHeroPopup::start() {
    bindClick(m_subs, m_btnDetail, this, [this] { onDetail(); });
    bindClick(m_subs, m_mask, this, [] { ui::PanelManager::Instance().ClosePopup(kPath); });
    PanelBase::start();
}

// Follows one chain: position, owned hero, hero record, picture record. The first missing link
// ends it with the labels untouched. A missing position becomes 0.
void GainHeroPopup::initialize(const core::BundlePtr& bundle) {
    mHeroPos = bundle && bundle->contains("heroPos") ? bundle->getValue<int>("heroPos") : 0;
    const module_hero::PBHero* owned = app::PlayerData::Instance().getHeroPkgInfoAt(mHeroPos);
    if (owned == nullptr) return;
    HeroConfig::DataPtr hero = heroRecord(owned->base_info().hero_id());
    if (!hero) return;
    HeroResConfig::DataPtr picture = pictureRecord(hero->resId);
    if (!picture) return;
    loadPicture(*this, picture->imageName, [](engine::Behaviour& self, auto texture) {
        // The cast holds because loadPicture hands back the owner it was given, which is this
        // popup.
        auto& popup = static_cast<GainHeroPopup&>(self);
        showLoaded(popup.m_heroTex.get(), popup.mLoaded, std::move(texture));
    });
    if (gui::UILabel* name = m_heroName.get()) {
        name->setText(core::ConstDefine::GetColoredString(hero->heroName, hero->color));
    }
    if (gui::UILabel* type = m_heroType.get()) {
        auto orientations = loader<HeroOrientationConfig>();
        auto orientation =
            orientations ? orientations->getHeroOrientationConfigData(hero->orientationId) : nullptr;
        // An unknown orientation clears the label, so no earlier text stays on it.
        type->setText(orientation ? orientation->orientationName : std::string());
    }
}

void GainHeroPopup::onDetail() {
    // Rejects the default 0 as well as negative positions, since the detail popup is opened by
    // pack position.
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
    // Null unless a picture arrived. One that arrives later is unloaded by loadPicture's own
    // callback.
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

}  // namespace features
