/*
 * Routes the server's shop and card-draw replies to the screens. A stock reply opens the shop
 * popup, but only if a request is pending in ShopEntry or the popup passes the panel check.
 * Purchase, refresh and draw replies become local messages carrying the reply in a bundle, and the
 * draw state goes straight into DrawCardInfo. installShopHandlers ties each reply id to its
 * handler.
 */
#include "features/shop/shop_handlers.h"

#include <vector>

#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/shop/draw/draw_card_info.h"
#include "features/shop/shops/shop_entry.h"
#include "features/shop/shops/shop_type.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/reply_table.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::shop {

namespace ms = module_shop;

namespace {
// Stores the value as a shared pointer to const, so the receivers share one reply and cannot
// change it through the bundle.
template <typename T>
core::BundlePtr bundleWith(const char* key, std::shared_ptr<T> value) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue(key, std::shared_ptr<const T>(std::move(value)));
    return bundle;
}
}  // namespace

void ShopReceive::OnShopInfo(protocol::MessageId, std::shared_ptr<ms::PBMsgShopGoodsRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    ui::PanelManager& panels = ui::PanelManager::Instance();
    // Read before end() below clears the mark. A late reply that nobody waits for must not open a
    // popup over another screen.
    const bool asked = ShopEntry::Instance().pending();
    if (!asked && !panels.CheckPanelBase(kShopPopup)) {
        engine::Log::info("shop goods reply with no goods request on its way: not opened");
        return;
    }
    ShopEntry::Instance().end();
    panels.ShowPopup(kShopPopup, bundleWith("Info", std::move(res)));
}

void ShopReceive::OnShopBuy(protocol::MessageId, std::shared_ptr<ms::PBMsgShopBuyRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // The gained props are copied into a vector of their own, so the popup does not depend on the
    // reply's lifetime.
    auto gain = core::Bundle::create();
    gain->setValue("props", std::vector<module_props::PBPropsInfo>(
                                res->drop_list().props_list().begin(),
                                res->drop_list().props_list().end()));
    ui::PanelManager::Instance().ShowPopup("panels/GainPropPopup", gain);
    auto bundle = core::Bundle::create();
    // A copy again, because goods_info is a part of the reply and cannot be shared on its own.
    bundle->setValue("Info", std::make_shared<const ms::PBShopGoodsList>(res->goods_info()));
    // A shop type other than COMMON is reported as Mystical, the same two-way split shopBuyItem
    // uses when sending.
    bundle->setValue("ShopType", res->shop_type() == ms::SHOP_TYPE_COMMON ? ShopType::Normal
                                                                          : ShopType::Mystical);
    core::MsgManager::Instance().SendMsg(core::MsgID::SHOP_BUY_RES, bundle);
}

void ShopReceive::OnShopRefresh(protocol::MessageId, std::shared_ptr<ms::PBMsgShopRefreshRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::MsgManager::Instance().SendMsg(core::MsgID::SHOP_REFRESH, bundleWith("Info", std::move(res)));
}

void ShopReceive::OnDrawCard(protocol::MessageId, std::shared_ptr<ms::PBMsgShopBuyCardRes> res) {
    if (!res) {
        engine::Log::error("draw card server data is null!!");
        return;
    }
    core::MsgManager::Instance().SendMsg(core::MsgID::DRAW_CARD_RES, bundleWith("Info", std::move(res)));
}

void ShopReceive::OnDrawCardInfo(protocol::MessageId,
                                 std::shared_ptr<ms::PBMsgShopCardsInfoRes> res) {
    if (!res) return;
    // The reply is lent as a raw pointer, and this handler's share of it ends on return.
    DrawCardInfo::Instance().ReflashData(res.get());
}

void installShopHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Shop, [](net::NetManager& m) {
        using R = ShopReceive;
        // The message type given here must match the handler's parameter, as the reply is handed
        // over as a shared pointer to that type.
        m.Register<ms::PBMsgShopGoodsRes>(ms::ID_SHOP_GOODS_RES, &R::OnShopInfo);
        m.Register<ms::PBMsgShopBuyRes>(ms::ID_SHOP_BUY_RES, &R::OnShopBuy);
        m.Register<ms::PBMsgShopRefreshRes>(ms::ID_S2C_REFRESH_GOODS, &R::OnShopRefresh);
        m.Register<ms::PBMsgShopBuyCardRes>(ms::ID_CARD_SHOP_BUY_RES, &R::OnDrawCard);
        m.Register<ms::PBMsgShopCardsInfoRes>(ms::ID_CARDS_SHOP_RES, &R::OnDrawCardInfo);
    });
}

}  // namespace features::shop
