/*
 * Turns server replies about bag places, single offers, energy and bulk sales into popups, toasts
 * and client messages. installPurchaseHandlers() binds each reply id to its handler, and the
 * handlers that use their reply check it before reading it. Buying places takes two rounds: a
 * price reply puts the question, its OK sends the purchase, and a second reply shows the gain. Two
 * flows depend on shared state: the bag purchase releases its RequestGuard entry, and an offer
 * reply opens the buy popup only while ShopEntry has a request pending.
 */
#include "features/shop/shops/purchase_handlers.h"

#include <string>
#include <vector>

#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/items/item_requests.h"
#include "features/items/request_guard.h"
#include "features/shop/shops/shop_buy_item_popup.h"
#include "features/shop/shops/shop_entry.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/reply_table.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::shop {

namespace ms = module_shop;
namespace mp = module_props;

namespace {

constexpr int kBagPackType = 8;   // the item bag; anything else buys hero places
constexpr int kHeroPackType = 1;

// The entries are copied into a vector, so the popup's data does not point into the reply they
// came from.
void showGains(const google::protobuf::RepeatedPtrField<mp::PBPropsInfo>& list) {
    auto gain = core::Bundle::create();
    gain->setValue("props", std::vector<mp::PBPropsInfo>(list.begin(), list.end()));
    ui::PanelManager::Instance().ShowPopup("panels/GainPropPopup", gain);
}

// 2593: the price of more places. OK buys them (2594).
void onBuyBagInfo(protocol::MessageId, std::shared_ptr<ms::PBMsgBuyPackGoodsConsumeGetRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Entry 0 of both lists is read below, and protobuf gives no default for an index out of
    // range, so an empty list has to be turned away first.
    if (res->consume().props_list_size() < 1 || res->drop_list().props_list_size() < 1) {
        engine::Log::error("bag purchase information without a price or without places: ignored");
        return;
    }
    const mp::PBPropsInfo& price = res->consume().props_list(0);
    const mp::PBPropsInfo& places = res->drop_list().props_list(0);
    // The kind of places decides both the question and the type sent on OK: props_id 8 asks with
    // Bag_BuyTip and sends 8, while any other id asks with Bag_Hero_BuyTip and sends 1, whatever
    // the id was.
    const bool bag = places.props_id() == kBagPackType;
    const std::string content = core::LanguageUtil::Get(
        bag ? "Bag_BuyTip" : "Bag_Hero_BuyTip",
        {std::to_string(price.props_num()), std::to_string(places.props_num())});
    auto alert = std::make_shared<ui::AlertData>("", content, true);
    // BagBuy() receives the pack type alone; the price and the number of places shown in the
    // question are not passed to it.
    alert->setOKHandler<int>([](int type) { features::items::ItemRequests::BagBuy(type); },
                             bag ? kBagPackType : kHeroPackType);
    ui::PanelManager::Instance().ShowAlert(alert);
}

void onBuyBagRes(protocol::MessageId, std::shared_ptr<ms::PBMsgBuyPackGoodsRes> res) {
    // Released before the check, so a reply that fails it does not leave the bag purchase held.
    features::items::RequestGuard::Instance().release(features::items::RequestGuard::kBagBuy);
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // The reply carries at most one gain while showGains() takes a list, so the gain is wrapped in
    // one.
    google::protobuf::RepeatedPtrField<mp::PBPropsInfo> list;
    if (res->has_props_info()) *list.Add() = res->props_info();
    showGains(list);
}

// 2625: one offer to buy from where the player stands; the popup offers what is left of its
// limit.
void onShopGoodsInfoByInfoId(protocol::MessageId, std::shared_ptr<ms::PBMsgPropsGoodsInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    if (!ShopEntry::Instance().pending()) {
        engine::Log::info("offer reply with no offer request on its way: not opened");
        return;
    }
    // The request ends before the shop type and the remaining count are judged, so an offer turned
    // away below does not leave it pending and let a later unasked reply through.
    ShopEntry::Instance().end();
    std::optional<ShopType> tab = tabOfServerShopType(res->shop_type());
    if (!tab) {
        engine::Log::error("offer of shop type " + std::to_string(res->shop_type()) +
                           " has no shop to buy it from: not opened");
        return;
    }
    const ms::PBShopGoodsInfo& goods = res->shop_goods();
    // With a limit of 5 and 3 bought, left is 2 and becomes the popup's MaxNum; with 5 bought it
    // is 0 and the toast appears instead. A bought count above the limit turns left negative,
    // which the same test catches.
    const int left = goods.goods_num_limit() - goods.goods_buy_num();
    if (left < 1) {
        // Nothing left to buy: the player is told so, as a sold-out shop cell does.
        engine::Log::info("offer " + std::to_string(goods.goods_id()) + " is bought up: not opened");
        ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get("Shop_Null"), 1));
        return;
    }
    ShopBuyItemPopup::open(goods, *tab, left);
}

void onShopBuyGoodsInPack(protocol::MessageId, std::shared_ptr<ms::PBMsgPropsGoodsBuyRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    showGains(res->drop_list().props_list());
    auto bundle = core::Bundle::create();
    bundle->setValue("GoodsInfo", std::make_shared<const ms::PBShopGoodsInfo>(res->shop_goods()));
    // ShopPurchase builds its pending request with this message among others, so a popup purchase
    // answered by this reply has its wait ended here and not by the ten seconds running out.
    core::MsgManager::Instance().SendMsg(core::MsgID::SHOP_BUYGOODS_INPACK, bundle);
}

void OnBuyEnergyInfo(protocol::MessageId, std::shared_ptr<ms::PBMsgEnergyGoodsInfoNotify>) {}

void OnBuyEnergyRes(protocol::MessageId, std::shared_ptr<ms::PBMsgBuyEneryGoodsRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // A reply without props opens no gain popup, but BUY_ENERGY still goes out with the energy
    // state.
    if (res->props().props_list_size() > 0) showGains(res->props().props_list());
    auto bundle = core::Bundle::create();
    bundle->setValue("Notify",
                     std::make_shared<const ms::PBMsgEnergyGoodsInfoNotify>(res->energy_notify()));
    core::MsgManager::Instance().SendMsg(core::MsgID::BUY_ENERGY, bundle);
}

void onMultiSell(protocol::MessageId, std::shared_ptr<module_hero::PBMsgBulkSellRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    ui::PanelManager::Instance().ShowToast(
        ui::ToastData::ToastShort(core::LanguageUtil::Get("Equip_SellComplete", {std::to_string(res->get_silver())})));
    // Sent without a bundle: listeners learn that the sale is done, not how much silver it
    // brought.
    core::MsgManager::Instance().SendMsg(core::MsgID::MULTI_SELL);
}

}  // namespace

// An unlisted type yields nullopt instead of a fallback tab, so the offer handler can refuse it
// and no purchase goes to the wrong shop. For Arena, Guild, Kungfu, Gem and Pet, sendPurchase()
// maps the tab back to the server type, so a change to one mapping must be matched in the other.
std::optional<ShopType> tabOfServerShopType(int serverShopType) {
    switch (serverShopType) {
        case ms::SHOP_TYPE_COMMON: return ShopType::Normal;
        case ms::SHOP_TYPE_MYSTICAL: return ShopType::Mystical;
        case ms::SHOP_TYPE_ARENA: return ShopType::Arena;
        case ms::SHOP_TYPE_GUILD: return ShopType::Guild;
        case ms::SHOP_TYPE_KUNGFU: return ShopType::Kungfu;
        case ms::SHOP_TYPE_GEM: return ShopType::Gem;
        case ms::SHOP_TYPE_PET: return ShopType::Pet;
        default: return std::nullopt;
    }
}

void installPurchaseHandlers() {
    // The message type in each Register call has to be the one its id stands for, and the handler
    // takes a shared pointer to that same type. The bulk sale's id and type come from module_hero,
    // yet it is registered under the shop owner with the rest.
    net::NetGameReceive::installHandlers(net::ReplyOwner::Shop, [](net::NetManager& m) {
        m.Register<ms::PBMsgBuyPackGoodsConsumeGetRes>(ms::ID_GET_PACK_GOODS_CONSUME_RES,
                                                       &onBuyBagInfo);
        m.Register<ms::PBMsgBuyPackGoodsRes>(ms::ID_PACK_GOODS_BUY_RES, &onBuyBagRes);
        m.Register<ms::PBMsgPropsGoodsInfoRes>(ms::ID_PROPS_GOODS_INFO_RES,
                                               &onShopGoodsInfoByInfoId);
        m.Register<ms::PBMsgPropsGoodsBuyRes>(ms::ID_PROPS_GOODS_BUY_RES, &onShopBuyGoodsInPack);
        m.Register<ms::PBMsgEnergyGoodsInfoNotify>(ms::ID_ENERGY_GOODS_NOTIFY, &OnBuyEnergyInfo);
        m.Register<ms::PBMsgBuyEneryGoodsRes>(ms::ID_ENERGY_GOODS_BUY_RES, &OnBuyEnergyRes);
        m.Register<module_hero::PBMsgBulkSellRes>(module_hero::ID_BULK_SELL_RES, &onMultiSell);
    });
}

}  // namespace features::shop
