// The battle hand-over of the start-up component: a FIGHT_START closes the screen behind a mask,
// loads the battle map and hands the record to the battle presentation; a FIGHT_END clears the
// battle, returns to the empty scene and routes to the follow-up screen. The masks and panels
// belong to the UI framework and are called directly; the battle presentation sits above
// and is reached through the one interface it installs, `BattlePresenter`.
#pragma once

#include <functional>
#include <memory>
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

// The battle presentation, which sits above this module: the battle scene's root, the record,
// its playback and its clearing. The presentation installs its implementation at start-up
// (`battle::installBattlePresentation()`); until then the inert one below answers that no battle
// scene exists and completes a scene change at once.
class BattlePresenter {
public:
    using Done = std::function<void()>;
    virtual ~BattlePresenter() = default;

    // The battle scene's root is loaded.
    virtual bool battleRootPresent() { return false; }
    virtual void changeScene(const std::string& scene, Done loaded) {
        if (loaded) loaded();
    }
    virtual void setFightData(const core::BundlePtr& bundle, int battleId, int fightType,
                              bool isReplay) {}
    virtual int battleType() { return fight_type::Normal; }
    virtual int battleId() { return -1; }
    virtual int reportMapId(const core::BundlePtr& bundle) { return 0; }
    // Hands the record to the battle scene; `done` runs once its playback is ready.
    virtual void initFightData(const core::BundlePtr& bundle, Done done) {
        if (done) done();
    }
    virtual void clearFight() {}
    virtual void clearCurrentData() {}
    virtual void deactivateBattleRoot() {}
};

// The installed presenter (the inert one when none is).
BattlePresenter& battlePresenter();
// Installs the presenter; null puts the inert one back.
void installBattlePresenter(std::shared_ptr<BattlePresenter> presenter);
bool battlePresenterInstalled();

// What the hand-over needs of features that are not built yet; the masks, panels, banners,
// music and assets are called directly.
struct BattleServices {
    using Done = std::function<void()>;
    double maskCloseFade = 0.3;
    double maskOpenFade = 0.3;

    // The first battle's skip button (shown for the first battle, hidden at its end).
    std::function<void(bool visible)> setSkipVisible = [](bool) {};
    // The HUD's bars hidden for the battle.
    std::function<void(bool shown)> setBaseUiState = [](bool) {};
    std::function<void()> clearPalaceDelays = [] {};
    // Follow-ups.
    std::function<void(int shopType, int page)> shopGetInfo = [](int, int) {};
    std::function<void(bool finish)> refreshWhereGo = [](bool) {};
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
