/*
 * Turns typed arguments into protocol messages and passes each to the manager's SendPbNetMessage,
 * which encodes, frames and queues it. No reply id is named here; the manager looks one up by
 * request id and, if it finds one, awaits that answer. True means the head of the queue was
 * written, which may be an earlier request; false often means the request is still queued.
 */
#include "net/net_game_request.h"

#include <cstdint>

#include "core/call_if_set.h"
#include "core/qm_time.h"
#include "engine/log.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_charge.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_shop.pb.h"

namespace net {

namespace {

// Shared by the whole process, so it outlives any one NetGameRequest.
std::int64_t g_loginTimeOut = 30;

}  // namespace

std::int64_t NetGameRequest::loginTimeOut() {
    return g_loginTimeOut;
}

void NetGameRequest::setLoginTimeOut(std::int64_t seconds) {
    if (seconds > 0) g_loginTimeOut = seconds;
}

bool NetGameRequest::VerifyTime() {
    core::QMTime::Stop();
    // Starts the wait before sending, so the manager's Update restarts the timers after
    // waitTimeOut seconds (6 by default) even if the request never leaves the queue.
    m_manager.beginTimeVerification();
    return m_manager.SendPbNetMessage(module_core::ID_C2S_TIME_VERIFY_REQ,
                                      module_core::PBMsgTimeVerifyReq{});
}

bool NetGameRequest::EnterChargePage() {
    return m_manager.SendPbNetMessage(module_charge::ID_CHARGE_ENTER_REQ,
                                      module_charge::PBChargeEnterReq{});
}

bool NetGameRequest::RequestBuyMoneyInfo(int changePanel) {
    // Runs before the send and whatever its result, so the page is handed over even when the
    // request is only queued.
    core::callIfSet(netServices().setChangeCatPanel, changePanel);
    return m_manager.SendPbNetMessage(module_shop::ID_GET_MONEY_GOODS_CONSUME,
                                      module_shop::PBMsgMoneyGoodsConsumeGet{});
}

bool NetGameRequest::BuyMoney(int times) {
    module_shop::PBMsgBuyMoneyGoodsReq request;
    request.set_buy_num(times);
    // Each call builds a new frame with the next sequence number. Calling twice with 5 while
    // disconnected queues two purchases of 5, so false is no reason to call again.
    return m_manager.SendPbNetMessage(module_shop::ID_MONEY_GOODS_BUY, request);
}

bool NetGameRequest::BagBuyInfo(int packType) {
    // The pack type travels in a uint32 field; the pack types are all positive.
    module_shop::PBMsgBuyPackGoodsConsumeGetReq request;
    request.set_shop_type(static_cast<std::uint32_t>(packType));
    return m_manager.SendPbNetMessage(module_shop::ID_GET_PACK_GOODS_CONSUME_REQ, request);
}

bool NetGameRequest::ItemUse(int packPos, int count) {
    module_hero::PBMsgUsePropsReq request;
    request.set_pack_pos(packPos);
    request.set_num(count);
    return m_manager.SendPbNetMessage(module_hero::ID_USE_PROPS_REQ, request);
}

bool NetGameRequest::ItemUseInfoReq(int packPos) {
    module_hero::PBMsgUsePropsInfoReq request;
    request.set_pack_pos(packPos);
    return m_manager.SendPbNetMessage(module_hero::ID_USE_PROPS_INFO_REQ, request);
}

bool NetGameRequest::BuyEliteTime(int battleId) {
    module_battle::PBMsgJYBattleResetReq request;
    request.set_battle_id(battleId);
    return m_manager.SendPbNetMessage(module_battle::ID_C2S_JY_BATTLE_RESET_REQ, request);
}

}  // namespace net
