/*
 * Sends the refining-stone requests and turns the server's replies into local messages. The three
 * requests that change a stone go through sendGuarded, so a caller's guard can hold back a second
 * send, while the price query goes straight to the network. A reply that passes the null check is
 * posted through MsgManager; no handler here touches the bag, so listeners have to read it again
 * themselves. The helpers at the end are that reading side: they look a worn piece up by team
 * position and copy out its stone record.
 */
#include "features/jewels/xi_lian_net.h"

#include "core/bundle.h"
#include "core/call_if_set.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/items/pack_data.h"
#include "features/jewels/jewel_net.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/pending_request.h"
#include "protocol/module_hero.pb.h"

namespace features::jewels {

namespace {

// With a guard the result is the guard's own answer, and the guard decides whether the send
// function runs. Without one the message goes out at once and the result is true, because the send
// functions drop what SendPbNetMessage returns.
bool sendGuarded(net::PendingRequest* guard, const std::function<void()>& send) {
    if (guard) return guard->send(send);
    send();
    return true;
}

// The reply is stored as a pointer to const, the same type the stone screen asks the bundle for,
// so the key and the type must change on both sides together.
template <typename Res>
void postWithRes(int32_t id, const std::shared_ptr<Res>& res) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("Res", std::shared_ptr<const Res>(res));
    core::MsgManager::Instance().SendMsg(id, bundle);
}

}  // namespace

bool XiLianRequests::EquipEnterXiLian() {
    return net::NetManager::Instance().SendPbNetMessage(module_hero::ID_ENTER_EQUIP_XI_LIAN_REQ,
                                                        module_hero::PBMsgEnterEquipXiLianReq());
}

bool XiLianRequests::EquipInlayStone(int team_pos, int equip_index, int stone_pack_pos, net::PendingRequest* guard) {
    return sendGuarded(guard, [&] {
        module_hero::PBMsgInlayEquipStoneReq request;
        request.set_team_pos(team_pos);
        request.set_equip_index(equip_index);
        request.set_stone_pack_pos(stone_pack_pos);
        net::NetManager::Instance().SendPbNetMessage(module_hero::ID_INLAY_EQUIP_STONE_REQ, request);
    });
}

bool XiLianRequests::EquipXiLian(int teamPos, int equipIndex, int type, bool locked, net::PendingRequest* guard) {
    return sendGuarded(guard, [&] {
        module_hero::PBMsgXiLianEquipReq request;
        request.set_team_pos(teamPos);
        request.set_equip_index(equipIndex);
        request.set_xi_lian_type(type);
        request.set_is_attr_locked(locked);
        net::NetManager::Instance().SendPbNetMessage(module_hero::ID_XI_LIAN_EQUIP_REQ, request);
    });
}

bool XiLianRequests::EquipChangeXiLianAttr(int team_pos, int equip_index, net::PendingRequest* guard) {
    return sendGuarded(guard, [&] {
        module_hero::PBMsgReplaceXiLianAttrReq request;
        request.set_team_pos(team_pos);
        request.set_equip_index(equip_index);
        net::NetManager::Instance().SendPbNetMessage(module_hero::ID_REPLACE_XI_LIAN_ATTR_REQ, request);
    });
}

void XiLianReceive::onEnterEquipXiLian(protocol::MessageId,
                                       std::shared_ptr<module_hero::PBMsgEnterEquipXiLianRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    postWithRes(core::MsgID::EQUIP_ENTER_XILIAN, res);
}

void XiLianReceive::onInlayEquipStone(protocol::MessageId, std::shared_ptr<module_hero::PBMsgInlayEquipStoneRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    postWithRes(core::MsgID::EQUIP_INLAY_STONE, res);
}

void XiLianReceive::onXiLianEquip(protocol::MessageId, std::shared_ptr<module_hero::PBMsgXiLianEquipRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    postWithRes(core::MsgID::EQUIP_XI_LIAN, res);
}

void XiLianReceive::onReplaceXiLianAttrEquip(protocol::MessageId,
                                             std::shared_ptr<module_hero::PBMsgReplaceXiLianAttrRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Nothing of the reply is passed on: listeners get a null bundle and must not read from it.
    core::MsgManager::Instance().SendMsg(core::MsgID::EQUIP_REPLACE_XI_LIAN_ATTR, nullptr);
}

// An unset hook counts as no worn piece. A piece without a stone still gives a filled optional,
// holding a record whose stone id is not above 0, so test the result with hasStone rather than for
// presence alone.
std::optional<module_props::PBInlayStoneInfo> inlayStoneAt(int teamPos, int equipPos) {
    const auto& find = jewelTeamHooks().equipPackPosAtTeamPos;
    const int packPos = find ? find(teamPos, equipPos) : -1;
    if (packPos < 1) return std::nullopt;
    items::GridPtr grid = items::PackData::Instance().GetPropByPos(packPos);
    if (!grid) return std::nullopt;
    return grid->props().props_extend().equip().inlay_stone_info();
}

bool hasStone(const std::optional<module_props::PBInlayStoneInfo>& stone) {
    return stone && stone->stone_props_info_id() > 0;
}

// Reads the bag anew on each call. With prefixes 7, 7 and 3 on positions 1 to 3 and nothing worn
// on 4, asking for 7 gives 2.
int getSuitCount(int teamPos, int prefixId) {
    if (prefixId <= 0) return 0;
    int count = 0;
    for (int pos = 1; pos <= kStoneEquipPositions; ++pos) {
        auto stone = inlayStoneAt(teamPos, pos);
        if (stone && stone->prefix_id() > 0 && stone->prefix_id() == prefixId) ++count;
    }
    return count;
}

}  // namespace features::jewels
