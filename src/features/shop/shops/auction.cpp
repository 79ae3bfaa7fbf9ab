/*
 * Sends the auction requests and turns their replies into local messages. A request method fills a
 * protobuf message and returns what net::sendRequest gives; the answer comes back separately,
 * through the handler registered for its message id. Handlers read a reply only after
 * DataNullChecker has accepted it, then post to MsgManager, so no screen is called directly.
 * Nothing is kept here between a request and its reply.
 */
#include "features/shop/shops/auction.h"

#include <memory>

#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/reply_table.h"
#include "net/send_request.h"
#include "protocol/module_auction.pb.h"
#include "protocol/module_props.pb.h"

namespace features::shop {

namespace ma = module_auction;

namespace {

using Goods = std::vector<ma::PBAHGoods>;

// The vector holds its own copies of the offers, so it stays usable once the reply is released. An
// empty list gives an empty vector.
Goods goodsOf(const google::protobuf::RepeatedPtrField<ma::PBAHGoods>& list) {
    return Goods(list.begin(), list.end());
}

void onAuctionSearch(protocol::MessageId, std::shared_ptr<ma::PBMsgAHSearchRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    auto bundle = core::Bundle::create();
    bundle->setValue("HGoods", goodsOf(res->ah_goods()));
    bundle->setValue("cPage", res->page_req());
    bundle->setValue("tPage", res->page_all());
    core::MsgManager::Instance().SendMsg(core::MsgID::AUCTION_GETSEARCHLIST, bundle);
}

void onAuctionSelfList(protocol::MessageId, std::shared_ptr<ma::PBMsgAHSellListRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    auto bundle = core::Bundle::create();
    bundle->setValue("HGoods", goodsOf(res->ah_sell_list()));
    bundle->setValue("tax", res->tax());
    core::MsgManager::Instance().SendMsg(core::MsgID::AUCTION_GETSELFLIST, bundle);
}

// Posted without a bundle: listeners learn that the sale was answered, not what the reply held.
void onAuctionSellItem(protocol::MessageId, std::shared_ptr<ma::PBMsgAHSellRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::MsgManager::Instance().SendMsg(core::MsgID::AUCTION_FINISHTOSHOP);
}

// The result code is passed on unread, so the listener has to tell a successful purchase from a
// refused one.
void onAuctionBuyItem(protocol::MessageId, std::shared_ptr<ma::PBMsgAHBuyRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    auto bundle = core::Bundle::create();
    bundle->setValue("result", res->buy_result());
    core::MsgManager::Instance().SendMsg(core::MsgID::AUCTION_BUYCOMPLETE, bundle);
}

void onCancelSell(protocol::MessageId, std::shared_ptr<ma::PBMsgAHCancelRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::MsgManager::Instance().SendMsg(core::MsgID::AUCTION_CANCELCOMPLETE);
}

}  // namespace

// The sort kind is checked before the cast, so no number outside the enum reaches the request.
// False can therefore mean a bad kind as well as a failed send. An empty id list is sent as it is.
bool AuctionRequests::GetAuctionList(const std::vector<int32_t>& ids, int type, int page, bool up) {
    if (!ma::ESEARCH_TYPE_IsValid(type)) return false;
    ma::PBMsgAHSearchReq request;
    for (int32_t id : ids) request.add_props_list(id);
    request.set_search_type(static_cast<ma::ESEARCH_TYPE>(type));
    request.set_page_req(page);
    request.set_be_ascend(up);
    return net::sendRequest(ma::ID_C2S_AH_SEARCH_REQ, request);
}

bool AuctionRequests::GetAuctionMySelfList() {
    return net::sendRequest(ma::ID_C2S_AH_SELL_LIST_REQ, ma::PBMsgAHSellListReq{});
}

bool AuctionRequests::AuctionBuyItem(uint64_t sequenceId) {
    ma::PBMsgAHBuyReq request;
    request.set_sequence_id(sequenceId);
    return net::sendRequest(ma::ID_C2S_AH_BUY_REQ, request);
}

bool AuctionRequests::AuctionCancelSell(uint64_t sequenceId) {
    ma::PBMsgAHCancelReq request;
    request.set_sequence_id(sequenceId);
    return net::sendRequest(ma::ID_C2S_AH_CANCEL_REQ, request);
}

// The item is copied into the request, so the caller's object is neither changed nor needed after
// the call.
bool AuctionRequests::SetAuctionSell(const module_props::PBPropsInfo& info, int price, int color) {
    ma::PBMsgAHSellReq request;
    *request.mutable_props_info() = info;
    request.set_price(price);
    request.set_color(color);
    return net::sendRequest(ma::ID_C2S_AH_SELL_REQ, request);
}

// The reply type named in each Register call has to match both the message id and the handler's
// parameter. The handlers go in under the Shop owner.
void installAuctionHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Shop, [](net::NetManager& m) {
        m.Register<ma::PBMsgAHSearchRes>(ma::ID_S2C_AH_SEARCH_RES, &onAuctionSearch);
        m.Register<ma::PBMsgAHBuyRes>(ma::ID_S2C_AH_BUY_RES, &onAuctionBuyItem);
        m.Register<ma::PBMsgAHSellListRes>(ma::ID_S2C_AH_SELL_LIST_RES, &onAuctionSelfList);
        m.Register<ma::PBMsgAHSellRes>(ma::ID_S2C_AH_SELL_RES, &onAuctionSellItem);
        m.Register<ma::PBMsgAHCancelRes>(ma::ID_S2C_AH_CANCEL_RES, &onCancelSell);
    });
}

}  // namespace features::shop
