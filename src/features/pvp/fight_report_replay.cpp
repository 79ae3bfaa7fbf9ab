/*
 * Sends the request for a stored fight report and handles its reply. The reply handler first puts
 * the report into the player state's cache, then broadcasts the whole reply, so the screen that
 * asked starts its replay from the message and not from the call.
 */
#include "features/pvp/fight_report_replay.h"

#include "app/player_data.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_fight.pb.h"

namespace features {

void PvpRequests::ArenaReplayer(int64_t reportId, int battleType) {
    module_fight::PBMsgC2SLoadFightReport req;
    req.set_report_id(reportId);
    req.set_battle_type(battleType);
    net::NetManager::Instance().SendPbNetMessage(module_core::ID_C2S_LOAD_FIGHT_REPORT, req);
}

void installFightReportReplies() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Pvp, [](net::NetManager& manager) {
        manager.Register<module_fight::PBMsgS2CLoadFightReport>(
            module_core::ID_S2C_LOAD_FIGHT_REPORT,
            [](protocol::MessageId, std::shared_ptr<module_fight::PBMsgS2CLoadFightReport> res) {
                if (!net::NetGameReceive::DataNullChecker(res)) return;
                // The aliasing shared_ptr points at the nested report but owns the whole reply, so
                // the cached report stays valid without a copy.
                if (res->has_report())
                    app::PlayerData::Instance().AddFightEndReport(
                        res->report_id(),
                        std::shared_ptr<const module_fight::PBFightEndReport>(res, &res->report()));
                // Runs even when the reply carries no report.
                core::BundlePtr bundle = core::Bundle::create();
                bundle->setValue("fightReport",
                                 std::shared_ptr<const module_fight::PBMsgS2CLoadFightReport>(res));
                core::MsgManager::Instance().SendMsg(core::MsgID::ARENA_REPLAYER, bundle);
            });
    });
}

}  // namespace features
