/*
 * Sends the empty information request of either event. The replies reach the onInfo handlers in
 * holiday_camp_net.cpp, and both functions fit the infoReq pointer of HolidayEvent.
 */
#include "features/events/holiday_requests.h"

#include "net/net_manager.h"
#include "protocol/module_dumpling.pb.h"
#include "protocol/module_snowman.pb.h"

namespace features::events::event_request {

bool GetSnowInfoReq() {
    return net::NetManager::Instance().SendPbNetMessage(module_snowman::ID_C2S_SNOWMAN_INFO_REQ,
                                                        module_snowman::PBMsgSnowInfoReq{});
}

bool GetDumplingInfoReq() {
    return net::NetManager::Instance().SendPbNetMessage(module_dumpling::ID_C2S_DUMPLING_INFO_REQ,
                                                        module_dumpling::PBMsgDumplingInfoReq{});
}

}  // namespace features::events::event_request
