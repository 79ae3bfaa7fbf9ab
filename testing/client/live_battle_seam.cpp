#include "testing/client/live_battle_seam.h"

#include "app/battle_hand_over.h"
#include "battle/logic/report_provider.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/campaign/campaign_net.h"
#include "protocol/module_fight.pb.h"
#include "ui/framework/panel_manager.h"

namespace testclient {

features::campaign::LiveBattleOutcome runLiveBattle(const core::BundlePtr& fightBundle) {
    features::campaign::LiveBattleOutcome outcome;
    auto provider =
        fightBundle ? fightBundle->getValue<std::shared_ptr<battle::IFightReportProvider>>("report")
                    : nullptr;
    if (!provider) {
        engine::Log::error("live battle: the fight bundle holds no battle record");
        return outcome;
    }
    module_fight::PBFightEndReportList ends;
    const auto result = battle::FightReportReader::read(*provider, ends);
    int32_t ownDead = 0, enemyDead = 0;
    module_fight::PBFightEndReportList unused;
    provider->RequestFightReport(unused, ownDead, enemyDead);
    outcome.ran = true;
    outcome.win = result == module_define::E_FIGHT_WIN;
    outcome.stars = features::campaign::battleStars(outcome.win, ownDead, enemyDead);
    engine::Log::info(std::string("live battle ended: ") + (outcome.win ? "won" : "lost") +
                      ", stars " + std::to_string(outcome.stars));
    return outcome;
}

namespace {
// Plays the presentation's part without a battle scene: a battle root always there, the record
// run to its end where the playback would start.
class LiveBattlePresenter final : public app::BattlePresenter {
public:
    bool battleRootPresent() override { return true; }
    void initFightData(const core::BundlePtr& bundle, Done done) override {
        const features::campaign::LiveBattleOutcome outcome = runLiveBattle(bundle);
        if (done) done();
        if (!outcome.ran) return;
        features::campaign::FightEndNormal(outcome);
        // The battle is over at once: the hand-over clears it and shows the screens again.
        core::BundlePtr end = core::Bundle::create();
        end->setValue("win", outcome.win);
        core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_END, end, 0.0);
    }
};
}  // namespace

void installLiveBattleSeam() {
    app::installBattlePresenter(std::make_shared<LiveBattlePresenter>());
}

}  // namespace testclient
