/*
 * Turns a pending level-up mark into a result popup with a flash over it and a preview of the next
 * unlock. The check clears the mark, then refills the open popup or starts a timer that opens it.
 * Filling reads the player state and the unlock table, and starts the timer that lets a background
 * tap close the popup. Closing also takes down the flash, sends a message and ends the guide's
 * wait. A separate alert announces a single unlock level, and service slots let campaign, item and
 * battle code reach both popups without naming them.
 */
#include "features/growth/level_up_result.h"

#include <algorithm>
#include <string>

#include "app/player_data.h"
#include "assets/atlas/icon_atlas.h"
#include "assets/audio_manager.h"
#include "assets/effects/scene_effects.h"
#include "assets/textures/texture_loader.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "gui/texture_widget.h"
#include "gui/widget.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/slots.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "features/base/layer_services.h"
#include "features/growth/growth_effects.h"
#include "features/growth/growth_rules.h"
#include "features/growth/level_up_unlock_config.h"
#include "gui/button.h"
#include "gui/label.h"
#include "protocol/module_core.pb.h"
#include "features/battle/result_screens.h"
#include "features/campaign/campaign_services.h"
#include "features/guide/guide_records.h"
#include "features/items/items_services.h"
#include "features/pvp/question_panel.h"
#include "script/ftimer.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/ui_label_effect.h"

namespace features::growth {

bool LevelUpResultPopup::CheckLevelUp(float delay1, float /*delay2*/) {
    app::PlayerData& player = app::PlayerData::Instance();
    // During an exam the mark stays: the quiz checks again when it closes.
    if (pvp::QuestionPanel::IsInExam() || !player.isLevelUp) return false;
    // Cleared before anything opens, so another check during the opening delay returns false
    // unless a new notice has set the mark again.
    player.isLevelUp = false;
    ui::PanelManager& panels = ui::PanelManager::Instance();
    if (ui::PanelBase* open = panels.CheckPanelBase(kPath)) {
        // Several notices before one check collapse into the popup showing the last values.
        open->refreshPanel(nullptr);
        return true;
    }
    // The caller's delay is spent here, before the popup exists, so the bundle carries 0 and the
    // flash gets no further wait.
    script::FTimer::addTimer(delay1, [] { PlayEffectAndUI(0); });
    return true;
}

void LevelUpResultPopup::PlayEffectAndUI(float delay) {
    core::BundlePtr bundle = core::Bundle::create();
    // initialize looks for this key to decide on the flash: a bundle without it opens the popup
    // with no flash at all.
    bundle->setValue("delay", delay);
    ui::PanelManager::Instance().ShowPopup(kPath, bundle);
}

GrowthServices& growthServices() {
    // Built on the first call, so code that runs during static initialization can use it whatever
    // the order of the source files.
    static GrowthServices services;
    return services;
}

LevelUpResultPopup* LevelUpResultPopup::Instance() {
    // The cast gives null both when no panel is open at this path and when the panel there is of
    // another type.
    return dynamic_cast<LevelUpResultPopup*>(ui::PanelManager::Instance().CheckPanelBase(kPath));
}

void LevelUpResultPopup::bindWidgets() {
    mBack = bind<gui::UIButton>("Back");
    mUnlockItem = bind<gui::UIButton>("Center/Unlock");
    mFrame = bind<gui::UITexture>("Center/Unlock/Frame");
    mIcon = bind<gui::UITexture>("Center/Unlock/Icon");
}

void LevelUpResultPopup::bindEvents() {
    // The gate holds back this button alone; the unlock item and the back key can close the popup
    // before it opens.
    onClick(mBack.get(), [this] {
        if (mIsAnimationEnd) close();
    });
    onClick(mUnlockItem.get(), [this] { onClickUnlock(); });
}

void LevelUpResultPopup::initialize(const core::BundlePtr& bundle) {
    // The guide's view waits under the popup until it closes.
    guide::GuideManager::Instance().SetWaitState(true);
    // The timer started in ResolveData sets this to true; until then taps on the back button are
    // ignored.
    mIsAnimationEnd = false;
    // The close hint blinks between full alpha and 0.2, a second each way.
    if (engine::GameObject* hint = gameObject()->findPath("Center/GoOn")) {
        if (auto* label = hint->getComponent<gui::UILabel>()) {
            label->setText(core::LanguageUtil::Get("HeroEvoComplete_GoOn"));
            label->setAlpha(1);
        }
        ui::UILabelEffect::LabelBlink(*hint);
    }
    // The level-up flash comes over the popup after the bundle's delay.
    if (bundle && bundle->contains("delay"))
        ui::PanelManager::Instance().ShowPopup(Effect_LevelUp_Popup::kPath, nullptr,
                                               static_cast<double>(bundle->getValue<float>("delay")), this);
    // The back light behind the title's face.
    if (engine::GameObject* face = gameObject()->findPath("Center/Tittle/face_qm_6")) {
        if (assets::EffectManager* effects = assets::EffectManager::Instance()) {
            engine::GameObject* light = effects->ShowSceneEffect(kResultBackLightEffect, &face->transform(), {0, 0, 0});
            if (light) {
                light->transform().setLocalScale({1, 1, 1});
                // Reads the position first so that x alone changes; y and z stay as the effect
                // manager placed them.
                engine::Vec3 p = light->transform().localPosition();
                p.x = -20;
                light->transform().setLocalPosition(p);
            }
        }
    }
}

// ---- Effect_LevelUp_Popup --------------------------------------------------------------------

void Effect_LevelUp_Popup::bindWidgets() {
    mMask = bindObject("Mask");
    mEffectCenter = bindObject("EffectCenter");
}

// Sets up the flash's whole timeline at once: the sound after 1 second and the close after
// mLiveTime, 5 seconds. LevelUpResultPopup::close can end it sooner.
void Effect_LevelUp_Popup::refresh() {
    // The close callback tests this handle because the flash may be gone before its 5 seconds are
    // up.
    engine::Ref<Effect_LevelUp_Popup> self(this);
    invoke(1.0, [] {
        if (auto* audio = assets::AudioManager::existing()) audio->PlayOneShortSound("audio/sound/jz_shengji");
    });
    if (gui::UIWidget* mask = mMask ? mMask->getComponent<gui::UIWidget>() : nullptr) mask->setAlpha(0);
    invoke(mLiveTime, [self] {
        if (self) ui::PanelManager::Instance().ClosePopup(self->gameObject());
    });
    // A missing effect leaves the centre empty; the copy goes with the popup.
    if (mEffectCenter && engine::Templates::exists(kEffectPath)) {
        if (engine::GameObject* copy = engine::Templates::instantiate(kEffectPath, mEffectCenter.get())) {
            // The copy hangs under the centre object, so zero position, zero rotation and unit
            // scale put it exactly on that object, whatever transform the template was saved with.
            copy->transform().setLocalPosition({0, 0, 0});
            copy->transform().setLocalScale({1, 1, 1});
            copy->transform().setLocalEulerAngles({0, 0, 0});
            mEffect = engine::Ref<engine::GameObject>(copy);
        }
    }
}

// ---- UnlockLeveAlertPopup --------------------------------------------------------------------

void UnlockLeveAlertPopup::ShowPopup(int unlockLevel) {
    core::BundlePtr bundle = core::Bundle::create();
    // initialize reads the level back under this same key; if the two spellings differ, the alert
    // shows level 0.
    bundle->setValue("UnlockLevel", unlockLevel);
    ui::PanelManager::Instance().ShowPopup(kPath, bundle);
}

void UnlockLeveAlertPopup::bindWidgets() {
    mContent = bind<gui::UILabel>("Center/Content");
    mBtnBack = bind<gui::UIButton>("Center/BtnBack");
    mBtnTask = bind<gui::UIButton>("Center/BtnTask");
    mPicture = bindObject("Center/Picture");
}

void UnlockLeveAlertPopup::bindEvents() {
    onClick(mBtnBack.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
    onClick(mBtnTask.get(), [this] {
        ui::PanelManager::Instance().ClosePopup(gameObject());
        ui::PanelManager::Instance().ShowPopup("panels/TaskPopup", nullptr);
    });
    // The picture at its own size; a failed load leaves the texture as it is.
    std::weak_ptr<bool> alive = mAlive;
    // Handles are captured in place of `this`, since the load may finish after the alert has
    // closed.
    engine::Ref<engine::GameObject> picture = mPicture;
    assets::TextureLoader::Load<int>(
        kPicture,
        [alive, picture](std::shared_ptr<engine::Texture2D> texture, int) {
            auto* widget = picture ? picture->getComponent<gui::UITexture>() : nullptr;
            // No widget will take the texture in this case, so it is given back here. A null
            // texture needs no unload, hence the inner test.
            if (alive.expired() || !widget) {
                if (texture) assets::TextureLoader::Unload(texture);
                return;
            }
            if (!texture) return;
            widget->setMainTexture(texture);
            widget->setWidth(texture->width());
            widget->setHeight(texture->height());
        },
        0);
}

void UnlockLeveAlertPopup::initialize(const core::BundlePtr& bundle) {
    const int level = bundle && bundle->contains("UnlockLevel") ? bundle->getValue<int>("UnlockLevel") : 0;
    if (mContent) mContent->setText(core::LanguageUtil::Get("Unlock_Level", {std::to_string(level)}));
}

bool UnlockLeveAlertPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

void UnlockLeveAlertPopup::onDestroy() {
    // mAlive is the one owner of the flag, so dropping it expires the weak pointer held by a
    // pending picture load, which then unloads its texture.
    mAlive.reset();
    ui::PanelBase::onDestroy();
}

// The bundle is ignored because the values come from the player state; a refill while open and a
// plain refresh both end in ResolveData.
void LevelUpResultPopup::refreshPanel(const core::BundlePtr&) { refresh(); }

void LevelUpResultPopup::refresh() { ResolveData(); }

namespace {
// A missing object or one without a label is skipped silently, so a layout lacking one of the rows
// still gets the others filled.
void setLabel(engine::GameObject& root, const std::string& path, const std::string& text) {
    engine::GameObject* go = root.findPath(path);
    if (auto* label = go ? go->getComponent<gui::UILabel>() : nullptr) label->setText(text);
}
}  // namespace

// Fills the rows, then the unlock item, then starts the gate timer. It runs again on an open
// popup, so everything it sets must be replaced or cleared rather than added to.
void LevelUpResultPopup::ResolveData() {
    engine::GameObject& root = *gameObject();
    const app::PlayerData& player = app::PlayerData::Instance();
    // Without a notice the before and after rows stay as they are, but the unlock item and the
    // gate timer below still run, so the popup can be closed by a tap.
    if (!player.levelUpData) {
        engine::Log::error("level-up result: no level-up notice to show");
    } else {
        const module_core::PBRoleLevelUpValue& now = player.levelUpData->cur_value();
        const module_core::PBRoleLevelUpValue& was = player.levelUpData->old_value();
        // The name is also the object's name under Center, so "Level" writes to
        // Center/Level/NewValueLabel and Center/Level/OldValueLabel.
        auto row = [&](const char* name, const std::string& cur, const std::string& old) {
            setLabel(root, std::string("Center/") + name + "/NewValueLabel", cur);
            setLabel(root, std::string("Center/") + name + "/OldValueLabel", old);
        };
        row("Level", std::to_string(now.level()), std::to_string(was.level()));
        // The second row shows the power, as the result has always shown it.
        row("Power", std::to_string(now.power()), std::to_string(was.power()));
        // Current value and limit share one label: energy 45 with a limit of 60 reads "45/60".
        row("Energy", std::to_string(now.energy()) + "/" + std::to_string(now.energy_limit()),
            std::to_string(was.energy()) + "/" + std::to_string(was.energy_limit()));
        row("Square", std::to_string(now.square_num()), std::to_string(was.square_num()));
    }
    // The unlock item: the first feature from the role's level on.
    auto table = config::ProtoManager::Instance().getProto<LevelUpUnlockConfig>();
    // The search starts at the player's own level, so the record found is for this level or a
    // later one. With rows for 10 and 15, a player at 12 gets the row for 15.
    LevelUpUnlockConfig::Record cfg = table ? table->firstFrom(player.level) : nullptr;
    if (mUnlockItem) mUnlockItem->gameObject()->setActive(cfg != nullptr);
    // Reset before the record is examined, so a refresh can't leave the previous feature's jump on
    // the item.
    mSkipTo.clear();
    mUnlocked = false;
    if (cfg && !unlockFrameName(cfg->iconcolor()).empty()) {
        // True when the search stopped at the player's own level: at 15 the row for 15 shows its
        // unlock texts, while at 12 it shows the lock texts.
        mUnlocked = player.level >= cfg->level();
        mSkipTo = cfg->skipto();
        setLabel(root, "Center/Unlock/Name", cfg->unlockmodulename());
        setLabel(root, "Center/Unlock/Tip", mUnlocked ? cfg->unlocktip() : cfg->locktip());
        setLabel(root, "Center/Unlock/Desc", mUnlocked ? cfg->unlockdesc() : cfg->lockdesc());
        showIcon(mFrame.get(), mFramePath, unlockFrameName(cfg->iconcolor()));
        showIcon(mIcon.get(), mIconPath, cfg->iconres());
    }
    // The handle is tested when the timer fires, because the popup can close within the 1.5
    // seconds.
    engine::Ref<LevelUpResultPopup> self(this);
    script::FTimer::addTimer(static_cast<float>(kGateSeconds), *this, [self] {
        if (self) self->mIsAnimationEnd = true;
    });
}

void LevelUpResultPopup::showIcon(gui::UITexture* texture, std::string& held,
                                  const std::string& path) {
    if (!texture) return;
    assets::IconAtlas& atlas = assets::IconAtlas::Instance();
    // Each non-empty `held` stands for one item taken from the atlas and still owed a release.
    // Showing the same path again releases it and takes it once more, so the balance stays at one.
    if (!held.empty()) atlas.releaseItem(held);
    held.clear();
    std::shared_ptr<engine::Material> material;
    engine::Rect uv;
    if (path.empty() || !atlas.getItem(path, material, uv)) return;
    texture->setMaterial(material);
    texture->setUvRect(uv);
    // Recorded after getItem has succeeded; a path stored for a failed lookup would later be
    // released without having been taken.
    held = path;
}

void LevelUpResultPopup::onDestroy() {
    // Pays back the items showIcon took, and clears the paths so that none is released twice.
    if (assets::IconAtlas::isInstance()) {
        for (std::string* held : {&mFramePath, &mIconPath}) {
            if (!held->empty()) assets::IconAtlas::Instance().releaseItem(*held);
            held->clear();
        }
    }
    // However the popup goes, the guide does not stay waiting for it.
    if (guide::GuideManager::isInstance()) guide::GuideManager::Instance().SetWaitState(false);
    PanelBase::onDestroy();
}

void LevelUpResultPopup::onClickUnlock() {
    // The slot is tested because calling an empty std::function throws; with no jump installed the
    // tap closes the popup. After a jump this method leaves the popup open.
    if (mUnlocked && !mSkipTo.empty() && growthServices().jumpToModule) {
        growthServices().jumpToModule(mSkipTo);
        return;
    }
    close();
}

void LevelUpResultPopup::close() {
    ui::PanelManager& panels = ui::PanelManager::Instance();
    // The flash is a popup of its own, so closing the result alone would leave it on screen until
    // its own timer ended.
    panels.ClosePopup(std::string("panels/Effect_LevelUp_Popup"));
    panels.ClosePopup(gameObject());
    core::MsgManager::Instance().SendMsg(core::MsgID::CLOSE_LEVEL_UP_PANEL);
    // onDestroy does the same, but ending the wait here frees the guide without depending on when
    // the object is destroyed.
    if (guide::GuideManager::isInstance()) guide::GuideManager::Instance().SetWaitState(false);
}

bool LevelUpResultPopup::onBackKey() {
    close();
    return true;
}

std::optional<std::string> describeLevelUpResult(const engine::Component& component) {
    auto* popup = dynamic_cast<const LevelUpResultPopup*>(&component);
    // A popup with no pictures and a closed gate gives "unlock frame=none icon=none gate=closed".
    if (!popup) return std::nullopt;
    auto named = [](const std::string& path) { return path.empty() ? std::string("none") : path; };
    return "unlock frame=" + named(popup->framePath()) + " icon=" + named(popup->iconPath()) +
           " gate=" + (popup->animationEnded() ? "open" : "closed");
}

// ---- LevelUpUnlockConfig ---------------------------------------------------------------------

LevelUpUnlockConfig::LevelUpUnlockConfig()
    : TableLoader(config::ConfigFile::levelup_module_unlock_config, config::TableRead::OnDemand) {
    for (const Record& row : getAllRecords()) {
        mConfigs.emplace(row->level(), row);  // the first row of a level wins
        // maxLevel starts at 99, so a table ending at 80 keeps 99 and one ending at 120 raises it
        // to 120. firstFrom relies on this as its upper bound.
        maxLevel = std::max(maxLevel, row->level());
    }
}

LevelUpUnlockConfig::Record LevelUpUnlockConfig::GetLevelupUnlockConfig(int level) {
    auto it = mConfigs.find(level);
    if (it != mConfigs.end()) return it->second;
    // Reached for a level the constructor didn't index. A record found is kept for the next call;
    // a miss isn't, so it is looked up again each time.
    Record row = getRecord(level);
    if (row) mConfigs.emplace(level, row);
    return row;
}

LevelUpUnlockConfig::Record LevelUpUnlockConfig::firstFrom(int level) {
    // A negative level starts at 0, and a level above maxLevel skips the loop and gives null.
    // Levels without a record are stepped over one by one.
    for (int l = std::max(level, 0); l <= maxLevel; ++l) {
        if (Record r = GetLevelupUnlockConfig(l)) return r;
    }
    return nullptr;
}

void installLevelUpCheck() {
    // These assignments replace whatever the slots held. The lambdas capture nothing, so they stay
    // valid whichever popups come and go.
    campaign::campaignServices().showLevelPopup = [](int unlockLevel) {
        UnlockLeveAlertPopup::ShowPopup(unlockLevel);
    };
    items::itemsServices().checkLevelUp = [](float delay1, float delay2) {
        return LevelUpResultPopup::CheckLevelUp(delay1, delay2);
    };
    battle::resultServices().checkLevelUp = [](int32_t delay1, int32_t delay2) {
        // The battle slot passes whole-number delays, while CheckLevelUp takes floats.
        return LevelUpResultPopup::CheckLevelUp(static_cast<float>(delay1),
                                                static_cast<float>(delay2));
    };
}

}  // namespace features::growth

namespace {
// The constant exists for its initializer, which registers the declaration at program start; its
// value isn't read here.
[[maybe_unused]] const bool kGrowthServicesDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::growth::GrowthServices>("features::GrowthServices",
                                                      &features::growth::growthServices)
        .slot("jumpToModule", "features/home", &features::growth::GrowthServices::jumpToModule)
        .declare();
});
// Back to its defaults with the rest of the layer (features::base::services().reset()).
[[maybe_unused]] const bool kFiledGrowthServices = features::base::services().onReset(
    "features::GrowthServices", [] { features::growth::growthServices() = {}; });
}  // namespace
