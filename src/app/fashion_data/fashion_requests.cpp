/*
 * Builds the five fashion request messages and passes each, with its message id, to the net
 * manager. The bool returned is that send call's own result, not the server's answer.
 */
#include "app/fashion_data/fashion_manager.h"
#include "net/net_manager.h"
#include "protocol/module_fashion.pb.h"

namespace app::fashion_data {

namespace mf = module_fashion;

// This request has no fields to fill, so a default-constructed message is sent.
bool FashionRequests::EnterFashionReq() {
    return net::NetManager::Instance().SendPbNetMessage(mf::ID_C2S_ENTER_FASHION_REQ,
                                                        mf::PBMsgEnterFashionReq{});
}

bool FashionRequests::ChangeFashionReq(int fashionId) {
    mf::PBMsgChangeFashionReq req;
    req.set_fashion_id(fashionId);
    return net::NetManager::Instance().SendPbNetMessage(mf::ID_C2S_CHANGE_FASHION_REQ, req);
}

bool FashionRequests::RenewFashionInfoReq(int fashionId) {
    mf::PBMsgRenewFashionInfoReq req;
    req.set_fashion_id(fashionId);
    return net::NetManager::Instance().SendPbNetMessage(mf::ID_C2S_RENEW_FASHION_INFO_REQ, req);
}

bool FashionRequests::RenewFashionReq(int fashionId, int index) {
    mf::PBMsgRenewFashionReq req;
    req.set_fashion_id(fashionId);
    req.set_index(index);
    return net::NetManager::Instance().SendPbNetMessage(mf::ID_C2S_RENEW_FASHION_REQ, req);
}

// Ids go out in the caller's order, duplicates included; an empty vector still sends a message,
// with an empty list.
bool FashionRequests::SynHeroFashionReq(const std::vector<int>& fashions) {
    mf::PBMsgSynHeroFashionReq req;
    for (int id : fashions) req.add_fashion_list(id);
    return net::NetManager::Instance().SendPbNetMessage(mf::ID_C2S_SYN_HERO_FASHION_REQ, req);
}

}  // namespace app::fashion_data
