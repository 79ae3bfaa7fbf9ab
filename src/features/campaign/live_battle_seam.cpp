/*
 * Connects the campaign to a battle that is resolved from a recorded report instead of being
 * played on screen. installLiveBattleSeam fills the shared battle hooks; its initFightData hook
 * reads the result through runLiveBattle and passes it to FightEndNormal, which reports it.
 */
#include "features/campaign/live_battle_seam.h"

#include "app/battle_hand_over.h"
#include "battle/logic/report_provider.h"
#include "engine/log.h"
#include "features/campaign/campaign_net.h"
#include "protocol/module_fight.pb.h"
#include "ui/framework/panel_manager.h"

namespace features {

// A win is rated by own losses, a defeat by the enemy's: a win with 2 dead gives 2 stars, a defeat
// with 4 enemies dead gives 1.
int32_t battleStars(bool win, int32_t ownDead, int32_t enemyDead) {
    const int32_t dead = win ? ownDead : enemyDead;
    if (dead <= 0) return 3;
    if (dead <= 3) return 2;
    return 1;
}

LiveBattleOutcome runLiveBattle(const core::BundlePtr& fightBundle) {
    LiveBattleOutcome outcome;
    auto provider =
        fightBundle ? fightBundle->getValue<std::shared_ptr<battle::IFightReportProvider>>("report")
                    : nullptr;
    // Without a record the function returns before `ran` is set, and the hook below then reports
    // nothing.
    if (!provider) {
        engine::Log::error("live battle: the fight bundle holds no battle record");
        return outcome;
    }
    module_fight::PBFightEndReportList ends;
    const auto result = battle::FightReportReader::read(*provider, ends);
    int32_t ownDead = 0, enemyDead = 0;
    module_fight::PBFightEndReportList unused;
    // This call is made for the two dead counts; the list it takes is not read afterwards.
    provider->RequestFightReport(unused, ownDead, enemyDead);
    outcome.ran = true;
    outcome.win = result == module_define::E_FIGHT_WIN;
    outcome.stars = battleStars(outcome.win, ownDead, enemyDead);
    engine::Log::info(std::string("live battle ended: ") + (outcome.win ? "won" : "lost") +
                      ", stars " + std::to_string(outcome.stars));
    return outcome;
}

void FightEndNormal(const LiveBattleOutcome& outcome) {
    campaign_request::PassBattle(outcome.win ? 0 : -1, outcome.stars, outcome.win);
    if (!outcome.win) ui::PanelManager::Instance().ShowPopup("panels/BattleLosePopup");
}

void installLiveBattleSeam() {
    app::BattleServices& s = app::battleServices();
    s.battleRootPresent = [] { return true; };
    s.closePopup = [](const std::string& path) { ui::PanelManager::Instance().ClosePopup(path); };
    s.openPopup = [](const std::string& path, core::BundlePtr bundle) {
        // The battle screen is the presentation's; without it the run only says it would open.
        engine::Log::info("battle screen would open: " + path);
        (void)bundle;
    };
    s.initFightData = [](const core::BundlePtr& bundle, app::BattleServices::Done done) {
        const LiveBattleOutcome outcome = runLiveBattle(bundle);
        // `done` is called even when no record was found, so the caller can go on, and it runs
        // before the result is reported.
        if (done) done();
        if (outcome.ran) FightEndNormal(outcome);
    };
}

}  // namespace features
