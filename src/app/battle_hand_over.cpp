/*
 * Carries the client from its panels into a battle and back, as two chains of callbacks that run
 * behind a screen mask. StartFight leads through StartFightRun to the map scene and lifts the
 * init_battle mask once the presenter reports the record ready. EndFight clears the battle, closes
 * the end_battle mask, loads the empty scene and routes by the bundle's jump value. Both chains
 * share the services object and the presenter slot, and callbacks fetch these again when they run.
 * The broadcast hold taken at the start has to be released on the way out, which EndFight does
 * with or without a battle scene.
 */
#include "app/battle_hand_over.h"

#include <algorithm>

#include "app/hero_data/layer_services.h"
#include "assets/audio_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/slots.h"
#include "core/time_scale_manager.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "net/event_steps.h"
#include "platform/plat_form_interface.h"
#include "ui/framework/game_masks.h"
#include "ui/framework/panel_manager.h"

namespace app {

namespace {

using engine::Log;

// The start and the end of a battle use separate mask keys, and a mask has to be lifted with the
// key it was closed with.
constexpr const char* kInitBattle = "init_battle";
constexpr const char* kEndBattle = "end_battle";
constexpr const char* kBroadcastKey = "fight";
constexpr const char* kEmptyScene = "empty_scene";
constexpr const char* kFightUi = "panels/FightUIPopup";
constexpr const char* kGateInfo = "panels/GateInfoPopup";
constexpr const char* kGateMap = "panels/GateMapPopup";
constexpr const char* kHeroTeam = "panels/HeroTeamPopup";
constexpr int STARTCLIENT_STEP_FIRSTBATTLE_FINISH = 20;
constexpr int SHOP_TYPE_COMMON = 1;
constexpr int NormalDrawCard = 7;

// The reference is bound once, so a reset has to assign into this object instead of putting
// another in its place.
BattleServices& storage() {
    static BattleServices& services = app::services().own<BattleServices>("app::BattleServices");
    return services;
}

// Returns the slot itself, not a copy, so that installing and resetting write through to what
// battlePresenter() reads on its next call.
std::shared_ptr<BattlePresenter>& presenterSlot() {
    static auto& slot =
        app::services().own<std::shared_ptr<BattlePresenter>>("app::BattlePresenter");
    return slot;
}

BattlePresenter& presenter() {
    return battlePresenter();
}

// The masks of the UI framework. Without a mask layer (a run without a UI root) a close
// completes at once, so that the hand-over never stalls on a cover nobody can draw.
void closeScreen(const std::string& key, double fade, double delay, std::function<void()> closed) {
    if (!ui::GameMasks::Instance()) {
        if (closed) closed();
        return;
    }
    ui::GameMasks::CloseScreen(key, {0, 0, 0, 1}, static_cast<float>(fade), std::move(closed),
                               static_cast<float>(delay));
}
void openScreen(const std::string& key, double fade, double delay) {
    ui::GameMasks::OpenScreen(key, static_cast<float>(fade), nullptr, static_cast<float>(delay));
}
void endLoading(const std::string& key, double fade, double delay) {
    ui::GameMasks::EndLoading(key, static_cast<float>(fade), static_cast<float>(delay));
}
// True when the key is held by a closed cover or by a loading display; either one is enough for
// StartFight to lift it.
bool maskListed(const std::string& key) {
    const std::vector<std::string> closed = ui::GameMasks::GetCloseKeys();
    const std::vector<std::string> loading = ui::GameMasks::GetLoadKeys();
    return std::find(closed.begin(), closed.end(), key) != closed.end() ||
           std::find(loading.begin(), loading.end(), key) != loading.end();
}

ui::PanelManager& panels() {
    return ui::PanelManager::Instance();
}

// The banners stay quiet while the battle runs, held under the battle's key.
void setBroadcastDisable(bool disabled) {
    if (disabled)
        panels().setBroadcastDisable(kBroadcastKey);
    else
        panels().setBroadcastEnable(kBroadcastKey);
}

// A battle screen whose template is not in this build is only reported.
void openPopup(const std::string& path, core::BundlePtr bundle) {
    if (!engine::Templates::exists(path)) {
        Log::info("battle hand-over: " + path + " is not in this build");
        return;
    }
    panels().ShowPopup(path, std::move(bundle));
}

// Asks for the audio manager that already exists, so without one the request is dropped.
void playMusic(const std::string& music) {
    if (assets::AudioManager* audio = assets::AudioManager::existing()) audio->PlayMusic(music);
}

// A null bundle and a missing key both give the fallback, so callers may pass a bundle they
// haven't checked.
template <typename T>
T valueOr(const core::BundlePtr& bundle, const char* key, T fallback) {
    return bundle && bundle->contains(key) ? bundle->getValue<T>(key) : fallback;
}

// Only types 1, 4 and 9 close the gate popup; a palace fight (8), for instance, leaves it to be
// hidden with the others.
void BeforeFightDo(int fightType) {
    if (fightType == fight_type::Normal || fightType == fight_type::Active ||
        fightType == fight_type::ActiveQingliang) {
        panels().ClosePopup(kGateInfo);
    }
}

// The battle's screens are up: the skip button of the first battle, then the mask lifts.
void revealBattle(int fightType) {
    BattleServices& s = storage();
    if (fightType == fight_type::FirstBattle) s.setSkipVisible(true);
    endLoading(kInitBattle, s.maskCloseFade, 0.3);
    openScreen(kInitBattle, s.maskOpenFade, 0.1);
}

// Runs once the start mask has closed. The callbacks hold the bundle by value, which keeps the
// record alive until the scene has loaded and the presenter has taken it.
void onStartScreenClosed(const core::BundlePtr& bundle, int fightType) {
    BattleServices& s = storage();
    s.setBaseUiState(false);
    panels().ShowAllHidenPopups();
    presenter().changeScene(getFightScene(presenter().reportMapId(bundle)), [bundle, fightType] {
        // The gate popup is closed before the rest are hidden, so it isn't among the hidden popups
        // that the battle's end shows again.
        BeforeFightDo(fightType);
        panels().HideAllPopups();
        panels().PanelVisible(false);
        engine::Resources::unloadUnusedAssets();
        core::BundlePtr screen = core::Bundle::create();
        screen->setValue("battle_id", presenter().battleId());
        screen->setValue("report", bundle);
        // Opened after HideAllPopups, which would otherwise hide the battle's own popup along with
        // the rest.
        openPopup(kFightUi, screen);
        // The mask lifts only from the presenter's done callback, so the player doesn't see the
        // scene before the record is ready.
        if (presenter().battleRootPresent()) {
            presenter().initFightData(bundle, [fightType] { revealBattle(fightType); });
            return;
        }
        // No battle scene came up, as with the inert presenter: the popups and the panel return,
        // and the init_battle mask is lifted here because revealBattle won't run.
        presenter().changeScene(kEmptyScene, [] {
            BattleServices& s = storage();
            panels().ShowAllHidenPopups();
            panels().PanelVisible(true);
            endLoading(kInitBattle, s.maskCloseFade, 0.3);
            openScreen(kInitBattle, s.maskOpenFade, 0.1);
        });
    });
}

}  // namespace

BattleServices& battleServices() {
    return storage();
}

// Restores the default slots and fades in place and drops the presenter, after which
// battlePresenter() answers with the inert one.
void resetBattleServices() {
    storage() = BattleServices{};
    presenterSlot().reset();
}

// The slot is read on each call, so a newly installed presenter takes effect at once. Ask again
// instead of keeping the reference: replacing the slot can destroy the presenter behind it.
BattlePresenter& battlePresenter() {
    static BattlePresenter inert;
    const std::shared_ptr<BattlePresenter>& installed = presenterSlot();
    return installed ? *installed : inert;
}

void installBattlePresenter(std::shared_ptr<BattlePresenter> presenter) {
    presenterSlot() = std::move(presenter);
}

bool battlePresenterInstalled() {
    return presenterSlot() != nullptr;
}

// Map id 16 gives map_hg_02, while 0, which the inert presenter reports, falls through to
// map_hg_01, the same scene as id 11.
std::string getFightScene(int mapId) {
    Log::debug("map id : " + std::to_string(mapId));
    switch (mapId) {
        case 10:
            return "map_qh_01";
        case 11:
            return "map_hg_01";
        case 12:
            return "map_cl_01";
        case 13:
            return "map_ykg_01";
        case 14:
            return "map_zl_01";
        case 15:
            return "map_yhy_01";
        case 16:
            return "map_hg_02";
        case 17:
            return "map_quillhall_02";
        default:
            return "map_hg_01";
    }
}

void StartFight(const core::BundlePtr& bundle) {
    // Disabled first, so that a start refused for a missing record can lift it again.
    setBroadcastDisable(true);
    // Without a battle scene loaded the start runs directly; otherwise the old battle is cleared
    // and the empty scene loaded first.
    if (!presenter().battleRootPresent()) {
        StartFightRun(bundle);
        return;
    }
    ClearFight();
    presenter().changeScene(kEmptyScene, [bundle] {
        // Covers left by the interrupted battle are lifted with no fade or delay, so that
        // StartFightRun closes the init_battle mask afresh. Keys that aren't held are skipped.
        for (const char* key : {kInitBattle, kEndBattle}) {
            if (!maskListed(key)) continue;
            endLoading(key, 0, 0);
            openScreen(key, 0, 0);
        }
        StartFightRun(bundle);
    });
}

// Only the "report" key is required. A bundle holding nothing else starts as battle -1, type
// Normal (1), not a replay.
void StartFightRun(const core::BundlePtr& bundle) {
    BattleServices& s = storage();
    if (!bundle || !bundle->contains("report")) {
        Log::error(bundle ? "report is null, please check it!!!"
                          : "fight bundle is null, please check it!!!");
        setBroadcastDisable(false);
        return;
    }
    const int battleId = valueOr<int>(bundle, "battle_id", -1);
    const bool isReplay = valueOr<bool>(bundle, "isReplay", false);
    const int fightType = valueOr<int>(bundle, "fightType", fight_type::Normal);
    // The presenter gets the data before the mask closes, because onStartScreenClosed asks it for
    // the map id and the battle id.
    presenter().setFightData(bundle, battleId, fightType, isReplay);
    ui::GameMasks::ShowLoading(kInitBattle);
    // Without a mask layer the callback runs inside this call, so the scene change may have begun,
    // or even finished, by the time it returns.
    closeScreen(kInitBattle, s.maskCloseFade, 0.1,
                [bundle, fightType] { onStartScreenClosed(bundle, fightType); });
}

// Shared by a start that interrupts a battle and by a regular end. It may run without a battle
// scene, in which case only the popup and the time scale are dealt with.
void ClearFight() {
    Log::info("MainFight.ClearFight Start.");
    panels().ClosePopup(kFightUi);
    // Back to normal speed, so that a scale set during the battle doesn't carry over to the
    // screens after it.
    if (core::TimeScaleManager* scale = core::TimeScaleManager::Instance()) {
        scale->ChangeTimeScale(1);
    }
    if (presenter().battleRootPresent()) presenter().clearFight();
    Log::info("MainFight.ClearFight End.");
}

void EndFight(const core::BundlePtr& bundle) {
    BattleServices& s = storage();
    s.setSkipVisible(false);
    Log::debug("EndFight is run!!!");
    if (!presenter().battleRootPresent()) {
        Log::warning("Fight Scene Is Allready Clear!!!");
        // The start disabled the banners; without a battle to end they would stay off.
        setBroadcastDisable(false);
        return;
    }
    s.clearPalaceDelays();
    ClearFight();
    // A missing key means None. The number isn't range-checked here; values outside the enum end
    // in the default case of EndFightJumpTo.
    const auto jump = static_cast<BattleFinishJumpTo>(
        valueOr<int>(bundle, "jump", static_cast<int>(BattleFinishJumpTo::None)));
    presenter().deactivateBattleRoot();
    // Read now and captured by value, since clearCurrentData() below may run before the callbacks
    // do.
    const int fightType = presenter().battleType();
    // The first battle ends without a loading display, and the same test further down skips ending
    // one.
    if (fightType != fight_type::FirstBattle) ui::GameMasks::ShowLoading(kEndBattle);
    closeScreen(kEndBattle, s.maskCloseFade, 0, [bundle, jump, fightType] {
        Log::info("MainFight.EndFight GameMasks.CloseScreen callback.");
        presenter().changeScene(kEmptyScene, [bundle, jump, fightType] {
            BattleServices& s = storage();
            Log::debug("Fight Scene Clear End!!!");
            // These three targets leave by a panel change or a message, so the popups hidden for
            // the battle stay hidden.
            if (jump != BattleFinishJumpTo::WorldMap && jump != BattleFinishJumpTo::Military &&
                jump != BattleFinishJumpTo::ChooseDefaultHero) {
                panels().ShowAllHidenPopups();
            }
            panels().PanelVisible(true);
            if (jump == BattleFinishJumpTo::None && fightType == fight_type::PalaceFight) {
                playMusic("audio/music/hougong");
            }
            // Routing happens while the mask is still closed, so the follow-up screen is requested
            // before the cover lifts.
            EndFightJumpTo(jump, bundle);
            setBroadcastDisable(false);
            if (fightType != fight_type::FirstBattle) {
                endLoading(kEndBattle, s.maskCloseFade, 0.3);
            }
            openScreen(kEndBattle, s.maskOpenFade, 0.1);
        });
    });
    // Runs as soon as closeScreen returns, which with a mask still fading is before the scene
    // change. The callbacks therefore use only what they captured.
    presenter().clearCurrentData();
}

void EndFightJumpTo(BattleFinishJumpTo jump, const core::BundlePtr& bundle) {
    BattleServices& s = storage();
    // A negative teamPos leaves the key out of the bundle: Equip passes -1 and sends only the
    // type, while Army sends position 0 and type 1.
    auto teamPopup = [](int teamPos, int type) {
        core::BundlePtr team = core::Bundle::create();
        if (teamPos >= 0) team->setValue("teamPos", teamPos);
        team->setValue("type", type);
        openPopup(kHeroTeam, team);
    };
    switch (jump) {
        case BattleFinishJumpTo::ChouKa:
            s.shopGetInfo(SHOP_TYPE_COMMON, NormalDrawCard);
            break;
        case BattleFinishJumpTo::Army:
            panels().ClosePopup(kGateMap);
            teamPopup(0, 1);  // Infos
            break;
        case BattleFinishJumpTo::Equip:
            panels().ClosePopup(kGateMap);
            teamPopup(-1, 2);  // Equip
            break;
        case BattleFinishJumpTo::WorldMap:
            panels().ChangePanel("panels/HeDengPanel", nullptr, true);
            break;
        case BattleFinishJumpTo::Military:
            core::MsgManager::Instance().SendMsg(core::MsgID::MILITARY_REENTER);
            break;
        case BattleFinishJumpTo::ChooseDefaultHero: {
            platform::PlatFormInterface::Instance().actionStatistic(
                net::event_steps::EVENT_STARTCLIENT, 0, STARTCLIENT_STEP_FIRSTBATTLE_FINISH,
                "FIRSTBATTLE_FINISH");
            core::BundlePtr next;
            // "ani" counts as true when absent; only an explicit false opens the panel with a null
            // bundle.
            if (valueOr<bool>(bundle, "ani", true)) {
                next = core::Bundle::create();
                next->setValue("ani", true);
            }
            panels().ChangePanel("panels/ChooseDefaultHeroPanel", next, false);
            break;
        }
        case BattleFinishJumpTo::WhereGo:
            s.refreshWhereGo(valueOr<bool>(bundle, "finish", false));
            break;
        // Unlike the other team routes, this one closes the gate info popup and opens the team
        // popup without a bundle, so no type or position is preset.
        case BattleFinishJumpTo::Team:
            panels().ClosePopup(kGateInfo);
            openPopup(kHeroTeam, nullptr);
            break;
        case BattleFinishJumpTo::GemInlay:
            panels().ClosePopup(kGateMap);
            teamPopup(0, 3);  // Jewel
            break;
        default:
            break;  // None, Plunder and values outside the table route nothing
    }
}

}  // namespace app

// The hand-over's slots and presenter, each with the module that installs it.
namespace {
using app::BattleServices;
// The two fades are plain numbers with usable defaults, so they are listed as not being slots;
// each function is declared with the feature that fills it.
[[maybe_unused]] const bool kBattleSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<BattleServices>("app::BattleServices", &app::battleServices)
        .notSlot("maskCloseFade")
        .notSlot("maskOpenFade")
        .slot("setSkipVisible", "features/guide (the first battle's skip)",
              &BattleServices::setSkipVisible)
        .slot("setBaseUiState", "features/home", &BattleServices::setBaseUiState)
        .slot("clearPalaceDelays", "features/palace", &BattleServices::clearPalaceDelays)
        .slot("shopGetInfo", "features/shop", &BattleServices::shopGetInfo)
        .slot("refreshWhereGo", "features/challenges (the hunt)", &BattleServices::refreshWhereGo)
        .declare();
});
// Checks the slot itself, because battlePresenter() returns an object even when nothing is
// installed.
[[maybe_unused]] const bool kBattlePresenterDeclared = core::declareAtFirstUse([] {
    core::declareInterfaceSlot("app::BattlePresenter", "features/battle",
                               [] { return app::battlePresenterInstalled(); });
});
}  // namespace
