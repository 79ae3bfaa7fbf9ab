#include "app/battle_hand_over.h"

#include "app/hero_data/layer_services.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_scale_manager.h"
#include "engine/log.h"
#include "net/event_steps.h"
#include "platform/plat_form_interface.h"

namespace app {

namespace {

using engine::Log;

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

BattleServices& storage() {
    static BattleServices services;
    return services;
}

template <typename T>
T valueOr(const core::BundlePtr& bundle, const char* key, T fallback) {
    return bundle && bundle->contains(key) ? bundle->getValue<T>(key) : fallback;
}

void BeforeFightDo(int fightType) {
    if (fightType == fight_type::Normal || fightType == fight_type::Active ||
        fightType == fight_type::ActiveQingliang) {
        storage().closePopup(kGateInfo);
    }
}

// The battle's screens are up: the skip button of the first battle, then the mask lifts.
void revealBattle(int fightType) {
    BattleServices& s = storage();
    if (fightType == fight_type::FirstBattle) s.setSkipVisible(true);
    s.endLoading(kInitBattle, s.maskCloseFade, 0.3);
    s.openScreen(kInitBattle, s.maskOpenFade, 0.1);
}

void onStartScreenClosed(const core::BundlePtr& bundle, int fightType) {
    BattleServices& s = storage();
    s.setBaseUiState(false);
    s.showAllHiddenPopups();
    s.changeScene(getFightScene(s.reportMapId(bundle)), [bundle, fightType] {
        BattleServices& s = storage();
        BeforeFightDo(fightType);
        s.hideAllPopups();
        s.panelVisible(false);
        s.unloadUnusedAssets();
        core::BundlePtr ui = core::Bundle::create();
        ui->setValue("battle_id", s.battleId());
        ui->setValue("report", bundle);
        s.openPopup(kFightUi, ui);
        if (s.battleRootPresent()) {
            s.initFightData(bundle, [fightType] { revealBattle(fightType); });
            return;
        }
        s.changeScene(kEmptyScene, [] {
            BattleServices& s = storage();
            s.showAllHiddenPopups();
            s.panelVisible(true);
            s.endLoading(kInitBattle, s.maskCloseFade, 0.3);
            s.openScreen(kInitBattle, s.maskOpenFade, 0.1);
        });
    });
}

}  // namespace

BattleServices& battleServices() {
    return storage();
}

void resetBattleServices() {
    storage() = BattleServices{};
}

std::string getFightScene(int mapId) {
    Log::info("map id : " + std::to_string(mapId));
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
    BattleServices& s = storage();
    // Disabled first, so that a start refused for a missing record can lift it again.
    s.setBroadcastDisable(kBroadcastKey, true);
    if (!s.battleRootPresent()) {
        StartFightRun(bundle);
        return;
    }
    ClearFight();
    s.changeScene(kEmptyScene, [bundle] {
        BattleServices& s = storage();
        for (const char* key : {kInitBattle, kEndBattle}) {
            if (!s.maskListed(key)) continue;
            s.endLoading(key, 0, 0);
            s.openScreen(key, 0, 0);
        }
        StartFightRun(bundle);
    });
}

void StartFightRun(const core::BundlePtr& bundle) {
    BattleServices& s = storage();
    if (!bundle || !bundle->contains("report")) {
        Log::error(bundle ? "report is null, please check it!!!"
                          : "fight bundle is null, please check it!!!");
        s.setBroadcastDisable(kBroadcastKey, false);
        return;
    }
    const int battleId = valueOr<int>(bundle, "battle_id", -1);
    const bool isReplay = valueOr<bool>(bundle, "isReplay", false);
    const int fightType = valueOr<int>(bundle, "fightType", fight_type::Normal);
    s.setFightData(bundle, battleId, fightType, isReplay);
    s.showLoading(kInitBattle);
    s.closeScreen(kInitBattle, s.maskCloseFade, 0.1,
                  [bundle, fightType] { onStartScreenClosed(bundle, fightType); });
}

void ClearFight() {
    Log::info("MainFight.ClearFight Start.");
    BattleServices& s = storage();
    s.closePopup(kFightUi);
    if (core::TimeScaleManager* scale = core::TimeScaleManager::Instance()) {
        scale->ChangeTimeScale(1);
    }
    if (s.battleRootPresent()) s.clearFight();
    Log::info("MainFight.ClearFight End.");
}

void EndFight(const core::BundlePtr& bundle) {
    BattleServices& s = storage();
    s.setSkipVisible(false);
    Log::warning("EndFight is run!!!");
    if (!s.battleRootPresent()) {
        Log::warning("Fight Scene Is Allready Clear!!!");
        // The start disabled the banners; without a battle to end they would stay off.
        s.setBroadcastDisable(kBroadcastKey, false);
        return;
    }
    s.clearPalaceDelays();
    ClearFight();
    const auto jump = static_cast<BattleFinishJumpTo>(
        valueOr<int>(bundle, "jump", static_cast<int>(BattleFinishJumpTo::None)));
    s.deactivateBattleRoot();
    const int fightType = s.battleType();
    if (fightType != fight_type::FirstBattle) s.showLoading(kEndBattle);
    s.closeScreen(kEndBattle, s.maskCloseFade, 0, [bundle, jump, fightType] {
        Log::info("MainFight.EndFight GameMasks.CloseScreen callback.");
        storage().changeScene(kEmptyScene, [bundle, jump, fightType] {
            BattleServices& s = storage();
            Log::warning("Fight Scene Clear End!!!");
            if (jump != BattleFinishJumpTo::WorldMap && jump != BattleFinishJumpTo::Military &&
                jump != BattleFinishJumpTo::ChooseDefaultHero) {
                s.showAllHiddenPopups();
            }
            s.panelVisible(true);
            if (jump == BattleFinishJumpTo::None && fightType == fight_type::PalaceFight) {
                s.playMusic("audio/music/hougong");
            }
            EndFightJumpTo(jump, bundle);
            s.setBroadcastDisable(kBroadcastKey, false);
            if (fightType != fight_type::FirstBattle) {
                s.endLoading(kEndBattle, s.maskCloseFade, 0.3);
            }
            s.openScreen(kEndBattle, s.maskOpenFade, 0.1);
        });
    });
    s.clearCurrentData();
}

void EndFightJumpTo(BattleFinishJumpTo jump, const core::BundlePtr& bundle) {
    BattleServices& s = storage();
    auto teamPopup = [&s](int teamPos, int type) {
        core::BundlePtr team = core::Bundle::create();
        if (teamPos >= 0) team->setValue("teamPos", teamPos);
        team->setValue("type", type);
        s.openPopup(kHeroTeam, team);
    };
    switch (jump) {
        case BattleFinishJumpTo::ChouKa:
            s.shopGetInfo(SHOP_TYPE_COMMON, NormalDrawCard);
            break;
        case BattleFinishJumpTo::Army:
            s.closePopup(kGateMap);
            teamPopup(0, 1);  // Infos
            break;
        case BattleFinishJumpTo::Equip:
            s.closePopup(kGateMap);
            teamPopup(-1, 2);  // Equip
            break;
        case BattleFinishJumpTo::WorldMap:
            s.changeScenePanel("panels/HeDengPanel", nullptr, true);
            break;
        case BattleFinishJumpTo::Military:
            core::MsgManager::Instance().SendMsg(core::MsgID::MILITARY_REENTER);
            break;
        case BattleFinishJumpTo::ChooseDefaultHero: {
            platform::PlatFormInterface::Instance().actionStatistic(
                net::event_steps::EVENT_STARTCLIENT, 0, STARTCLIENT_STEP_FIRSTBATTLE_FINISH,
                "FIRSTBATTLE_FINISH");
            core::BundlePtr next;
            if (valueOr<bool>(bundle, "ani", true)) {
                next = core::Bundle::create();
                next->setValue("ani", true);
            }
            s.changeScenePanel("panels/ChooseDefaultHeroPanel", next, false);
            break;
        }
        case BattleFinishJumpTo::WhereGo:
            s.refreshWhereGo(valueOr<bool>(bundle, "finish", false));
            break;
        case BattleFinishJumpTo::Team:
            s.closePopup(kGateInfo);
            s.openPopup(kHeroTeam, nullptr);
            break;
        case BattleFinishJumpTo::GemInlay:
            s.closePopup(kGateMap);
            teamPopup(0, 3);  // Jewel
            break;
        default:
            break;  // None, Plunder and values outside the table route nothing
    }
}

}  // namespace app

// Back to its defaults with the rest of the layer (app::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledBattleHandOver0 =
    app::services().onReset("app::BattleServices", [] { app::resetBattleServices(); });
}  // namespace
