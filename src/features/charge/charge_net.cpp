/*
 * Sends the charge, VIP, VIP shop and growth fund requests and turns the server's replies into
 * local messages, popups and cached data. A request returns the sender's result at once; its reply
 * arrives separately at a handler registered by installChargeHandlers. The handlers leave early on
 * a rejected reply, then store what later steps need in ChargeData or PlayerData, tell the screens
 * through MsgManager and show gained items. Screens know the replies by message id and bundle key,
 * so both must stay in step with the listeners.
 */
#include "features/charge/charge_net.h"

#include <fmt/format.h>

#include "app/app_state.h"
#include "app/player_data.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/activities/active_data.h"
#include "features/charge/charge_rules.h"
#include "features/items/item_handlers.h"
#include "net/net_game_receive.h"
#include "net/net_game_request.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "net/reply_table.h"
#include "net/send_request.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_charge.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::charge {

namespace {

namespace mc = module_charge;
namespace mcore = module_core;

// The growth fund's id in the activity registry, by which onGrowNotify removes it when the fund
// ends.
constexpr int kGrowUpActivity = 10;

// Sends a reply under one key as a pointer to const, the type listeners name when they read it.
// The listeners share a single message and cannot change it for one another.
template <typename T>
void post(int32_t id, const char* key, std::shared_ptr<T> reply) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue(key, std::shared_ptr<const T>(std::move(reply)));
    core::MsgManager::Instance().SendMsg(id, bundle);
}

// An empty list opens no popup, so handlers can call this without checking whether anything was
// gained.
void showDrops(const module_drop::PBDropList& list) {
    if (list.props_list_size() == 0) return;
    items::showGainProps(nullptr, list);
}

// A diamond credit as the gained-items popup shows it.
void addDiamonds(module_drop::PBDropList& list, int amount) {
    // A credit of 0 or less adds no entry, so a notice with one kind of diamonds does not show an
    // empty second one.
    if (amount <= 0) return;
    module_props::PBPropsInfo* props = list.add_props_list();
    props->set_props_type(1);
    props->set_props_id(3);
    props->set_props_info_id(3);
    props->set_props_num(amount);
}

}  // namespace

// Runs at logout through the hook added in installChargeHandlers.
void ChargeData::clear() {
    enter.reset();
    vip.reset();
    monthCardItemId.clear();
}

// ---- requests ----

bool ChargeRequest::EnterChargePage() {
    return net::NetGameRequest(net::NetManager::Instance()).EnterChargePage();
}

// The argument is sent as the selected level; callers without a choice pass
// VipRules::kNoSelection. The level the page opens on is worked out from the reply in onEnterVIP.
bool ChargeRequest::EnterVIPPage(int haveSelectVip) {
    mcore::PBMsgGetRoleVipReq request;
    request.set_vip_selected(haveSelectVip);
    return net::sendRequest(mcore::ID_C2S_ROLE_VIP_REQ, request);
}

bool ChargeRequest::getVIPAward(int level, int index) {
    mcore::PBMsgVipGetAwardReq request;
    request.set_vip_lvl(level);
    request.set_drop_index(index);
    return net::sendRequest(mcore::ID_C2S_ROLE_VIP_GET_AWARD_REQ, request);
}

bool ChargeRequest::MonthCardDailyAward() {
    return net::sendRequest(mc::ID_GET_MONTH_CARD_DAILY_AWARD_REQ,
                            mc::PBMsgGetMothCardDailyAwardReq{});
}

bool ChargeRequest::FirstChargeEnterPage() {
    return net::sendRequest(mc::ID_ENTER_FIRST_CHARGE_GIFT_REQ, mc::PBEnterFirstChargeGiftReq{});
}

bool ChargeRequest::FirstChargeGetAward() {
    return net::sendRequest(mc::ID_GET_FIRST_CHARGE_GIFT_REQ, mc::PBGetFirstChargeGiftReq{});
}

bool ChargeRequest::ChargeActiveEnter() {
    return net::sendRequest(mc::ID_ENTER_CHARGE_ACTIVE_REQ, mc::PBMsgEnterChargeActiveReq{});
}

// The type is the activity's charge type, 1 for daily and 2 for amount. The reply carries a type,
// item id and threshold as well, by which the award page finds the row to update.
bool ChargeRequest::ChargeActiveGet(const std::string& itemId, int amount, int type,
                                    int64_t chargeId) {
    mc::PBChargeGetActivityAwardsReq request;
    request.set_charge_id(chargeId);
    request.set_item_id(itemId);
    request.set_diamond_amount(amount);
    request.set_charge_type(type);
    return net::sendRequest(mc::ID_CHARGE_GET_ACTIVITY_AWARDS_REQ, request);
}

bool ChargeRequest::vipBuy(int type, int param) {
    mcore::PBMsgVipBuyReq request;
    request.set_buy_type(type);
    request.set_param(param);
    return net::sendRequest(mcore::ID_VIP_BUY_REQ, request);
}

bool ChargeRequest::VipShopEnterReq() {
    return net::sendRequest(module_shop::ID_C2S_VIP_SHOP_GOODS_REQ, module_shop::PBMsgVipShopReq{});
}

bool ChargeRequest::VipShopBuyReq(int goodsId) {
    module_shop::PBMsgVipShopBuyReq request;
    request.set_goods_id(goodsId);
    return net::sendRequest(module_shop::ID_C2S_VIP_SHOP_GOODS_BUY_REQ, request);
}

bool ChargeRequest::GrowUpEnterReq() {
    return net::sendRequest(module_active::ID_C2S_GROW_UP_ENTER_REQ,
                            module_active::PBMsgEnterGrowUpReq{});
}

bool ChargeRequest::GrowBuyReq() {
    return net::sendRequest(module_active::ID_C2S_GROW_UP_AWARD_BUY_REQ,
                            module_active::PBMsgGrowUpAwardBuyReq{});
}

bool ChargeRequest::GrowObtainReq(uint32_t awardId) {
    module_active::PBMsgGrowUpAwardObtainReq request;
    request.set_award_id(awardId);
    return net::sendRequest(module_active::ID_C2S_GROW_UP_AWARD_OBTAIN_REQ, request);
}

// ---- replies ----

void ChargeReceive::onEnterCharge(protocol::MessageId, std::shared_ptr<mc::PBChargeEnterRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    ChargeData& data = ChargeData::Instance();
    data.enter = res;
    // The id is replaced just when the reply has a month card, so a reply without one leaves the
    // known id for onChargeStatus to compare with.
    if (res->has_month_card()) data.monthCardItemId = res->month_card().item_id();
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("Res", std::shared_ptr<const mc::PBChargeEnterRes>(res));
    ui::PanelManager& panels = ui::PanelManager::Instance();
    // With the popup already open the reply goes out as an update instead of opening it again.
    // Under this message "Res" is an enter reply here but a status notice in onChargeStatus, while
    // "info" is an enter reply in both; a listener that needs the page data should read "info".
    if (panels.CheckPanelBase(kChargePopup)) {
        bundle->setValue("info", std::shared_ptr<const mc::PBChargeEnterRes>(res));
        core::MsgManager::Instance().SendMsg(core::MsgID::CHARGE_STATUS_UPDATE, bundle);
        return;
    }
    panels.ShowPopup(kChargePopup, bundle);
}

void ChargeReceive::onChargeStatus(protocol::MessageId,
                                   std::shared_ptr<mc::PBChargeStatusNotify> notice) {
    if (!net::NetGameReceive::DataNullChecker(notice)) return;
    ChargeData& data = ChargeData::Instance();
    // Decided before the refresh below can replace monthCardItemId, so the notice is compared with
    // the id known until now.
    const bool monthCard = ChargeRules::isMonthCardNotice(*notice, data.monthCardItemId);
    std::shared_ptr<const mc::PBChargeEnterRes> refreshed;
    // The page data is copied out of the notice once, and the cache and the bundle share that
    // copy. It is cached before the message goes out, so a listener that reads ChargeData finds
    // the new state.
    if (notice->has_refresh_info()) {
        refreshed = std::make_shared<const mc::PBChargeEnterRes>(notice->refresh_info());
        data.enter = refreshed;
        if (refreshed->has_month_card()) data.monthCardItemId = refreshed->month_card().item_id();
    }
    engine::Log::info(fmt::format("charge notice: product {} status {}", notice->item_id(),
                                  notice->charge_status()));
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("Res", std::shared_ptr<const mc::PBChargeStatusNotify>(notice));
    // "info" and "MInfo" are in the bundle just when the notice brought page data, and "MInfo"
    // also needs a month card in it. Listeners have to check for the keys.
    if (refreshed) {
        bundle->setValue("info", refreshed);
        if (refreshed->has_month_card())
            bundle->setValue("MInfo", std::make_shared<const mc::PBMonthCard>(refreshed->month_card()));
    }
    core::MsgManager::Instance().SendMsg(core::MsgID::CHARGE_STATUS_UPDATE, bundle);
    // Screens hear of every status, but the gains popup and the month card message follow status 1
    // alone.
    if (notice->charge_status() != 1) return;
    module_drop::PBDropList credits;
    // The two credits become separate entries: 600 and 60 give two, 600 and 0 give one, and 0 and
    // 0 leave the list empty, so no popup is shown.
    addDiamonds(credits, notice->charge_diamond());
    addDiamonds(credits, notice->bind_diamond());
    showDrops(credits);
    // Sent last, after the new page data is cached and the general update has gone out.
    if (monthCard) {
        core::BundlePtr month = core::Bundle::create();
        month->setValue("Month", notice->item_id());
        core::MsgManager::Instance().SendMsg(core::MsgID::CHARGE_MONTH_CARD_SUCCESS, month);
    }
}

void ChargeReceive::onEnterVIP(protocol::MessageId, std::shared_ptr<mcore::PBMsgRoleVipRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    ChargeData::Instance().vip = res;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("vip", std::shared_ptr<const mcore::PBMsgRoleVipRes>(res));
    bundle->setValue("selectVip", VipRules::openingLevel(*res));
    ui::PanelManager& panels = ui::PanelManager::Instance();
    // An open VIP popup gets the reply through VIP_VAWARD. onGetVIPAward uses the same message
    // with the keys "level" and "saturation", so listeners tell a new page from a claim by the
    // keys.
    if (panels.CheckPanelBase(kVipPopup)) {
        core::MsgManager::Instance().SendMsg(core::MsgID::VIP_VAWARD, bundle);
        return;
    }
    panels.ShowPopup(kVipPopup, bundle);
}

void ChargeReceive::onGetVIPAward(protocol::MessageId,
                                  std::shared_ptr<mcore::PBMsgVipGetAwardRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    ChargeData& data = ChargeData::Instance();
    // The claimed level keeps the flag the server answered: a refused claim stays claimable.
    if (data.vip) {
        // The cached reply may still be held by a bundle or a screen from onEnterVIP. The flag is
        // therefore set on a copy that then replaces the cached pointer, and earlier holders do
        // not see their data change.
        auto copy = std::make_shared<mcore::PBMsgRoleVipRes>(*data.vip);
        for (mcore::PBMsgVipInfo& info : *copy->mutable_vips_info())
            if (info.vip_lvl() == res->vip_lvl()) info.set_award_flag(res->award_flag());
        data.vip = copy;
    }
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("level", res->vip_lvl());
    // The key "saturation" carries the claim flag of the level.
    bundle->setValue("saturation", res->award_flag());
    core::MsgManager::Instance().SendMsg(core::MsgID::VIP_VAWARD, bundle);
    // The list of awards really given is preferred, and the general award list is used when that
    // one is empty. If both are empty, showDrops does nothing.
    showDrops(res->real_award_list().props_list_size() > 0 ? res->real_award_list()
                                                           : res->award_list());
}

void ChargeReceive::onVipAwardNotify(protocol::MessageId,
                                     std::shared_ptr<mcore::PBMsgVipAwardCountNotify> notice) {
    if (!net::NetGameReceive::DataNullChecker(notice)) return;
    // Stored before the message, which has no bundle: listeners have to take the count from
    // PlayerData.
    app::PlayerData::Instance().VipAwardNum = notice->vip_award_count();
    core::MsgManager::Instance().SendMsg(core::MsgID::VIP_NOTIFY);
}

void ChargeReceive::onEnterMonthCard(protocol::MessageId,
                                     std::shared_ptr<mc::PBEnterMonthCardRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // With charging closed the player gets a toast and the reply is dropped: the card id is not
    // stored and no message goes out.
    if (!app::PlayerData::Instance().isChargeOpen) {
        net::netServices().showToast(core::LanguageUtil::Get("Common_Error_Charge"),
                                     net::ToastLength::Short);
        return;
    }
    if (res->has_month_card()) ChargeData::Instance().monthCardItemId = res->month_card().item_id();
    // A reply without a month card still posts one, because protobuf returns a default message for
    // an unset field; listeners get an empty card and not null. The copy gives the card a life of
    // its own, apart from the reply.
    post(core::MsgID::CHARGE_MONTH_CARD_ENTER, "Month", std::make_shared<mc::PBMonthCard>(res->month_card()));
}

void ChargeReceive::onGetMonthCard(protocol::MessageId,
                                   std::shared_ptr<mc::PBMsgGetMothCardDailyAwardRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Shows the gained items and nothing more; no local message tells the screens of the claim
    // here.
    showDrops(res->drop_list());
}

void ChargeReceive::onFirstChargeEnter(protocol::MessageId,
                                       std::shared_ptr<mc::PBEnterFirstChargeGiftRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(core::MsgID::CHARGE_FIRSTCHARGE_ENTER, "Res", res);
}

void ChargeReceive::onFirstChargeGetAward(protocol::MessageId,
                                          std::shared_ptr<mc::PBGetFirstChargeGiftRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    showDrops(res->drop_list());
}

void ChargeReceive::onChargeActiveEnter(protocol::MessageId,
                                        std::shared_ptr<mc::PBMsgEnterChargeActiveRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // The charge activities' award page receives this in its onEnter and rebuilds both lists from
    // it.
    post(core::MsgID::CHARGE_ACTIVE_ENTER, "Res", res);
}

void ChargeReceive::onChargeActiveGet(protocol::MessageId,
                                      std::shared_ptr<mc::PBChargeGetActivityAwardsRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // The page's onGet takes the new row status from this message; the popup with the awards is
    // asked for afterwards.
    post(core::MsgID::CHARGE_ACTIVE_GET, "Res", res);
    showDrops(res->award_list());
}

void ChargeReceive::OnEnterVipShop(protocol::MessageId,
                                   std::shared_ptr<module_shop::PBMsgVipShopRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(core::MsgID::VIP_SHOP_ENTER, "EnterInfo", res);
}

void ChargeReceive::OnBuyVipGoods(protocol::MessageId,
                                  std::shared_ptr<module_shop::PBMsgVipShopBuyRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // A negative code is a failure, while 0 and above count as a purchase. A failed one sends
    // VIP_SHOP_UPDATE without a bundle, so listeners must check the bundle before looking for
    // "BuyItemInfo".
    if (res->return_code() < 0) {
        engine::Log::error("vip shop buy error");
        // The screens' guards open on this message whatever the outcome.
        core::MsgManager::Instance().SendMsg(core::MsgID::VIP_SHOP_UPDATE);
        return;
    }
    post(core::MsgID::VIP_SHOP_UPDATE, "BuyItemInfo", res);
    showDrops(res->drop_list());
}

void ChargeReceive::onGrowEnterRes(protocol::MessageId,
                                   std::shared_ptr<module_active::PBMsgEnterGrowUpRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Handled as the award notice it carries.
    onGrowNotify(module_active::ID_S2C_GROW_UP_AWARD_NOTIFY,
                 std::make_shared<module_active::PBMsgGrowUpAwardNotify>(res->grow_up_notify()));
}

void ChargeReceive::onGrowNotify(protocol::MessageId,
                                 std::shared_ptr<module_active::PBMsgGrowUpAwardNotify> notice) {
    if (!net::NetGameReceive::DataNullChecker(notice)) return;
    // GROW_REFRESH reaches the page in four forms: an empty bundle when the fund is over, "Notify"
    // with the award notice, "Award" with one award after a claim, and no bundle after a purchase
    // reply. Listeners have to tell them apart in that way.
    if (notice->is_open() == 1) {
        // The fund is over: its activity leaves the registry and the task icons recount.
        activities::ActiveData::Instance().RemoveActive(kGrowUpActivity);
        // Sent after RemoveActive, so that the recount no longer finds the fund.
        core::MsgManager::Instance().SendMsg(core::MsgID::TASK_ICON_REFRESH);
        core::MsgManager::Instance().SendMsg(core::MsgID::GROW_REFRESH, core::Bundle::create());
        return;
    }
    post(core::MsgID::GROW_REFRESH, "Notify", notice);
}

void ChargeReceive::onGrowBuy(protocol::MessageId,
                              std::shared_ptr<module_active::PBMsgGrowUpAwardBuyRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // No bundle: the page changes only by the award notice that follows a purchase.
    core::MsgManager::Instance().SendMsg(core::MsgID::GROW_REFRESH);
}

void ChargeReceive::onGrowObtain(protocol::MessageId,
                                 std::shared_ptr<module_active::PBMsgGrowUpAwardObtainRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Result 0 is a granted claim. The award holds a single item, which is wrapped in a list
    // because showDrops takes one.
    if (res->result() == 0) {
        module_drop::PBDropList gained;
        *gained.add_props_list() = res->grow_up_award().drop_info().props_info();
        showDrops(gained);
    }
    // A refused claim still carries the award's state.
    post(core::MsgID::GROW_REFRESH, "Award",
         std::make_shared<module_active::PBMsgGrowUpAward>(res->grow_up_award()));
}

// Ties each reply id to its message type and its handler. The type must be the one the server
// sends under that id, since the reply is handed on as that type; a reply left out of this table
// would not reach ChargeReceive.
void installChargeHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Charge, [](net::NetManager& m) {
        using R = ChargeReceive;
        m.Register<mc::PBChargeEnterRes>(mc::ID_CHARGE_ENTER_RES, &R::onEnterCharge);
        m.Register<mc::PBChargeStatusNotify>(mc::ID_CHARGE_STATUS_NOTIFY, &R::onChargeStatus);
        m.Register<mcore::PBMsgRoleVipRes>(mcore::ID_S2C_ROLE_VIP_RES, &R::onEnterVIP);
        m.Register<mcore::PBMsgVipGetAwardRes>(mcore::ID_S2C_ROLE_VIP_GET_AWARD_RES,
                                               &R::onGetVIPAward);
        m.Register<mcore::PBMsgVipAwardCountNotify>(mcore::ID_S2C_ROLE_VIP_AWARD_NOTIFY,
                                                    &R::onVipAwardNotify);
        m.Register<mc::PBEnterMonthCardRes>(mc::ID_ENTER_MONTH_CARD_RES, &R::onEnterMonthCard);
        m.Register<mc::PBMsgGetMothCardDailyAwardRes>(mc::ID_GET_MONTH_CARD_DAILY_AWARD_RES,
                                                      &R::onGetMonthCard);
        m.Register<mc::PBEnterFirstChargeGiftRes>(mc::ID_ENTER_FIRST_CHARGE_GIFT_RES,
                                                  &R::onFirstChargeEnter);
        m.Register<mc::PBGetFirstChargeGiftRes>(mc::ID_GET_FIRST_CHARGE_GIFT_RES,
                                                &R::onFirstChargeGetAward);
        m.Register<mc::PBMsgEnterChargeActiveRes>(mc::ID_ENTER_CHARGE_ACTIVE_RES,
                                                  &R::onChargeActiveEnter);
        m.Register<mc::PBChargeGetActivityAwardsRes>(mc::ID_CHARGE_GET_ACTIVITY_AWARDS_RES,
                                                     &R::onChargeActiveGet);
        namespace ms = module_shop;
        namespace ma = module_active;
        m.Register<ms::PBMsgVipShopRes>(ms::ID_S2C_VIP_SHOP_GOODS_RES, &R::OnEnterVipShop);
        m.Register<ms::PBMsgVipShopBuyRes>(ms::ID_S2C_VIP_SHOP_GOODS_BUY_RES, &R::OnBuyVipGoods);
        m.Register<ma::PBMsgEnterGrowUpRes>(ma::ID_S2C_GROW_UP_ENTER_RES, &R::onGrowEnterRes);
        m.Register<ma::PBMsgGrowUpAwardNotify>(ma::ID_S2C_GROW_UP_AWARD_NOTIFY, &R::onGrowNotify);
        m.Register<ma::PBMsgGrowUpAwardBuyRes>(ma::ID_S2C_GROW_UP_AWARD_BUY_RES, &R::onGrowBuy);
        m.Register<ma::PBMsgGrowUpAwardObtainRes>(ma::ID_S2C_GROW_UP_AWARD_OBTAIN_RES,
                                                  &R::onGrowObtain);
    });
    // Without this, the next account to log in would start with the previous one's page data, VIP
    // claim flags and month card id.
    app::addLogoutHook("ChargeData", app::LogoutStage::Caches, [] { ChargeData::Instance().clear(); });
}

}  // namespace features::charge
