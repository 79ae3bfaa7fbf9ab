// The battle hand-over of the start-up component: a FIGHT_START closes the screen behind a mask,
// loads the battle map and hands the record to the battle presentation; a FIGHT_END clears the
// battle, returns to the empty scene and routes to the follow-up screen. The masks, scenes,
// panels and the battle presentation belong to modules above this one and are reached through
// installable slots; each starts inert (a scene change or a mask close completes at once).
#pragma once

#include <functional>
#include <string>

#include "core/bundle.h"

namespace app {

// Where a battle's end leads (values of the battle's end bundle, key "jump").
enum class BattleFinishJumpTo : int {
    None = 0,
    ChouKa = 1,
    Army = 2,
    Equip = 3,
    Plunder = 4,
    WorldMap = 5,
    Military = 6,
    ChooseDefaultHero = 7,
    WhereGo = 8,
    Team = 9,
    GemInlay = 10,
};

// Battle types the hand-over tells apart, by the name of the bundle key "fightType" that
// carries them (FightData::BattleType values).
namespace fight_type {
inline constexpr int FirstBattle = 0;
inline constexpr int Normal = 1;
inline constexpr int Active = 4;
inline constexpr int PalaceFight = 8;
inline constexpr int ActiveQingliang = 9;
}  // namespace fight_type

struct BattleServices {
    using Done = std::function<void()>;
    double maskCloseFade = 0.3;
    double maskOpenFade = 0.3;

    // The battle scene's root is loaded.
    std::function<bool()> battleRootPresent = [] { return false; };
    std::function<void(const std::string& scene, Done loaded)> changeScene = [](const std::string&,
                                                                                Done loaded) {
        if (loaded) loaded();
    };
    // Masks by key.
    std::function<bool(const std::string& key)> maskListed = [](const std::string&) {
        return false;
    };
    std::function<void(const std::string& key)> showLoading = [](const std::string&) {};
    std::function<void(const std::string& key, double fade, double delay)> endLoading =
        [](const std::string&, double, double) {};
    std::function<void(const std::string& key, double fade, double delay, Done closed)>
        closeScreen = [](const std::string&, double, double, Done closed) {
            if (closed) closed();
        };
    std::function<void(const std::string& key, double fade, double delay)> openScreen =
        [](const std::string&, double, double) {};
    // Panels.
    std::function<void(const std::string& key, bool disabled)> setBroadcastDisable =
        [](const std::string&, bool) {};
    std::function<void(bool shown)> setBaseUiState = [](bool) {};
    std::function<void()> showAllHiddenPopups = [] {};
    std::function<void()> hideAllPopups = [] {};
    std::function<void(bool visible)> panelVisible = [](bool) {};
    std::function<void(const std::string& path)> closePopup = [](const std::string&) {};
    std::function<void(const std::string& path, core::BundlePtr bundle)> openPopup =
        [](const std::string&, core::BundlePtr) {};
    std::function<void(const std::string& path, core::BundlePtr bundle, bool loadingNotice)>
        changeScenePanel = [](const std::string&, core::BundlePtr, bool) {};
    // The battle data and presentation.
    std::function<void(const core::BundlePtr& bundle, int battleId, int fightType, bool isReplay)>
        setFightData = [](const core::BundlePtr&, int, int, bool) {};
    std::function<int()> battleType = [] { return fight_type::Normal; };
    std::function<int()> battleId = [] { return -1; };
    std::function<int(const core::BundlePtr& bundle)> reportMapId = [](const core::BundlePtr&) {
        return 0;
    };
    std::function<void(const core::BundlePtr& bundle, Done done)> initFightData =
        [](const core::BundlePtr&, Done done) {
            if (done) done();
        };
    std::function<void()> clearFight = [] {};
    std::function<void()> clearCurrentData = [] {};
    std::function<void()> deactivateBattleRoot = [] {};
    std::function<void(bool visible)> setSkipVisible = [](bool) {};
    std::function<void()> clearPalaceDelays = [] {};
    std::function<void()> unloadUnusedAssets = [] {};
    // Follow-ups.
    std::function<void(int shopType, int page)> shopGetInfo = [](int, int) {};
    std::function<void(bool finish)> refreshWhereGo = [](bool) {};
    std::function<void(const std::string& music)> playMusic = [](const std::string&) {};
};

BattleServices& battleServices();
void resetBattleServices();

// The battle map scene of a map id; "map_hg_01" for ids without a scene of their own.
std::string getFightScene(int mapId);

// The hand-over, as the start-up component runs it on FIGHT_START and FIGHT_END.
void StartFight(const core::BundlePtr& bundle);
void StartFightRun(const core::BundlePtr& bundle);
void ClearFight();
void EndFight(const core::BundlePtr& bundle);
void EndFightJumpTo(BattleFinishJumpTo jump, const core::BundlePtr& bundle);

}  // namespace app
