/*
 * Carries a palace battle from the server's finished report to the result screens. StartFight
 * wraps the report for replay and sends FIGHT_START; at the end, the route set by installEndRoute
 * runs onFightEnd and then opens the victory popup or the defeat screen.
 */
#include "features/palace/palace_fight.h"

#include <memory>

#include "battle/logic/report_provider.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/battle/fight_data.h"
#include "features/battle/result_screens.h"
#include "features/palace/palace_model.h"
#include "protocol/module_fight.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::palace {

void PalaceFight::StartFight(const core::BundlePtr& bundle) {
    auto report = bundle ? bundle->getValue<std::shared_ptr<const module_fight::PBFightEndReport>>("Report")
                         : nullptr;
    // Without a battle onFightEnd will not run, so the holds are released here instead.
    if (!report) {
        engine::Log::error("palace fight without a report; nothing to replay");
        palaceModel().releaseHolds();
        return;
    }
    // "report" and "Report" are separate keys: the replay provider and the raw message it is built
    // from.
    bundle->setValue("report", std::shared_ptr<::battle::IFightReportProvider>(
                                   std::make_shared<::battle::FightReportReplayProvider>(*report)));
    bundle->setValue("fightType", static_cast<int>(battle::FightData::PalaceFight));
    bundle->setValue("isReplay", false);
    bundle->setValue("mapId", kBattleMap);
    // The model is told before FIGHT_START goes out, so listeners find it already updated.
    palaceModel().battleStarted();
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_START, bundle);
}

void PalaceFight::onFightEnd(bool isWin, const core::BundlePtr& startBundle) {
    CPalaceStruggleManager& model = palaceModel();
    model.releaseHolds();
    core::MsgManager& bus = core::MsgManager::Instance();
    bus.SendMsg(core::MsgID::PALACE_INNER_FLUSH_DATA);
    bus.SendMsg(core::MsgID::PALACE_REFRESH_PLUNDER_CD);
    // The bundle's flag decides this part, not isWin; an absent key counts as no success.
    if (startBundle && startBundle->contains("PlunderPlayerSuccess") &&
        startBundle->getValue<bool>("PlunderPlayerSuccess")) {
        bus.SendMsg(core::MsgID::PALACE_PLUNDERPLAYER_WIN);
        ui::PanelManager::Instance().ClosePopup(kPlunderPlayerPopup);
    }
}

void PalaceFight::installEndRoute() {
    battle::FightData::Instance().setEndRoute(
        battle::FightData::PalaceFight, [](const battle::FightData::EndContext& ctx) {
            // Runs before either screen opens, so holds are gone and the plunder popup is closed
            // first.
            onFightEnd(ctx.isWin, ctx.bundle);
            if (ctx.isWin) {
                ui::PanelManager::Instance().ShowPopup(kAttackRltPopup, ctx.bundle);
            } else {
                core::BundlePtr extra = core::Bundle::create();
                extra->setValue("AudioId", CPalaceStruggleManager::AUDIO_PALACE_LOSE);
                battle::showDefeat(ctx, extra);
            }
        });
}

}  // namespace features::palace
