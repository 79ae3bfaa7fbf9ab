/*
 * Sends the three keepsake requests and passes their replies on to the rest of the game. Each
 * request is built inside a small function that runs at once, or through a PendingRequest guard
 * when one is given, and the result tells whether it was sent. A reply that passes the null check
 * ends in a message to the screens; the wear reply first writes its entries through the team
 * hooks.
 */
#include "features/jewels/token_net.h"

#include "core/call_if_set.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/jewels/jewel_net.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/pending_request.h"
#include "protocol/module_hero.pb.h"

namespace features::jewels {

namespace {
// The kind of a team-props entry that is a keepsake (1 is equipment).
constexpr int kKeepsakeProps = 2;
}  // namespace

bool TokenRequests::TokenWear(int teamPos, int index, int tokenPos, net::PendingRequest* guard) {
    // The function captures by reference, so the guard must run it before this method returns and
    // not keep it for later.
    auto send = [&] {
        module_hero::PBMsgWearKeepsakeReq request;
        request.set_team_pos(teamPos);
        request.set_keepsake_index(index);
        request.set_keepsake_pos(tokenPos);
        net::NetManager::Instance().SendPbNetMessage(module_hero::ID_WEAR_KEEPSAKE_REQ, request);
    };
    if (guard) return guard->send(send);
    send();
    return true;
}

bool TokenRequests::TokenUpgrade(int teamPos, int tokenIndex, const std::vector<int>& tokenPos,
                                 net::PendingRequest* guard) {
    auto send = [&] {
        module_hero::PBMsgKeepsakeUpgradeReq request;
        request.set_team_pos(teamPos);
        request.set_keepsake_index(tokenIndex);
        // The positions go out in the order given, duplicates included.
        for (int pos : tokenPos) request.add_pack_pos(pos);
        net::NetManager::Instance().SendPbNetMessage(module_hero::ID_UPGRADE_KEEPSAKE_REQ, request);
    };
    if (guard) return guard->send(send);
    send();
    return true;
}

bool TokenRequests::TokenRefine(int teamPos, int tokenIndex, net::PendingRequest* guard) {
    auto send = [&] {
        module_hero::PBMsgKeepsakeRefineReq request;
        request.set_team_pos(teamPos);
        request.set_keepsake_index(tokenIndex);
        net::NetManager::Instance().SendPbNetMessage(module_hero::ID_REFINE_KEEPSAKE_REQ, request);
    };
    if (guard) return guard->send(send);
    send();
    return true;
}

void TokenReceive::onTokenUpgrade(protocol::MessageId, std::shared_ptr<module_hero::PBMsgKeepsakeUpgradeRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::MsgManager::Instance().SendMsg(core::MsgID::TOKEN_POPUP_UPGRADE, nullptr);
}

void TokenReceive::onTokenRefine(protocol::MessageId, std::shared_ptr<module_hero::PBMsgKeepsakeRefineRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::MsgManager::Instance().SendMsg(core::MsgID::TOKEN_POPUP_REFINE, nullptr);
}

void TokenReceive::onTokenWear(protocol::MessageId, std::shared_ptr<module_hero::PBMsgWearKeepsakeRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    JewelTeamHooks& hooks = jewelTeamHooks();
    // Entries of other kinds, such as equipment, are skipped here, and a reply without keepsake
    // entries still sends the refresh below.
    for (const module_hero::PBTeamProps& props : res->team_props_list()) {
        if (props.props_type() != kKeepsakeProps) continue;
        core::callIfSet(hooks.onSetToken, props.team_pos(), props.hero_props());
    }
    // Sent after the loop so that listeners see the whole new set, not a half-written one; the
    // follow-up hook runs last.
    core::MsgManager::Instance().SendMsg(core::MsgID::TEAM_TOKEN_REFRESH, nullptr);
    core::callIfSet(hooks.afterWearKeepsake);
}

}  // namespace features::jewels
