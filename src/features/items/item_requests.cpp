/*
 * Builds the bag's protobuf requests and hands them to the network manager. Using, bulk selling
 * and buying first ask the request guard and return false when it refuses; the amount query goes
 * out without asking it. A bulk sale can pause between the guard and the send: when a valuable
 * grid is among the positions, the finished request waits inside the alert's callbacks and goes
 * out only on OK.
 */
#include "features/items/item_requests.h"

#include <memory>

#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/items/request_guard.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_shop.pb.h"

namespace features::items {

bool ItemRequests::ItemUse(int Pos, int count) {
    if (!RequestGuard::Instance().begin(RequestGuard::kItemUse)) return false;
    module_hero::PBMsgUsePropsReq request;
    request.set_pack_pos(Pos);
    request.set_num(count);
    net::NetManager::Instance().SendPbNetMessage(module_hero::ID_USE_PROPS_REQ, request);
    return true;
}

bool ItemRequests::ItemUseInfoReq(int pos) {
    module_hero::PBMsgUsePropsInfoReq request;
    request.set_pack_pos(pos);
    net::NetManager::Instance().SendPbNetMessage(module_hero::ID_USE_PROPS_INFO_REQ, request);
    return true;
}

bool ItemRequests::MultiSell(const std::vector<int>& poses) {
    // The sale reply posts MULTI_SELL after its toast; a cancelled confirmation posts
    // MULTI_SELL_CANCEL. Either ends the wait.
    if (!RequestGuard::Instance().begin(
            RequestGuard::kMultiSell, {core::MsgID::MULTI_SELL, core::MsgID::MULTI_SELL_CANCEL}))
        return false;
    module_hero::PBMsgBulkSellReq request;
    for (int pos : poses) request.add_pack_pos(pos);

    bool precious = false;
    auto items = config::ProtoManager::Instance().getProto<ItemConfig>();
    // A position without a grid or a record has no say in this check, but it is still part of the
    // request built above. Colour 3 sells at once, colour 4 asks first.
    for (int pos : poses) {
        GridPtr grid = PackData::Instance().GetPropByPos(pos);
        if (!grid || !items) continue;
        auto record = items->getItemConfigData(grid->props().props_info().props_info_id());
        if (record && record->ItemColor > 3) precious = true;
    }
    // Captures the request by value because OK may run this after the method has returned and its
    // locals are gone.
    auto send = [request] {
        net::NetManager::Instance().SendPbNetMessage(module_hero::ID_BULK_SELL_REQ, request);
    };
    if (!precious) {
        send();
        return true;
    }
    net::AlertRequest alert;
    alert.content = core::LanguageUtil::Get("Struff_ColorAlert2");
    alert.containsCancel = true;
    // An alert closed without an answer cancels too, so the guard never stays locked.
    auto answered = std::make_shared<bool>(false);
    auto cancel = [] {
        core::MsgManager::Instance().SendMsg(core::MsgID::MULTI_SELL_CANCEL, nullptr);
    };
    // OK and Cancel set the flag before acting, so a close that follows them does not cancel as
    // well. The flag sits behind a shared pointer because three separate callbacks need the same
    // value after this call has ended.
    alert.onOK = [answered, send] {
        *answered = true;
        send();
    };
    alert.onCancel = [answered, cancel] {
        *answered = true;
        cancel();
    };
    alert.onClose = [answered, cancel] {
        if (!*answered) cancel();
    };
    net::netServices().showAlert(std::move(alert));
    return true;
}

bool ItemRequests::BagBuy(int type) {
    // The new size arrives as a pack-size notice (REFRESH_PACK_LIMIT).
    if (!RequestGuard::Instance().begin(RequestGuard::kBagBuy, {core::MsgID::REFRESH_PACK_LIMIT}))
        return false;
    module_shop::PBMsgBuyPackGoodsReq request;
    request.set_shop_type(static_cast<uint32_t>(type));
    net::NetManager::Instance().SendPbNetMessage(module_shop::ID_PACK_GOODS_BUY_REQ, request);
    return true;
}

}  // namespace features::items
