/*
 * Packs the caller's parameter into a protobuf message and sends it through the shared NetManager,
 * returning that call's result without waiting for a reply.
 */
#include "features/activities/online_gift_request.h"

#include "net/net_manager.h"
#include "protocol/module_active.pb.h"

namespace features::activities::active_request {

bool ReqOnlineGiftInfo(int32_t clientParam) {
    module_active::PBMsgOnlineAwardInfoReq message;
    message.set_client_param(clientParam);
    return net::NetManager::Instance().SendPbNetMessage(module_active::ID_C2S_ONLINE_AWARD_INFO_REQ,
                                                        message);
}

}  // namespace features::activities::active_request
