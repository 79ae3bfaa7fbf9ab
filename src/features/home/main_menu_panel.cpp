/*
 * Runs the home screen: it brings up the HUD and the 3D scene, wires the buttons to the panels
 * they open, and keeps the red dots, the pet button and the heroines in step with the game data.
 * onEnable starts the scene change and raises an init count, and onSceneLoaded places the heroines
 * before it lowers that count again. From then on data comes in through onMessage, which stores
 * flags such as mDotMail and mDotFriend and redraws what depends on them. refreshCollectiveDot
 * folds four of those flags into one shared dot, so code that changes one of the four has to call
 * it afterwards. mCurIndex holds the team position in front and decides which pet is shown and
 * where the jewel and pet popups open.
 */
#include "features/home/main_menu_panel.h"

#include "features/activities/active_data.h"

#include "features/growth/official_rank.h"
#include "features/home/layer_services.h"

#include <fmt/format.h>

#include "app/game_status.h"
#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "assets/scenes/main_scene_manager.h"
#include "assets/scenes/menu_3d.h"
#include "assets/scenes/scene_item_3d.h"
#include "assets/scenes/scene_manager.h"
#include "config/error_config.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/callback.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "app/fashion_data/fashion_manager.h"
#include "config/db_configs.pb.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "platform/plat_form_interface.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "features/home/base_ui_panel.h"
#include "features/home/dot_calls.h"
#include "features/home/home_least_forms.h"
#include "features/home/jump_to_module.h"
#include "features/home/menu_top_icons.h"
#include "features/home/red_dot_manager.h"
#include "features/home/scene_cards_install.h"
#include "features/home/ui_effect_place.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_effect_config.h"

namespace features::home {

namespace {

// Key into the error table; onClickGuild shows the text of this entry as a toast while the guild
// module is locked.
constexpr int ERR_GUILD_NOT_OPEN = -11043;
// Pack position of the heroine who wears the player's fashion; InitHeroCounts gives the heroines
// at other positions fashion 0.
constexpr int kMainHeroinePack = 1;

// Packs named integers into a bundle for a popup. Values are plain int, so callers cast a
// HeroTeamType before passing it.
core::BundlePtr teamBundle(std::initializer_list<std::pair<const char*, int>> values) {
    core::BundlePtr bundle = core::Bundle::create();
    for (const auto& [key, value] : values) bundle->setValue(key, value);
    return bundle;
}

// Shows or hides by scale 1 or 0 and leaves the object's active flag untouched. A null object is
// ignored.
void setScaleOne(engine::GameObject* go, bool one) {
    if (!go) return;
    const float s = one ? 1.0f : 0.0f;
    go->transform().setLocalScale({s, s, s});
}

}  // namespace

// Returns the existing HUD, or instantiates it from its template. The result is null, with an
// error logged, when the template can't be opened or lacks the BaseUIPanel component, so callers
// must be ready for null.
BaseUIPanel* ensureHud() {
    if (BaseUIPanel* hud = BaseUIPanel::Instance()) return hud;
    engine::GameObject* parent = nullptr;
    if (ui::PanelManager::isInstance()) {
        // The HUD is placed beside the scene root, under the same parent. A scene root without a
        // parent becomes the parent itself, and with no panel manager the template is instantiated
        // with a null parent.
        if (engine::Transform* scene = ui::PanelManager::Instance().sceneRoot())
            parent = scene->parent() ? scene->parent()->gameObject() : scene->gameObject();
    }
    engine::GameObject* go = engine::Templates::instantiate(BaseUIPanel::kPath, parent);
    BaseUIPanel* hud = go ? go->getComponent<BaseUIPanel>() : nullptr;
    if (!hud) engine::Log::error("the HUD template '" + std::string(BaseUIPanel::kPath) + "' cannot be opened");
    return hud;
}

// The ids that bindEvents subscribes to. An id needs an entry here as well as a case in onMessage:
// without the entry its message doesn't reach the panel, without the case it falls to the default
// and is dropped.
const std::vector<int32_t>& MainMenuPanel::messageIds() {
    using M = core::MsgID;
    static const std::vector<int32_t> ids = {
        M::MAINMENU_HERO_TEXTURES_STATUS, M::MAINMENU_HEROS_DOT,  M::MAINMENU_GUILD_DOT,
        M::MAINMENU_FRIEND_DOT,           M::MAINMENU_MAIL_DOT,   M::GUILD_BOSS_AWARD_DOT,
        M::GUILD_BOSS_FITHT_NUM_DOT,      M::UPDATE_HERO_TEAM,    M::Fashion_Synchronize,
        M::PET_CHANGE_NOTIFY,             M::DRAW_CARD_REFRESH_MAIN_DOT, M::MAIL_REFRESH_TAG,
        M::HEROTEAM_REDDOT,               M::PALACE_SHOW_RED_DOT, M::SNOWMAN_RED_DOT};
    return ids;
}

void MainMenuPanel::onEnable() {
    // Paired with decreaseInitCount at the end of onSceneLoaded, so the panel counts as still
    // initializing while the scene loads. A path that skips the second call would leave the count
    // raised.
    increaseInitCount();
    // The scene change finishes later, when the panel may already be gone; the callback therefore
    // holds a Ref and tests it before calling in.
    engine::Ref<MainMenuPanel> self(this);
    assets::SceneManager::ChangeScene(kScene, [self] {
        if (self) self->onSceneLoaded();
    });
    if (assets::AudioManager* audio = assets::AudioManager::Instance())
        audio->TryPlayMusic("audio/music/ui", true);
}

void MainMenuPanel::start() {
    app::GameStatus::IsAppStoreShielding =
        platform::PlatFormInterface::Instance().isAppStoreShielding();
    // Comes before the two messages below, so that a HUD created here exists by the time its top
    // and bottom bars are asked to show.
    ensureHud();
    core::MsgManager::Instance().SendMsg(core::MsgID::SHOW_BASE_UI_TOP);
    core::MsgManager::Instance().SendMsg(core::MsgID::SHOW_BASE_UI_BOTTOM);
    ui::PanelBase::start();
}

// Looks up objects by their path in the panel's template. The dot child is called RedDot under
// some buttons and Dot under others, so each path has to follow the template exactly. The buttons
// themselves are not found here but come in through describe.
void MainMenuPanel::bindWidgets() {
    SnowMan = bindObject("Top/Offset/ChristmasSnowman");
    SnowmanRed = bindObject("Top/Offset/ChristmasSnowman/reddot");
    SnowManBg = bindObject("Top/Offset/ChristmasSnowman/Background");
    SnowManJiaoziBg = bindObject("Top/Offset/ChristmasSnowman/Background_jiaozi");
    RedDotHero = bindObject("Buttons/BtnHero/RedDot");
    RedDotEquip = bindObject("Buttons/BtnEquip/Dot");
    RedDotJewel = bindObject("Buttons/BtnBaoshi/Dot");
    RedDotXinji = bindObject("Buttons/BtnXinji/Dot");
    RedDotGuild = bindObject("Buttons/BtnGuild/RedDot");
    RedDotPalace = bindObject("Buttons/BtnPalace/Dot");
    RedDotAdvance = bindObject("Side/BtnZhenBao/RedDot");
    RedDotFriend = bindObject("Side/BtnFriend/RedDot");
    RedDotMail = bindObject("Side/BtnMail/RedDot");
    RedDotMusic = bindObject("Side/BtnMusic/Dot");
}

void MainMenuPanel::bindEvents() {
    // One handler serves all the ids and onMessage sorts them out. It captures a bare this, as do
    // several click handlers below, so none of them may be called once the panel is gone.
    for (int32_t id : messageIds())
        subscribe(id, [this](int32_t msg, const core::BundlePtr& bundle) { onMessage(msg, bundle); });
    onClick(_btnHero.get(), [] { openPopup("panels/partner/PartnerPopup"); });
    onClick(_btnMusic.get(), [] {
        if (!ModuleEntries::run("qinpu", nullptr))
            engine::Log::warning("navigation: the module is not available (the entry 'qinpu' is "
                                 "not in this build)");
    });
    // The jewel tab opens at the heroine in front, under the key the popup reads.
    onClick(_btnBaoshi.get(), [this] {
        openPopup(
            "panels/HeroTeamPopup",
            teamBundle({{"type", static_cast<int>(HeroTeamType::Jewel)}, {"teamPos", mCurIndex}}));
    });
    onClick(_btnZhenBao.get(), [this] { onClickZhenBao(); });
    onClick(_btnFight.get(), [] {
        // The first call yields the guide hook and the second one runs it. During a guide, this
        // tap also counts as its current step, and the guide is moved on before the panel changes.
        if (isGuiding()()) core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
        changePanel("panels/HeDengPanel");
    });
    onClick(_btnGuild.get(), [this] { onClickGuild(); });
    onClick(m_BtnMail.get(), [] { openPopup("panels/MailPopup"); });
    // Unlike the jewel button, the equip and token buttons open at team position 0, whichever
    // heroine is in front.
    onClick(_btnEquip.get(), [] {
        openPopup("panels/HeroTeamPopup",
                  teamBundle({{"teamPos", 0}, {"type", static_cast<int>(HeroTeamType::Equip)}}));
    });
    onClick(_btnXinji.get(), [] {
        openPopup("panels/HeroTeamPopup",
                  teamBundle({{"teamPos", 0}, {"type", static_cast<int>(HeroTeamType::Token)}}));
    });
    onClick(_btnPalace.get(), [] { JumpToModuleClass::onClickPalace(nullptr); });
    onClick(_btnPet.get(), [this] {
        // The sound goes by the pet of the heroine in front, and the popup opens at that same
        // position. Without an audio manager the popup still opens.
        if (assets::AudioManager* audio = assets::AudioManager::Instance())
            audio->PlayOneShortSound(petSoundName());
        openPopup("panels/PetDetailPopup", teamBundle({{"teamPos", mCurIndex}}));
    });
    onClick(_btnCux.get(), [] {
        if (!ModuleEntries::run("activeDisplay", nullptr))
            engine::Log::warning("navigation: the module is not available (the entry "
                                 "'activeDisplay' is not in this build)");
    });
    onClick(_btnJoin.get(), [] { changePanel("panels/DefineJoinPanel"); });
    onClick(_btnRongl.get(), [] { changePanel("panels/SmithyPanel"); });
    onClick(_btnFriend.get(), [this] { onClickFriend(); });
}

// The unlock level itself already counts as open: with a requirement of 20, level 19 is refused
// and level 20 passes. If the table is not loaded, the default level applies instead.
bool MainMenuPanel::moduleOpen(const char* key) const {
    auto table = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    const int open = table ? table->GetModuleUnlockLevel(key)
                           : config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
    return app::PlayerData::Instance().level >= open;
}

// Three outcomes: a member enters the guild, a player without one gets the search popup, and a
// player below the unlock level gets a toast with the configured text. If that text has no entry,
// the tap does nothing.
void MainMenuPanel::onClickGuild() {
    if (moduleOpen("GUILD_OPEN")) {
        if (app::PlayerData::Instance().guildBase) {
            if (!ModuleEntries::run("guild.enter", nullptr))
                engine::Log::warning("navigation: the module is not available (the entry "
                                     "'guild.enter' is not in this build)");
        } else {
            openPopup("panels/guild/GuildSeekPopup");
        }
        return;
    }
    auto errors = config::ProtoManager::Instance().getProto<config::ErrorConfig>();
    auto entry = errors ? errors->getErrorConfigData(ERR_GUILD_NOT_OPEN) : nullptr;
    if (entry) {
        const std::string text = entry->content;
        // The ToastData is built just to read the standard short duration for this text.
        navigationActions().showToast(text, ui::ToastData::ToastShort(text).duration);
    }
}

// Repeats the level lookup of moduleOpen rather than calling it, because the toast has to name the
// required level.
void MainMenuPanel::onClickZhenBao() {
    auto table = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    const int open = table ? table->GetModuleUnlockLevel("HERO_AWAKE_LEVEL")
                           : config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
    if (app::PlayerData::Instance().level < open) {
        navigationActions().showToast(
            core::LanguageUtil::Get("HeroTeamPopup_Advance_UnlockSystem", {std::to_string(open)}),
            0.8f);
        return;
    }
    openPopup("panels/HeroTeamPopup",
              teamBundle({{"type", static_cast<int>(HeroTeamType::Advance)}}));
}

// Below the unlock level the tap is ignored without a toast.
void MainMenuPanel::onClickFriend() {
    if (moduleOpen("FRIENDS_OPEN")) openPopup("panels/friends/FriendsPopup");
}

// Second half of onEnable, run when the scene change is done. The manager must be created before
// InitHeroCounts, which takes the heroines' items from it and otherwise returns without placing
// anyone.
void MainMenuPanel::onSceneLoaded() {
    if (_scene) {
        _scene->Init();
        _scene->setCallBack(this);
    }
    _colliderManager = assets::MainSceneManager::Create(kSceneItems);
    if (assets::MainSceneManager* items = _colliderManager.get()) {
        InitHeroCounts();
        engine::Ref<MainMenuPanel> self(this);
        // Completes the tap path: the touch surface passes a tap to the manager's Click, and the
        // item it picks comes back here and goes to OnClickSceneItem.
        items->OnClick() = [self](assets::ScenePickUpItem& item) {
            if (self) self->OnClickSceneItem(item);
        };
        // A tap on the scene's touch surface is cast into the 3D scene at the pointer.
        if (_scene) {
            // The click handler captures Refs to the manager and the surface, not the panel, and
            // checks the manager before use, since a tap can arrive after it has been destroyed.
            engine::Ref<assets::MainSceneManager> manager(items);
            engine::Ref<engine::GameObject> surface(_scene->gameObject());
            onClick(surface.get(), [manager, surface] {
                if (manager) manager->Click(surface.get());
            });
        }
    }
    // Lowered only after the heroines are placed, so whatever waits for the count finds them in
    // the scene.
    decreaseInitCount();
    if (assets::MainSceneManager* items = _colliderManager.get()) {
        if (BaseUIPanel* hud = BaseUIPanel::Instance()) hud->SetSceneCamera(items->GetSceneCamera());
    }
}

void MainMenuPanel::initialize(const core::BundlePtr& bundle) {
    // The opener may pass a callback; it runs before the rest of the setup, so its effects are
    // visible to the checks below.
    if (bundle && bundle->contains("callback")) {
        auto callback = bundle->getValue<core::FCallBack>("callback");
        if (callback) callback();
    }
    // What the home does once at opening: the top icons set up, the activity display when it
    // is due, the dots computed.
    core::MsgManager::Instance().SendMsg(core::MsgID::MENU_TOP_INI);
    app::PlayerData& player = app::PlayerData::Instance();
    // The order of the tests matters: the module is started last, once the flag, the guide and the
    // switch allow it. The flag is cleared only if the module reports that it ran, so otherwise a
    // later opening tries again.
    if (player.isShowActiveDisplay && !isGuiding()() &&
        features::activities::ActiveData::Instance().getActive(
            features::activities::ACTIVE_SHOW_SWITCH) != nullptr &&
        ModuleEntries::run("activeDisplay.whenDue", nullptr)) {
        player.isShowActiveDisplay = false;
    }
    mDotMail = MailButton::RefreshRedDotStatus() > 0;
    dots::homeDataSetUp();
}

// Redraws the home from the current state and can be called repeatedly, as the mail message does.
// The one-time parts guard themselves: the fight effect by mbtnEffect, the hook by m_initialized.
void MainMenuPanel::refresh() {
    if (!mbtnEffect && _btnFight) mbtnEffect = placeUIEffect(kFightEffect, _btnFight.get());
    // The order here is the order on screen from left to right, and the first button supplies the
    // width that updateIconsPos uses for the whole row.
    mIcons = {_btnHero, _btnEquip, _btnBaoshi, _btnXinji, _btnGuild, _btnPalace};
    updateIconsPos();
    ui::setShown(RedDotMail, mDotMail);
    onCheckPet();
    refreshHeroTeamDots();
    refreshMusicDot();
    refreshCollectiveDot();
    // A rank raised by a task notice is announced when the player is back at home.
    features::growth::OfficialRank::checkGovernmentLevelUp();
    // The hook is told once per panel, at the end of the first refresh, when icons and dots are
    // already in place.
    if (m_initialized) return;
    m_initialized = true;
    if (auto& told = onInitialized()) told(*this);
}

// A function-local static, so the hook exists on first use even if that happens during static
// initialization. It is shared by all instances of the panel and empty by default, hence the test
// before the call in refresh.
std::function<void(MainMenuPanel&)>& MainMenuPanel::onInitialized() {
    static std::function<void(MainMenuPanel&)> hook;
    return hook;
}

// Builds a text report of what the home shows at this moment, changing nothing. Missing parts are
// tolerated: an absent label reads "-", and without a HUD one line says so.
std::string describeHome(MainMenuPanel& home) {
    std::string out;
    auto text = [](const gui::UILabel* label) { return label ? label->text() : std::string("-"); };
    auto on = [](engine::GameObject* go) { return go && go->activeSelf() ? "on" : "off"; };
    if (BaseUIPanel* hud = BaseUIPanel::Instance()) {
        out += fmt::format("home: top bar {}: {} | {} | silver {} | gold {} | stamina {} | exp {:.2f}\n",
                           hud->top && hud->top->activeSelf() ? "shown" : "hidden",
                           text(hud->textPlayerName.get()), text(hud->textPlayerLevel.get()),
                           text(hud->textSilver.get()), text(hud->textGold.get()),
                           text(hud->textPlayerTili.get()),
                           hud->spriteExp ? hud->spriteExp->fillAmount() : 0.0f);
        out += fmt::format("home: bottom bar {}:", hud->bottom && hud->bottom->activeSelf() ? "shown" : "hidden");
        for (const char* tag : {"team", "bag", "pvp", "palace", "active"})
            out += fmt::format(" {} dot {}", tag, hud->dotState(tag) ? "on" : "off");
        out += "\n";
    } else {
        out += "home: no HUD\n";
    }
    out += "home: buttons";
    for (const auto& icon : {home._btnHero, home._btnEquip, home._btnBaoshi, home._btnXinji,
                             home._btnGuild, home._btnPalace, home._btnFight, home.m_BtnMail}) {
        if (!icon) continue;
        // Tries both names, as the template uses either one depending on the button. A button with
        // neither is listed without a dot state.
        engine::GameObject* dot = icon->findPath("Dot");
        if (!dot) dot = icon->findPath("RedDot");
        out += fmt::format(" {}{}", icon->name(), dot ? std::string(" (dot ") + on(dot) + ")" : "");
    }
    out += fmt::format("\nhome: heroines placed {}{}, collective dot {}\n", home.heroItems().size(),
                       describeSceneHeroes(home.heroItems()), on(home.mDotRight.get()));
    out += describeMenu3D();
    if (engine::GameObject* top = home.gameObject()->findPath("Top/Offset/MenuTop")) {
        if (auto* icons = top->getComponent<MenuTopIcons>()) out += describeTopIcons(*icons) + "\n";
    }
    return out;
}

// Spaces the row evenly around its centre, then shifts it left by 55. With six icons of width 100,
// the first gets (0 - 2.5) * 100 - 55 = -305 and the last 2.5 * 100 - 55 = 195. Only x changes.
void MainMenuPanel::updateIconsPos() {
    // The row ends left of the HUD's task icon, which stands over its right end on a panel
    // drawn (and touched) in front of the home screen's.
    constexpr float kRowShiftX = -55.0f;
    if (mIcons.empty() || !mIcons[0]) return;
    auto* box = mIcons[0]->getComponent<engine::BoxCollider>();
    // With no box collider on the first icon the width is 0, and the active icons all land at x =
    // -55.
    const float width = box ? box->size().x : 0.0f;
    const int n = static_cast<int>(mIcons.size());
    for (int i = 0; i < n; ++i) {
        engine::GameObject* icon = mIcons[static_cast<size_t>(i)].get();
        // A hidden icon is skipped but still counts in n, so its place stays empty and the others
        // don't close up.
        if (!icon || !icon->activeSelf()) continue;
        engine::Vec3 p = icon->transform().localPosition();
        p.x = (static_cast<float>(i) - static_cast<float>(n - 1) / 2.0f) * width + kRowShiftX;
        icon->transform().setLocalPosition(p);
    }
}

// Lit while at least one of music, friend, mail or mDotZb is set. The guild, palace and other row
// dots don't feed it.
void MainMenuPanel::refreshCollectiveDot() {
    ui::setShown(mDotRight, mDotMusic || mDotFriend || mDotMail || mDotZb);
}

// A tab's dot list holds several flags, and one true entry is enough to light its button. An empty
// list gives no dot.
void MainMenuPanel::refreshHeroTeamDots() {
    RedDotManager& dots = RedDotManager::Instance();
    auto any = [](const std::vector<bool>& list) {
        for (bool b : list)
            if (b) return true;
        return false;
    };
    if (RedDotEquip) RedDotEquip->setActive(any(dots.getTabRedDot(HeroTeamType::Equip)));
    if (RedDotJewel) RedDotJewel->setActive(any(dots.getTabRedDot(HeroTeamType::Jewel)));
    if (RedDotXinji) RedDotXinji->setActive(any(dots.getTabRedDot(HeroTeamType::Token)));
    // Set before refreshCollectiveDot, which reads it, and kept in a member because the shared dot
    // is also recomputed when other flags change.
    mDotZb = any(dots.getTabRedDot(HeroTeamType::Advance));
    refreshCollectiveDot();
    if (RedDotAdvance) RedDotAdvance->setActive(mDotZb);
}

void MainMenuPanel::refreshMusicDot() {
    engine::GameObject* dot = RedDotMusic.get();
    if (!dot) {
        engine::Log::warning("MainMenuPanel btnMusic can not find the Dot chid.");
        return;
    }
    if (!moduleOpen("QINPU_OPEN")) {
        dot->setActive(false);
        return;
    }
    // The count comes from a hook that may be unset; in that case the dot is off.
    mDotMusic = poemStatusCount() && poemStatusCount()() >= 1;
    dot->setActive(mDotMusic);
    refreshCollectiveDot();
}

// The kind is the hundreds digit of the pet's number: 1234 / 100 = 12, and 12 % 10 = 2. The result
// is 0 when the hook is unset or the heroine in front has no pet.
int MainMenuPanel::petKind() const {
    if (!petHeroByTeamPos()) return 0;
    const std::optional<int> pet = petHeroByTeamPos()(mCurIndex);
    return pet ? (*pet / 100) % 10 : 0;
}

// The kind is appended as a digit, so kind 2 gives "wj_6402"; kind 0 falls back to the plain
// "wj_640".
std::string MainMenuPanel::petSoundName() const {
    const int kind = petKind();
    return kind > 0 ? "wj_640" + std::to_string(kind) : std::string("wj_640");
}

// Hides the pet button when the heroine in front has no pet, otherwise shows it with the animation
// for its kind.
void MainMenuPanel::onCheckPet() {
    if (!petHeroByTeamPos()) {
        ui::setShown(_btnPet, false);
        return;
    }
    const std::optional<int> pet = petHeroByTeamPos()(mCurIndex);
    if (!pet) {
        ui::setShown(_btnPet, false);
        return;
    }
    ui::setShown(_btnPet, true);
    const int kind = (*pet / 100) % 10;
    for (size_t i = 0; i < _btnPetAnimations.size(); ++i) {
        engine::GameObject* anim = _btnPetAnimations[i].get();
        // Kinds count from 1 and the list from 0, so kind 2 turns on entry 1 and the rest go off.
        // Kind 0, or one beyond the list, leaves them all off.
        const bool on = static_cast<int>(i) + 1 == kind;
        if (anim && anim->activeSelf() != on) anim->setActive(on);
    }
}

// Fills the scene's items from the team and rebuilds m_CachedHeroList. It runs after loading and
// again on team or fashion messages, which may come before the manager exists; then only the drag
// limit is set and the list stays empty.
void MainMenuPanel::InitHeroCounts() {
    app::PlayerData& player = app::PlayerData::Instance();
    const int n = player.heroTeam ? player.heroTeam->GetHeroCount() : 0;
    if (_scene) _scene->MaxDragIndex(n);
    m_CachedHeroList.clear();
    if (!_colliderManager) return;
    for (int i = 0; i < n; ++i) {
        assets::ScenePickUpItem* item = _colliderManager->GetItem(i);
        if (!item) continue;
        const int pack = player.heroTeam->GetPackPos(i);
        const module_hero::PBHero* hero = player.getHeroPkgInfoAt(pack);
        // An empty pack position ends the whole fill, not just this slot: heroines before it stay
        // in the cached list, later ones are not reached.
        if (!hero) {
            engine::Log::error("Can not find the hero at heroPos : " + std::to_string(pack));
            return;
        }
        const int heroId = hero->base_info().hero_id();
        const HomeSceneHero* shown = nullptr;
        // The use data can be empty or of another type, so its type is checked before it is read
        // as a HomeSceneHero.
        if (item->GetUseData().has_value() && item->GetUseData().type() == typeid(HomeSceneHero))
            shown = item->GetUseData<HomeSceneHero>();
        // The main heroine wears the player's fashion; before one is known, her default dress.
        const int worn = pack != kMainHeroinePack ? 0
                         : player.fashionId != 0
                             ? player.fashionId
                             : app::fashion_data::FashionManager::GetPlayerDefaultFashionId(heroId);
        // New data is stored when the item had none or showed another heroine. If it held heroine
        // 12 and the team now has 15 there, it gets 15 with her fashion.
        if (!shown || shown->heroId != heroId) {
            if (pack == kMainHeroinePack) mFashionId = worn;
            item->SetUseData(HomeSceneHero{heroId, worn});
        } else if (pack == kMainHeroinePack && worn != mFashionId) {
            // The same heroine in a new fashion is drawn again.
            mFashionId = worn;
            item->SetUseData(HomeSceneHero{heroId, mFashionId});
        }
        // Read back from the item instead of through shown, which was taken before SetUseData
        // could replace the data.
        showSceneHero(*item, *item->GetUseData<HomeSceneHero>());
        m_CachedHeroList.emplace_back(item);
    }
}

// Stores the position now in front, then redraws the pet button, since the pet depends on it.
void MainMenuPanel::OnChangeHero(int current) {
    mCurIndex = current;
    onCheckPet();
}

// Reacts only to heroine items whose index lies within the team: with three heroines, index 2
// opens the popup and index 3 is ignored.
void MainMenuPanel::OnClickSceneItem(assets::ScenePickUpItem& item) {
    app::PlayerData& player = app::PlayerData::Instance();
    if (!dynamic_cast<assets::SceneHeroItem*>(&item)) return;
    if (!player.heroTeam || item.Index() >= player.heroTeam->GetHeroCount()) return;
    if (isGuiding()()) core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
    openPopup("panels/HeroTeamPopup", teamBundle({{"teamPos", item.Index()}}));
}

void MainMenuPanel::onMessage(int32_t msgID, const core::BundlePtr& bundle) {
    using M = core::MsgID;
    auto flag = [&bundle](const char* key) { return bundle && bundle->getValue<bool>(key); };
    // Keeps a missing key apart from one that is false, so a message can leave out what it doesn't
    // change. Both helpers accept a null bundle and then give false.
    auto has = [&bundle](const char* key) { return bundle && bundle->contains(key); };
    switch (msgID) {
        case M::MAINMENU_HERO_TEXTURES_STATUS:
            // Screens over the home hide the heroines' pictures (and give them back) while
            // they cover the scene.
            if (has("status")) {
                const bool show = flag("status");
                for (const auto& item : m_CachedHeroList)
                    if (auto* hero = dynamic_cast<assets::SceneHeroItem*>(item.get()))
                        hero->HeroTextureStatus(show);
            }
            break;
        case M::MAINMENU_HEROS_DOT:
            setScaleOne(RedDotHero.get(), flag("mainmenu"));
            break;
        case M::MAINMENU_FRIEND_DOT: {
            // Type 0 sets the flag either way, while type 1 can only raise it: once it is on, a
            // type 1 message with false does not clear it. A null bundle counts as -1 and leaves
            // the flag alone.
            const int type = bundle ? bundle->getValue<int>("DotType") : -1;
            if (type == 0) mDotFriend = flag("mainmenu");
            else if (type == 1 && !mDotFriend) mDotFriend = flag("mainmenu");
            ui::setShown(RedDotFriend, mDotFriend);
            refreshCollectiveDot();
            break;
        }
        case M::MAINMENU_MAIL_DOT:
            mDotMail = flag("mainmenu");
            refreshCollectiveDot();
            break;
        case M::GUILD_BOSS_AWARD_DOT:
        case M::GUILD_BOSS_FITHT_NUM_DOT:
            // Either message may carry one or both keys. The two results are kept apart, so
            // clearing the award flag leaves the dot lit while the fight flag is still set.
            if (has("guildAward")) mDotGuildAward = flag("guildAward");
            if (has("guildFightNum")) mDotGuildNum = flag("guildFightNum");
            setScaleOne(RedDotGuild.get(), mDotGuildAward || mDotGuildNum);
            break;
        case M::UPDATE_HERO_TEAM:
        case M::Fashion_Synchronize:
            InitHeroCounts();
            break;
        case M::PET_CHANGE_NOTIFY: onCheckPet(); break;
        case M::DRAW_CARD_REFRESH_MAIN_DOT:
            if (assets::Menu3D* menu = assets::Menu3D::Instance()) menu->UpdateShopTag();
            break;
        case M::MAIL_REFRESH_TAG:
            // Must be updated before refresh, which draws the mail dot from this flag and does not
            // count the mail itself.
            mDotMail = MailButton::RefreshRedDotStatus() > 0;
            refresh();
            break;
        case M::HEROTEAM_REDDOT: refreshHeroTeamDots(); break;
        case M::PALACE_SHOW_RED_DOT: ui::setShown(RedDotPalace, flag("active")); break;
        case M::SNOWMAN_RED_DOT:
            if (has("isopen") && SnowMan) {
                const bool open = flag("isopen");
                SnowMan->setActive(open);
                if (open) {
                    const bool jiaozi = flag("isJiaozi");
                    // The two backgrounds exclude each other, so both are set on each opening;
                    // otherwise the one from an earlier message could stay visible.
                    ui::setShown(SnowManBg, !jiaozi);
                    ui::setShown(SnowManJiaoziBg, jiaozi);
                }
            }
            if (has("reddot") && SnowMan) ui::setShown(SnowmanRed, flag("reddot"));
            break;
        default: break;
    }
}

void MainMenuPanel::onDestroy() {
    if (mbtnEffect) engine::destroy(mbtnEffect.get());
    m_subs.reset();
}

// Ties names to the members that are filled as references, after those of the base class. A new
// button needs a line here, or its member stays unset and its click binding has no target.
void MainMenuPanel::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("_btnHero", &MainMenuPanel::_btnHero);
    f.ref("_btnFight", &MainMenuPanel::_btnFight);
    f.ref("_btnGuild", &MainMenuPanel::_btnGuild);
    f.ref("_btnMusic", &MainMenuPanel::_btnMusic);
    f.ref("_btnBaoshi", &MainMenuPanel::_btnBaoshi);
    f.ref("_btnZhenBao", &MainMenuPanel::_btnZhenBao);
    f.ref("_btnFriend", &MainMenuPanel::_btnFriend);
    f.ref("_btnEquip", &MainMenuPanel::_btnEquip);
    f.ref("_btnXinji", &MainMenuPanel::_btnXinji);
    f.ref("_btnPalace", &MainMenuPanel::_btnPalace);
    f.ref("_btnCux", &MainMenuPanel::_btnCux);
    f.ref("_btnRongl", &MainMenuPanel::_btnRongl);
    f.ref("_btnJoin", &MainMenuPanel::_btnJoin);
    f.ref("_btnPet", &MainMenuPanel::_btnPet);
    f.refs("_btnPetAnimations", &MainMenuPanel::_btnPetAnimations);
    f.ref("m_BtnMail", &MainMenuPanel::m_BtnMail);
    f.ref("mDotRight", &MainMenuPanel::mDotRight);
    f.ref("_scene", &MainMenuPanel::_scene);
}

}  // namespace features::home

// Back to its default with the rest of the layer (features::home::services().reset()).
namespace {
// The constant exists for its initializer, which registers the reset at program start. The hook is
// static and outlives every panel, so without this a function set earlier would still be called
// after the services are reset.
[[maybe_unused]] const bool kFiledMainMenuPanel0 = features::home::services().onReset(
    "ui::home::MainMenuPanel::onInitialized",
    [] { features::home::MainMenuPanel::onInitialized() = nullptr; });
}  // namespace
