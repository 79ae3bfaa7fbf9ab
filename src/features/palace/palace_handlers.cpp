/*
 * Receives the server's palace, shop and attending replies and passes their data on to the host
 * player, the current target, a single palace, a popup or the message bus. installPalace is the
 * entry point: it hands RegisterPalace to the receive layer, which binds each message id to its
 * handler, and sets the battle, logout and navigation hooks. The handlers keep no state of their
 * own; lasting data goes into the model through host() and target(), while data for a screen
 * travels in a bundle. A handler tests its reply before reading it, with DataNullChecker or, for
 * the attending updates, with a null test of its own.
 */
#include "features/palace/palace_handlers.h"

#include "app/app_state.h"
#include "app/battle_hand_over.h"
#include "app/player_data.h"
#include "core/call_if_set.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/items/item_navigation.h"
#include "features/palace/palace_display.h"
#include "features/palace/palace_fight.h"
#include "features/palace/palace_model.h"
#include "features/palace/palace_player_popup.h"
#include "features/palace/palace_services.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_palace.pb.h"
#include "protocol/module_shiqin.pb.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::palace {

namespace {

namespace mp = module_palace;
using core::MsgID;

constexpr const char* kNaughtyShowPopup = "panels/palace/PalaceNaughtyShowPopup";
constexpr const char* kNaughtyPopup = "panels/palace/PalaceNaughtyPopup";
constexpr const char* kGoldStoragePopup = "panels/palace/PalaceGoldStoragePopup";
constexpr const char* kBuyPopup = "panels/palace/PalaceBuyPopup";
// This and the next value go out under "Type" to the same confirmation popup, which serves both
// requests, so they must agree with what that popup expects.
constexpr int kConfirmSpeedup = 5;
constexpr int kConfirmClearCD = 6;

// The model is asked on every call instead of keeping a reference, because logout clears it and a
// kept reference would then dangle.
C_PSHost& host() { return palaceModel().HostPlayer(); }
C_PSTarget& target() { return palaceModel().TargetPlayer(); }

void open(const char* path, core::BundlePtr bundle) {
    ui::PanelManager::Instance().ShowPopup(path, std::move(bundle));
}

// Copies the record to the heap, so that a bundle or the model can hold it after the reply it was
// part of has been freed. Replies passed on whole share the reply's own pointer instead.
template <typename T>
std::shared_ptr<const T> shared(const T& record) {
    return std::make_shared<const T>(record);
}

// The xinji experience of the last matching drop item, 0 without one.
int lastXinjiOf(bool hasDrop, const module_drop::PBDropList& drop) {
    int amount = 0;
    if (!hasDrop) return 0;
    // A later match replaces an earlier one and nothing is added up: matching items of 30 and then
    // 50 give 50.
    for (const module_props::PBPropsInfo& item : drop.props_list())
        if (item.props_info_id() == app::NUMERICAL_XINJI_EXP) amount = item.props_num();
    return amount;
}

// ---- the handlers, by reply ----

void onGetHostPlayerInfo(protocol::MessageId, std::shared_ptr<mp::PBMsgEnterPalaceRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    host().CB_ReceivedPlayerInfo(*res);
}

void onGetOnePlaceInfo(protocol::MessageId, std::shared_ptr<mp::PBMsgPalaceRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Replies for the player's own palace and for a visited one arrive under the same message, so
    // the role id decides which side takes the data. The own role is tested first and never
    // reaches the target check.
    if (res->req_role_id() == app::PlayerData::Instance().roleId) {
        host().CB_FlushPalace(res->palace());
        return;
    }
    // A reply asked for by an earlier target's clock must not land in the target shown now.
    if (res->req_role_id() != target().roleId()) {
        engine::Log::info("palace reply for role " + std::to_string(res->req_role_id()) +
                          ", not the current target; dropped");
        return;
    }
    target().CB_FlushPalace(res->palace());
}

void onSendAddPalaceResp(protocol::MessageId, std::shared_ptr<mp::PBMsgAssignPalaceHeroRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Goes to the host with no role check, as heroes are assigned only in the player's own
    // palaces.
    host().CB_FlushPalace(res->palace());
}

// Serves the replies that act on one of the host's palaces. `Res` is the message and `Apply` the
// CPalace member that takes it; both are fixed at registration, so the lookup by palace id and its
// failure path are written once.
template <typename Res, void (CPalace::*Apply)(const Res&)>
void onOwnPalaceResult(protocol::MessageId, std::shared_ptr<Res> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    CPalace* palace = host().GetPalaceAccordingPalaceID(res->palace().palace_id());
    // The id comes from the server and may not match a palace the host holds; such a result is
    // logged and dropped, since there is no object to apply it to.
    if (palace == nullptr) {
        engine::Log::warning("palace result for unknown palace " +
                             std::to_string(res->palace().palace_id()));
        return;
    }
    (palace->*Apply)(*res);
}

// Five message ids share this reply type, and nothing in the call but `From` tells the target how
// it was reached. It is a template argument because a registered handler receives only the id and
// the reply. A revenge reply, for example, runs the instance with E_PALACE_TARGET_TYPE_REVENGE.
template <EPalaceTargetType From>
void onExploreInfo(protocol::MessageId, std::shared_ptr<mp::PBMsgExploreRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    target().CB_FillTargetPlayerInfo(*res, From);
}

void onSendCurseTargetResp(protocol::MessageId, std::shared_ptr<mp::PBMsgCurseRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // The target takes the result before the popup opens, so whatever the popup reads from the
    // model is already up to date.
    target().CB_SendCurseRlt(*res);
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("NaughtyId", res->palace().curse_debuff_id());
    open(kNaughtyShowPopup, bundle);
}

void onSendBlessTargetResp(protocol::MessageId, std::shared_ptr<mp::PBMsgBlessRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    target().CB_SendBlessRlt(*res);
}

void onSendStruggleTargetResp(protocol::MessageId, std::shared_ptr<mp::PBMsgPlunderRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Only the first item of the cost is kept. A reply without a cost leaves the earlier
    // SearchConsume in place.
    if (res->has_explore_consume() && res->explore_consume().props_list_size() > 0)
        host().SearchConsume = shared(res->explore_consume().props_list(0));
    target().CB_SendStruggleRlt(*res);
    const int won = lastXinjiOf(res->has_fight_drop(), res->fight_drop());
    // Written after CB_SendStruggleRlt, so this value stands whatever that call stored. Without a
    // drop it is 0, which keeps the gain of an earlier plunder from lingering.
    target().PlayerInfo().m_iPlunderedGain = won;
    // The last argument is false for the two plunder replies and true for the replies that carry
    // nothing but the cooldown.
    host().RefreshPlayerPlunderCd(res->plunder_cd(), res->plunder_cd_overflow(), false);
    // The amount taken is the xinji experience won, not whatever item the drop lists first.
    if (CPalace* palace = target().GetPalaceAccordingPalaceID(res->palace().palace_id());
        palace && res->has_fight_drop() && res->fight_drop().props_list_size() > 0) {
        // Can store 0, when the drop has items but none of them is xinji experience. With no drop
        // at all the palace keeps its earlier value.
        palace->IdentityAndProduceInfo().m_iCurrBeenStolenXinjiValue = won;
    }
    if (res->has_plunder_buff_info()) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("plunderBuff", shared(res->plunder_buff_info()));
        core::MsgManager::Instance().SendMsg(MsgID::PALACE_BUFF_INFO, bundle);
    }
}

void onAddArmisticeShieldResp(protocol::MessageId, std::shared_ptr<mp::PBMsgPalaceAvoidWarRes> res) {
    (void)net::NetGameReceive::DataNullChecker(res);
}

void onSendRequireSpeedupHarvestResp(protocol::MessageId,
                                     std::shared_ptr<mp::PBMsgFinishNowInfoRes> res) {
    // This reply only quotes the cost and gain of finishing early, for the player to confirm. The
    // finished harvest comes back separately as PBMsgImmediatelyFinishRes, through
    // onOwnPalaceResult.
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("PalaceId", res->palace_id());
    bundle->setValue("Type", kConfirmSpeedup);
    bundle->setValue("From", static_cast<int>(mp::E_PALACE_TARGET_TYPE_NONE));
    bundle->setValue("Consume", shared(res->consume()));
    bundle->setValue("Drop", shared(res->drop()));
    open(kConfirmPopup, bundle);
}

void onSendRequireAssignHaremResp(protocol::MessageId,
                                  std::shared_ptr<mp::PBMsgAssignPalaceHeroListRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    host().CB_RequireWhichHaremToAssignResp(*res);
}

// The pushed notice here and the requested log in the next handler are different message types,
// but both end in the host's GetLogListFromNet, so the log has one way in.
void onPalaceLogNotify(protocol::MessageId, std::shared_ptr<mp::PBMsgBeOperaNotify> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    host().GetLogListFromNet(*res);
}

void onPalaceSendGetLogResp(protocol::MessageId, std::shared_ptr<mp::PBMsgOperaInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    host().GetLogListFromNet(*res);
}

void onPalacePlunderCdRefresh(protocol::MessageId, std::shared_ptr<mp::PBMsgPlunderCDRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    host().RefreshPlayerPlunderCd(res->plunder_cd(), res->plunder_cd_overflow(), true);
}

void onPalaceGetClearCDConsume(protocol::MessageId,
                               std::shared_ptr<mp::PBMsgClearPlunderCDInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    // The cooldown belongs to the player and not to a palace, so the id is 0, and there is no
    // "Drop" key because clearing it yields nothing. Code that reads this bundle must allow for
    // the missing key.
    bundle->setValue("PalaceId", 0);
    bundle->setValue("Type", kConfirmClearCD);
    bundle->setValue("From", static_cast<int>(mp::E_PALACE_TARGET_TYPE_NONE));
    bundle->setValue("Consume", shared(res->consume()));
    open(kConfirmPopup, bundle);
}

void onPalaceClearResult(protocol::MessageId, std::shared_ptr<mp::PBMsgClearPlunderCDRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    host().RefreshPlayerPlunderCd(res->plunder_cd(), res->plunder_cd_overflow(), true);
}

void onPlunderPlayer(protocol::MessageId, std::shared_ptr<mp::PBMsgForcePlunderRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // The drop goes in as a pointer so that its absence stays visible: fight_drop() on an unset
    // field returns an empty default message, which would look like a drop with no items.
    C_PSTarget::StartPalaceFight(res->fight_report(), res->is_npc(),
                                 res->has_fight_drop() ? &res->fight_drop() : nullptr, true);
    // Unlike onSendStruggleTargetResp, this handler writes no stolen amount into a palace; it sets
    // just the target's gain and the host's cooldown.
    target().PlayerInfo().m_iPlunderedGain = lastXinjiOf(res->has_fight_drop(), res->fight_drop());
    host().RefreshPlayerPlunderCd(res->plunder_cd(), res->plunder_cd_overflow(), false);
}

void onCursePlayer(protocol::MessageId, std::shared_ptr<mp::PBMsgForceCurseRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // The award is optional, and it is shown before the curse result is announced.
    if (res->has_drop()) CPalace::ShowDropAward(&res->drop());
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("NaughtyId", res->curse_debuff_id());
    // onSendCurseTargetResp opens its popup itself; here the result goes over the bus, and the
    // listening screen decides how to show it.
    core::MsgManager::Instance().SendMsg(MsgID::PALACE_CURSE_PLAYER, bundle);
}

void onPalaceShare(protocol::MessageId, std::shared_ptr<mp::PBMsgPalaceShareLinkRes> res) {
    (void)net::NetGameReceive::DataNullChecker(res);
}

void onPalaceNaughtyMethod(protocol::MessageId, std::shared_ptr<mp::PBMsgCurseMethodRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    // Shares ownership of the whole reply instead of copying it, so the reply lives as long as the
    // bundle does. The added const keeps the popup from changing it.
    bundle->setValue("Res", std::shared_ptr<const mp::PBMsgCurseMethodRes>(res));
    open(kNaughtyPopup, bundle);
}

void onSpecialNpcInfoRes(protocol::MessageId, std::shared_ptr<mp::PBMsgSpecialNpcInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("index", res->used_npc_num());
    open(kGoldStoragePopup, bundle);
}

void onBuyPlunderBuffRes(protocol::MessageId, std::shared_ptr<mp::PBMsgBuyPlunderBuffRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Without buff data no message is sent, so listeners keep what they have instead of receiving
    // a bundle that lacks its key.
    if (!res->has_plunder_buff_info()) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("plunderBuff", shared(res->plunder_buff_info()));
    core::MsgManager::Instance().SendMsg(MsgID::PALACE_BUFF_INFO, bundle);
}

void onBuyPlunderBuffInfoRes(protocol::MessageId,
                             std::shared_ptr<mp::PBMsgBuyPlunderBuffInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("res", std::shared_ptr<const mp::PBMsgBuyPlunderBuffInfoRes>(res));
    core::MsgManager::Instance().SendMsg(MsgID::PALACE_BUFF_BUY_INFO, bundle);
}

void onAskPalaceShopGoodsResp(protocol::MessageId,
                              std::shared_ptr<module_shop::PBMsgPalaceGoodsInfoNotify> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("getResume", std::shared_ptr<const module_shop::PBMsgPalaceGoodsInfoNotify>(res));
    // The same bundle is used twice: first as a message for screens that already listen, then to
    // open the popup, which may not have existed yet to hear the message.
    core::MsgManager::Instance().SendMsg(MsgID::INNER_MSG_GET_GOODS_CONSUME, bundle);
    open(kBuyPopup, bundle);
}

void onBuyPalaceShopGoodsResp(protocol::MessageId,
                              std::shared_ptr<module_shop::PBMsgPalaceGoodsInfoNotify> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("buyGoods", std::shared_ptr<const module_shop::PBMsgPalaceGoodsInfoNotify>(res));
    // Listeners learn of the purchase before the award is shown. The key differs from the one in
    // onAskPalaceShopGoodsResp, although the message type is the same.
    core::MsgManager::Instance().SendMsg(MsgID::INNER_MSG_BUY_GOODS, bundle);
    if (res->has_drop_list()) CPalace::ShowDropAward(&res->drop_list());
}

// ---- attending: no cache; every reply carries the whole record for the open popup ----

namespace ms = module_shiqin;
constexpr const char* kShiQinPopup = "panels/palace/PalaceShiQinPopup";

// Opening the popup and refreshing it both use this bundle, so the record is found under "res" in
// either case. The record is copied, and the reply can go once the handler returns.
core::BundlePtr shiqinBundle(const ms::PBShiqinInfo& info) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("res", shared(info));
    return bundle;
}

void onGetShiqinInfoRes(protocol::MessageId, std::shared_ptr<ms::PBMsgShiqinInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Opened even without a record; the popup then stays empty.
    core::BundlePtr bundle = core::Bundle::create();
    if (res->has_shiqin_info()) bundle = shiqinBundle(res->shiqin_info());
    open(kShiQinPopup, bundle);
}

// Shared by the three attending replies that do nothing but bring a new record: selecting a
// customer, drawing a servant and attending itself.
template <typename Res>
void onShiqinUpdate(protocol::MessageId, std::shared_ptr<Res> res) {
    // Stricter than onGetShiqinInfoRes, which opens the popup even without a record: a refresh
    // without one would give the open popup nothing to draw, so it is logged and dropped.
    if (!res || !res->has_shiqin_info()) {
        engine::Log::error("the res is null!");
        return;
    }
    core::MsgManager::Instance().SendMsg(MsgID::SHIQIN_DATA_REFRESH,
                                         shiqinBundle(res->shiqin_info()));
}

void onGetShiqinAwardRes(protocol::MessageId, std::shared_ptr<ms::PBMsgShiqinObtainAwardRes> res) {
    if (!res || !res->has_shiqin_info()) {
        engine::Log::error("the res is null!");
        return;
    }
    // An unset award reads as an empty default message with size 0, so this one test covers both a
    // missing and an empty award.
    if (res->award().props_list_size() > 0) CPalace::ShowDropAward(&res->award());
    core::MsgManager::Instance().SendMsg(MsgID::SHIQIN_DATA_REFRESH,
                                         shiqinBundle(res->shiqin_info()));
    // Obtaining an award can change whether the attending dot is due, so its status is worked out
    // again after the refresh has gone out.
    core::callIfSet(palaceServices().calcPalaceShiqinDotStatus);
}

}  // namespace

// Called at the end of RegisterPalace, which places the attending replies under the same reply
// owner as the palace ones.
void RegisterShiqin(net::NetManager& m) {
    m.Register<ms::PBMsgShiqinInfoRes>(ms::ID_MODULE_SHIQIN_INFO_RES, &onGetShiqinInfoRes);
    m.Register<ms::PBMsgShiqinSelectCustomerRes>(ms::ID_MODULE_SHIQIN_SELECT_CUSTOMER_RES,
                                                 &onShiqinUpdate<ms::PBMsgShiqinSelectCustomerRes>);
    m.Register<ms::PBMsgShiqinRandomServantRes>(ms::ID_MODULE_SHIQIN_RANDOM_SERVANT_RES,
                                                &onShiqinUpdate<ms::PBMsgShiqinRandomServantRes>);
    m.Register<ms::PBMsgShiqinRes>(ms::ID_MODULE_SHIQIN_RES, &onShiqinUpdate<ms::PBMsgShiqinRes>);
    m.Register<ms::PBMsgShiqinObtainAwardRes>(ms::ID_MODULE_SHIQIN_OBTAIN_AWARD_RES,
                                              &onGetShiqinAwardRes);
}

void RegisterPalace(net::NetManager& m) {
    m.Register<mp::PBMsgEnterPalaceRes>(mp::ID_S2C_PLAYER_PALACE_INFO_RES, &onGetHostPlayerInfo);
    m.Register<mp::PBMsgPalaceRes>(mp::ID_S2C_PALACE_RES, &onGetOnePlaceInfo);
    m.Register<mp::PBMsgAssignPalaceHeroRes>(mp::ID_S2C_ASSIGN_PALACE_HERO_RES, &onSendAddPalaceResp);
    // The message type and the CPalace member must belong together. `Apply` takes a const Res&, so
    // pairing a reply with the wrong member fails to compile instead of misbehaving at run time.
    m.Register<mp::PBMsgBeginProduceRes>(
        mp::ID_S2C_BEGIN_PRODUCE_RES,
        &onOwnPalaceResult<mp::PBMsgBeginProduceRes, &CPalace::OnSeedXinjiStoneResp>);
    m.Register<mp::PBMsgImmediatelyObtainRes>(
        mp::ID_S2C_IMMEDIATELY_OBTAIN_RES,
        &onOwnPalaceResult<mp::PBMsgImmediatelyObtainRes, &CPalace::OnHavestXinjiValueResp>);
    m.Register<mp::PBMsgImmediatelyFinishRes>(
        mp::ID_S2C_IMMEDIATELY_FINISH_RES,
        &onOwnPalaceResult<mp::PBMsgImmediatelyFinishRes, &CPalace::OnSpeedUpHavestResp>);
    m.Register<mp::PBMsgExploreRes>(mp::ID_S2C_EXPLORE_RES,
                                    &onExploreInfo<mp::E_PALACE_TARGET_TYPE_EXPLORE>);
    m.Register<mp::PBMsgCurseRes>(mp::ID_S2C_CURSE_RES, &onSendCurseTargetResp);
    m.Register<mp::PBMsgBlessRes>(mp::ID_S2C_BLESS_RES, &onSendBlessTargetResp);
    m.Register<mp::PBMsgPlunderRes>(mp::ID_S2C_PLUNDER_RES, &onSendStruggleTargetResp);
    m.Register<mp::PBMsgPalaceAvoidWarRes>(mp::ID_S2C_PALACE_AVOID_WAR_RES, &onAddArmisticeShieldResp);
    m.Register<mp::PBMsgFinishNowInfoRes>(mp::ID_S2C_FINISH_NOW_INFO_RES,
                                          &onSendRequireSpeedupHarvestResp);
    m.Register<mp::PBMsgAssignPalaceHeroListRes>(mp::ID_S2C_ASSIGN_PALACE_HERO_LIST_RES,
                                                 &onSendRequireAssignHaremResp);
    m.Register<mp::PBMsgExploreRes>(mp::ID_S2C_REVENGE_RES,
                                    &onExploreInfo<mp::E_PALACE_TARGET_TYPE_REVENGE>);
    m.Register<mp::PBMsgBeOperaNotify>(mp::ID_S2C_BE_OPERA_NOTIFY, &onPalaceLogNotify);
    m.Register<mp::PBMsgOperaInfoRes>(mp::ID_S2C_OPERA_INFO_RES, &onPalaceSendGetLogResp);
    // The current target comes back in the same form as a newly explored one and gets the same
    // origin, so the five explore-type ids give four different origins.
    m.Register<mp::PBMsgExploreRes>(mp::ID_S2C_CUR_TARGET_RES,
                                    &onExploreInfo<mp::E_PALACE_TARGET_TYPE_EXPLORE>);
    m.Register<mp::PBMsgPlunderCDRes>(mp::ID_S2C_PLUNDER_CD_RES, &onPalacePlunderCdRefresh);
    m.Register<mp::PBMsgClearPlunderCDInfoRes>(mp::ID_S2C_CLEAR_PLUNDER_CD_INFO_RES,
                                               &onPalaceGetClearCDConsume);
    m.Register<mp::PBMsgClearPlunderCDRes>(mp::ID_S2C_CLEAR_PLUNDER_CD_RES, &onPalaceClearResult);
    m.Register<mp::PBMsgForcePlunderRes>(mp::ID_S2C_FORCE_PLUNDER_RES, &onPlunderPlayer);
    m.Register<mp::PBMsgForceCurseRes>(mp::ID_S2C_FORCE_CURSE_RES, &onCursePlayer);
    m.Register<mp::PBMsgPalaceShareLinkRes>(mp::ID_S2C_PALACE_SHARE_LINK_RES, &onPalaceShare);
    m.Register<mp::PBMsgExploreRes>(mp::ID_S2C_USE_PALACE_LINK_RES,
                                    &onExploreInfo<mp::E_PALACE_TARGET_TYPE_HELP_LINEK>);
    m.Register<mp::PBMsgExploreRes>(mp::ID_S2C_ENTER_FRIEND_PALACE_RES,
                                    &onExploreInfo<mp::E_PALACE_TARGET_TYPE_FRIEND>);
    m.Register<mp::PBMsgCurseMethodRes>(mp::ID_S2C_CURSE_METHOD_RES, &onPalaceNaughtyMethod);
    m.Register<mp::PBMsgSpecialNpcInfoRes>(mp::ID_S2C_SPECIAL_NPC_INFO_RES, &onSpecialNpcInfoRes);
    m.Register<mp::PBMsgBuyPlunderBuffRes>(mp::ID_S2C_BUY_PLUNDERBUFF_RES, &onBuyPlunderBuffRes);
    m.Register<mp::PBMsgBuyPlunderBuffInfoRes>(mp::ID_S2C_BUY_PLUNDERBUFF_INFO_RES,
                                               &onBuyPlunderBuffInfoRes);
    // Both shop ids carry the same message type, so the id alone separates a quote, which opens
    // the buy popup, from a completed purchase. Swapping the two handlers would still compile.
    m.Register<module_shop::PBMsgPalaceGoodsInfoNotify>(module_shop::ID_PALACE_GOODS_NOTIFY,
                                                        &onAskPalaceShopGoodsResp);
    m.Register<module_shop::PBMsgPalaceGoodsInfoNotify>(module_shop::ID_PALACE_GOODS_BUY_RES,
                                                        &onBuyPalaceShopGoodsResp);
    RegisterShiqin(m);
}

void installPalace() {
    // Passes the registration function under the Palace owner instead of registering directly, as
    // there is no NetManager at hand here.
    net::NetGameReceive::installHandlers(net::ReplyOwner::Palace, &RegisterPalace);
    // Must be in place before the first palace battle ends, or that end would not reach onFightEnd
    // and the palace result screens.
    PalaceFight::installEndRoute();
    // Every battle's end ends the holds too (a palace battle's own route has done so already).
    app::battleServices().clearPalaceDelays = [] {
        // The instance test matters because palaceModel() creates the model when there is none; a
        // battle fought without ever visiting the palace should not bring one into being. After a
        // palace battle releaseHolds may run twice in a row, so it has to tolerate a repeat with
        // nothing left to release.
        if (CPalaceStruggleManager::isInstance()) palaceModel().releaseHolds();
    };
    // The model goes at logout with its bus registration; the next read makes a fresh one.
    app::addLogoutHook("palace", app::LogoutStage::Always,
                       [] { CPalaceStruggleManager::clearInstance(); });
    features::items::ItemEntries::set(features::items::entry::Palace, [](core::BundlePtr bundle) {
        PanelPalacePlayerPopup::EnterPalace(0, std::move(bundle));
    });
    // A friend's palace from the friend list ("RoleId"); the palace checks the player's level.
    features::items::ItemEntries::set(
        features::items::entry::FriendPalace,
        [](core::BundlePtr bundle) { PanelPalacePlayerPopup::EnterPalace(4, std::move(bundle)); });
}

}  // namespace features::palace
