// Installs the battle presentation: the battle hand-over's presenter (scene root, record,
// playback, clearing), the battle map levels, the built-in end routes, and the reply handlers that
// start battles by themselves (the first battle, a debug fight against a non-player side, a
// finished server report).
#pragma once

#include <memory>

#include "battle/logic/report_provider.h"
#include "core/bundle.h"

namespace battle {
class CFightManager;
}  // namespace battle
namespace features::battle {

// Installs the hand-over's presenter and registers the levels, routes and reply handlers.
void installBattlePresentation();
// The battle engine's inputs from the client: the package's battle-skill lines, and the
// player's role id with the built-in prefix for the verification.
void installBattleEnvironment();
// The battle's toasts through the panel manager and its music and sounds through the audio
// manager.
void installBattleAudio();
// The reply handlers alone (1056, 1058, 1061), registered with the network client.
void installBattleHandlers();

// The live engine that reply handlers compute battles on; the process-wide one unless set.
void setLiveEngine(::battle::CFightManager* engine);
::battle::CFightManager& liveEngine();

// A start bundle around a provider.
core::BundlePtr startBundle(std::shared_ptr<::battle::IFightReportProvider> report,
                            int32_t battleId, int32_t fightType, bool isReplay = false);

// What the reply handlers do (also callable with a decoded reply).
void onFirstBattle(const module_fight::PBMsgFirstFightRes* res);
void onRoleFightWithNpc(const module_fight::PBMsgRoleFightWithNPC& res);
void onLoadFightReport(const module_fight::PBMsgS2CLoadFightReport& res);

// Scene names of the battle maps.
inline constexpr const char* kEmptyScene = "empty_scene";

}  // namespace features::battle
