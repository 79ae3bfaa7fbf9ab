/*
 * Settles a finished campaign battle. The end route given to FightData turns the end context into
 * a LiveBattleOutcome, tells the observer and then sends the pass request. A loss opens its popup
 * right here, while the victory popup waits for the server's drop reply. Where a result popup has
 * no template, a small panel registered under the same path opens in its place, closes itself on a
 * later update and posts the fight's end. The route and that panel share one observer, kept in the
 * layer services.
 */
#include "features/campaign/campaign_battle_end.h"

#include "core/call_if_set.h"
#include "config/proto_manager.h"
#include "engine/component_types.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "features/base/layer_services.h"
#include "features/battle/battle_motion.h"
#include "features/battle/fight_data.h"
#include "features/battle/result_screens.h"
#include "features/campaign/battle_config.h"
#include "features/campaign/campaign_net.h"
#include "features/campaign/player_fb_data.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/panel_manager.h"

namespace features::campaign {

int32_t battleStars(bool win, int32_t ownDead, int32_t enemyDead) {
    const int32_t dead = win ? ownDead : enemyDead;
    // Two own dead on a win give 2 stars; four enemy dead on a loss give 1. A count of zero or
    // below gives 3.
    if (dead <= 0) return 3;
    if (dead <= 3) return 2;
    return 1;
}

void FightEndNormal(const LiveBattleOutcome& outcome) {
    campaign_request::PassBattle(outcome.win ? 0 : -1, outcome.stars, outcome.win);
    if (!outcome.win) ui::PanelManager::Instance().ShowPopup(kBattleLosePopup);
}

namespace {

CampaignBattleEndObserver& observer() {
    // The lookup by key runs once and the reference is kept, so the layer services must go on
    // owning this slot for as long as a battle can end.
    static CampaignBattleEndObserver& slot =
        features::base::services().own<CampaignBattleEndObserver>(
            "features::CampaignBattleEndObserver");
    return slot;
}

// A result screen whose template is not in the content: it says what would open, closes
// itself and ends the battle, as the real screen's close button would.
class BattleResultStandIn : public ui::PanelBase {
public:
    // The popup path this panel was opened under, filled from the template data through
    // describe(); update() needs it to close the right popup.
    std::string path;

    static void describe(engine::Fields& f) {
        PanelBase::describe(f);
        f.value("path", &BattleResultStandIn::path);
    }
    void initialize(const core::BundlePtr& bundle) override {
        ui::PanelBase::initialize(bundle);
        engine::Log::info("battle result screen would open: " + path);
        core::callIfSet(observer().standIn, path, bundle);
    }
    // A frame after it opened (never inside its own start): closes and ends the battle once.
    void update() override {
        if (!bundleInited() || m_closed) return;
        // Set before the close and the fight's end are posted, so a further update cannot post the
        // end twice.
        m_closed = true;
        ui::PanelManager::Instance().ClosePopup(path);
        battle::postFightEndNow();
    }

private:
    bool m_closed = false;
};

void registerStandIn(const char* path) {
    // A template already present under this path wins, so a real result screen is left as it is.
    if (engine::Templates::exists(path)) return;
    // Keeps what follows the last slash: "panels/BattleWinPopup" gives "BattleWinPopup". Without a
    // slash, npos + 1 wraps to 0 and the whole path becomes the name.
    const std::string name = std::string(path).substr(std::string(path).rfind('/') + 1);
    engine::Templates::registerTemplate(
        path, {{"name", name},
               {"layer", 5},
               {"components",
                {{{"type", "UIPanel"}}, {{"type", "BattleResultStandIn"}, {"path", path}}}}});
}

void campaignEnd(const battle::FightData::EndContext& context) {
    if (context.isReplay) {
        // A replay passes nothing: its battle was settled when it was played.
        battle::postFightEndNow();
        return;
    }
    LiveBattleOutcome outcome;
    outcome.ran = true;
    outcome.win = context.isWin;
    // The stars are taken as the context gives them; battleStars is not applied here.
    outcome.stars = context.star;
    engine::Log::info(std::string("campaign battle ended: ") + (outcome.win ? "won" : "lost") +
                      ", stars " + std::to_string(outcome.stars));
    // The observer hears of the outcome before the request is sent and before a loss popup can
    // open.
    core::callIfSet(observer().ended, outcome, context.battleId);
    FightEndNormal(outcome);
}

}  // namespace

void installCampaignBattleEnd(CampaignBattleEndObserver watch) {
    observer() = std::move(watch);
    battle::FightData::Instance().setEndRoute(battle::FightData::Normal, campaignEnd);
    // The templates registered next name this component by the same string, so the two spellings
    // must stay equal.
    engine::ComponentTypes::add<BattleResultStandIn>("BattleResultStandIn");
    for (const char* path : {kBattleWinPopup, kBattleLosePopup}) registerStandIn(path);
}

}  // namespace features::campaign

namespace features::campaign {

void installCampaignResultServices() {
    battle::resultServices().enterBattle = [](int32_t battleId) {
        // The guard taken here is released in CampaignReceive::OnEnterBattle, so a second "again"
        // before the reply sends nothing.
        if (CampaignState::Instance().guards.enterBattle.begin()) {
            campaign_request::EnterBattle(battleId);
        }
    };
    battle::walkClipLookup() = [](int32_t battleId) {
        auto table = config::ProtoManager::Instance().getProto<BattleConfig>();
        auto record = table ? table->getBattleConfigData(battleId) : nullptr;
        // Clip 1 is used when the table or the battle's row is absent, so the walk has a clip
        // number in each case.
        return record ? record->aniNum : 1;
    };
}

}  // namespace features::campaign
