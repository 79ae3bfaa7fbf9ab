/*
 * Packs the privilege kind and the asker's parameter into one protobuf message and returns the
 * result of the send; no reply is handled here.
 */
#include "features/charge/vip_request.h"

#include "net/net_manager.h"
#include "protocol/module_core.pb.h"

namespace features::charge::vip_request {

bool GetVipBuyInfo(eVipPrivilegeKinds type, int32_t param) {
    module_core::PBMsgVipBuyInfoReq message;
    message.set_buy_type(static_cast<int32_t>(type));
    message.set_param(param);
    return net::NetManager::Instance().SendPbNetMessage(module_core::ID_VIP_BUY_INFO_REQ, message);
}

}  // namespace features::charge::vip_request
