/*
 * Sends the plunder requests and turns the server's replies into popups or local messages. Four
 * requests go through sendOpening, which marks their reply id in PlunderOpenings; the handlers of
 * those four replies call take() on that mark before they show a popup. The remaining requests go
 * straight to the NetManager, and their replies are posted as local messages for whichever screen
 * listens. Replies reach PlunderReceive only once installPlunderHandlers has registered them, and
 * installPlunderEndRoute decides what follows a finished plunder fight. Logging out drops the gate
 * with its marks.
 */
#include "features/pvp/plunder/plunder_net.h"

#include <algorithm>
#include <string>

#include "app/app_state.h"
#include "battle/logic/report_provider.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "features/pvp/reply_bundles.h"
#include "features/battle/fight_data.h"
#include "features/battle/result_screens.h"
#include "features/charge/vip_request.h"
#include "features/pvp/plunder/fragment_texture_loader.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/reply_table.h"
#include "protocol/module_plunder.pb.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/panel_manager.h"

namespace features::pvp {

namespace {

namespace mp = module_plunder;

// The privilege kind of the token purchases (PRIVILEGE_PLUNDER_TOKEN_BUY_NUM).
constexpr int32_t kPlunderTokenPrivilege = 36;

using pvp_replies::bundleWith;
using pvp_replies::post;

// The reply a screen-opening request is answered by.
protocol::MessageId openingReplyOf(protocol::MessageId requestId) {
    // A request that opens no screen maps to 0, for example ID_PLUNDER_COMPOUND_REQ. sent()
    // ignores 0, so it never enters the pending set and erasing it there changes nothing. A new
    // request whose reply opens a popup through the gate needs a case here and has to go out
    // through sendOpening; otherwise take() refuses the reply unless a plunder screen is already
    // open.
    switch (requestId) {
        case mp::ID_PLUNDER_ENTER_REQ: return mp::ID_PLUNDER_ENTER_RES;
        case mp::ID_PLUNDER_GET_CHALLENGE_LIST_REQ: return mp::ID_PLUNDER_GET_CHALLENGE_LIST_RES;
        case mp::ID_PLUNDER_CHALLENG_X_5_REQ: return mp::ID_PLUNDER_CHALLENG_X_5_RES;
        case mp::ID_PLUNDER_TOKEN_GOODS_INFO_REQ: return mp::ID_PLUNDER_TOKEN_GOODS_INFO_RES;
        default: return 0;
    }
}

void sendOpening(protocol::MessageId id, const google::protobuf::Message& message) {
    // Marked before the send, so that no reply or refusal can be handled ahead of its own mark and
    // leave a stale one behind.
    PlunderOpenings::Instance().sent(openingReplyOf(id));
    net::NetManager::Instance().SendPbNetMessage(id, message);
}

}  // namespace

// ---- requests ----

void PlunderRequest::PlunderEnter(int propsId) {
    mp::PBPlunderEnterReq request;
    request.set_props_id(propsId);  // 0 stays off the wire as the default
    // Plunder can be entered from a screen outside it, where anyScreenOpen() is false; there the
    // mark alone lets the reply through.
    sendOpening(mp::ID_PLUNDER_ENTER_REQ, request);
}

void PlunderRequest::PlunderCombine(int itemId) {
    mp::PBPlunderCompoundReq request;
    request.set_props_id(itemId);
    // Sent without a mark, because onPlunderCompound only posts PLUNDER_COMPOUND and opens
    // nothing.
    net::NetManager::Instance().SendPbNetMessage(mp::ID_PLUNDER_COMPOUND_REQ, request);
}

void PlunderRequest::PlunderAvoid() {
    net::NetManager::Instance().SendPbNetMessage(mp::ID_PLUNDER_AVOID_WAR_REQ, mp::PBPlunderAvoidWarReq{});
}

void PlunderRequest::PlunderGetTarget(int itemId, protocol::MessageId msgID) {
    mp::PBPlunderGetChallengeListReq request;
    request.set_plunder_frag_id(itemId);
    // Both ids carry the same request message, but only the first list's reply opens a popup. The
    // refresh is answered under its own reply id and merely posted as PLUNDER_TARGET_REFRESH, so
    // it needs no mark.
    if (msgID == mp::ID_PLUNDER_GET_CHALLENGE_LIST_REQ) {
        sendOpening(msgID, request);
    } else {
        net::NetManager::Instance().SendPbNetMessage(msgID, request);
    }
}

void PlunderRequest::PlunderChallenge(int roleId, int type, int fragId, bool /*force*/) {
    mp::PBPlunderChallengeResultReq request;
    request.set_role_id(roleId);
    // The int is cast without a range check; callers pass kPlunderTargetRole (1) or
    // kPlunderTargetNpc (2).
    request.set_target_type(static_cast<mp::ePlunderTargetType>(type));
    request.set_plunder_frag_id(fragId);
    // The extra argument names the reply to wait for, which makes this the awaited request that
    // the gate's error handler looks at when a refusal comes in.
    net::NetManager::Instance().SendPbNetMessage(mp::ID_PLUNDER_CHALLENG_INFO_REQ, request,
                                                 mp::ID_PLUNDER_CHALLENG_RESULT_RES);
}

void PlunderRequest::PlunderMultiChallenge(int fragId, int roleId, int type) {
    // The fragment id comes first here but last in PlunderChallenge. All the parameters are ints,
    // so the compiler does not notice arguments passed in the other method's order.
    mp::PBPlunderChallengeX5Req request;
    request.set_role_id(roleId);
    request.set_target_type(static_cast<mp::ePlunderTargetType>(type));
    request.set_plunder_frag_id(fragId);
    sendOpening(mp::ID_PLUNDER_CHALLENG_X_5_REQ, request);
}

void PlunderRequest::PlunderCardTurn() {
    net::NetManager::Instance().SendPbNetMessage(mp::ID_PLUNDER_CARD_TURN_OVER_REQ,
                                                 mp::PBPlunderCardTurnOverReq{});
}

void PlunderRequest::PlunderTokenGetGoodsInfo() {
    sendOpening(mp::ID_PLUNDER_TOKEN_GOODS_INFO_REQ, mp::PBMsgPlunderTokenGoodsInfoReq{});
}

// ---- the opening gate ----

void PlunderOpenings::sent(protocol::MessageId replyId) {
    if (replyId == 0) return;
    // A set holds one mark per reply id, however often the request was sent. After two quick
    // entries the first reply takes the mark, and the second passes only because a plunder screen
    // is open by then.
    m_pending.insert(replyId);
    // The error subscription is made once, with the first mark, and serves all later ones.
    if (!m_subs.empty()) return;
    // The handler holds the gate weakly: a shared pointer stored in the gate's own subscription
    // would keep it alive after clearInstance().
    std::weak_ptr<PlunderOpenings> self = sharedInstance();
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::ON_SERVER_ERROR,
        [self](int32_t, const core::BundlePtr& bundle) {
            auto gate = self.lock();
            if (!gate) return;
            // A lost connection (no bundle) ends them all. The openings await no reply in the
            // send queue, so a refusal while another request is awaited answers that one; any
            // other refusal may answer an opening and ends them all.
            const auto& awaited = net::NetManager::Instance().awaited();
            if (!bundle || !awaited) {
                gate->m_pending.clear();
                return;
            }
            // Only the refused request's own mark goes. If a target list is on its way while a
            // challenge is awaited and refused, openingReplyOf gives 0 for the challenge, nothing
            // is erased and the list may still open.
            gate->m_pending.erase(openingReplyOf(awaited->GetProtocolId()));
        },
        nullptr, "PlunderOpenings");
}

bool PlunderOpenings::take(protocol::MessageId replyId) {
    // The mark is erased before the screens are looked at, so it goes even when an open screen
    // would have been enough. Testing anyScreenOpen() first in one short-circuit expression would
    // leave it behind to admit a later, unasked reply.
    const bool wasPending = m_pending.erase(replyId) != 0;
    return wasPending || anyScreenOpen();
}

bool PlunderOpenings::anyScreenOpen() {
    ui::PanelManager& panels = ui::PanelManager::Instance();
    // rfind with position 0 matches only at the start of the path. The popup paths declared in the
    // header all begin with "panels/Plunder"; a plunder screen stored under another prefix would
    // not count as open.
    auto isPlunder = [](const std::string& path) { return path.rfind("panels/Plunder", 0) == 0; };
    if (isPlunder(panels.GetCurrentScenePath())) return true;
    const auto paths = panels.GetAllPanelPaths();
    return std::any_of(paths.begin(), paths.end(), isPlunder);
}

// ---- replies ----

void PlunderReceive::onPlunderEnter(protocol::MessageId, std::shared_ptr<mp::PBPlunderEnterRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    if (!PlunderOpenings::Instance().take(mp::ID_PLUNDER_ENTER_RES)) {
        engine::Log::info("plunder entry reply without a pending entry; not opened");
        return;
    }
    ui::PanelManager::Instance().ShowPopup(kPlunderPopup, bundleWith("Res", std::move(res)));
}

void PlunderReceive::onPlunderCompound(protocol::MessageId,
                                       std::shared_ptr<mp::PBPlunderCompoundRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Nothing is opened here, so the gate is not asked; this holds for the other handlers that
    // only post.
    post(core::MsgID::PLUNDER_COMPOUND, bundleWith("Res", std::move(res)));
}

void PlunderReceive::onPlunderAvoid(protocol::MessageId, std::shared_ptr<mp::PBPlunderAvoidWarRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    // Only the remaining time is passed on, as a plain int. The message also closes
    // PlunderAvoidPopup.
    bundle->setValue("avoidTime", static_cast<int>(res->avoid_war_remain_time()));
    post(core::MsgID::PLUNDER_AVOIDWAR, bundle);
}

void PlunderReceive::onPlunderChallengeList(protocol::MessageId,
                                            std::shared_ptr<mp::PBPlunderGetChallengeListRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // The gate is asked before the detail popup is closed, because that popup is itself a plunder
    // screen that lets the reply through.
    if (!PlunderOpenings::Instance().take(mp::ID_PLUNDER_GET_CHALLENGE_LIST_RES)) {
        engine::Log::info("plunder target list without a pending request; not opened");
        return;
    }
    ui::PanelManager& panels = ui::PanelManager::Instance();
    panels.ClosePopup(kPlunderFragmentDetailPopup);
    panels.ShowPopup(kPlunderTargetSelectPopup, bundleWith("Res", std::move(res)));
}

void PlunderReceive::onPlunderRefreshChallengeList(
    protocol::MessageId, std::shared_ptr<mp::PBPlunderGetChallengeListRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Carries the same message type as the first list but leaves the popups as they are; an open
    // list updates itself from the bundle.
    post(core::MsgID::PLUNDER_TARGET_REFRESH, bundleWith("Res", std::move(res)));
}

void PlunderReceive::onPlunderChallengeResult(protocol::MessageId,
                                              std::shared_ptr<mp::PBPlunderChallengeResultRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    // The provider is built from end_report() while res still holds the reply; the move into
    // "FightData" below empties res, so these two steps cannot be swapped. The cast passes the
    // provider on under its interface type.
    bundle->setValue("report",
                     std::shared_ptr<::battle::IFightReportProvider>(
                         std::make_shared<::battle::FightReportReplayProvider>(res->end_report())));
    bundle->setValue("FightData", std::shared_ptr<const mp::PBPlunderChallengeResultRes>(std::move(res)));
    bundle->setValue("isReplay", false);
    bundle->setValue("fightType", static_cast<int>(battle::FightData::Plunder));
    // The target list is closed before the fight is announced, so it is not left open behind the
    // battle.
    ui::PanelManager::Instance().ClosePopup(kPlunderTargetSelectPopup);
    post(core::MsgID::FIGHT_START, bundle);
}

void PlunderReceive::onPlunderGetFragment(protocol::MessageId,
                                          std::shared_ptr<mp::PBPlunderUpdateNotify> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(core::MsgID::PLUNDER_GET_NOTIFY, bundleWith("Res", std::move(res)));
}

void PlunderReceive::onPlunderAwardCardTurnOver(protocol::MessageId,
                                                std::shared_ptr<mp::PBPlunderCardTurnOverRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(core::MsgID::PLUNDER_RESULT_CARD, bundleWith("Res", std::move(res)));
}

void PlunderReceive::onPlunderAwardGetAll(protocol::MessageId,
                                          std::shared_ptr<mp::PBPlunderGetAllAwardsRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(core::MsgID::PLUNDER_CARD_GETALL, bundleWith("Res", std::move(res)));
}

void PlunderReceive::onPlunderCheck(protocol::MessageId,
                                    std::shared_ptr<mp::PBPlunderPropsCanPlunderRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("Result", static_cast<int>(res->result()));
    post(core::MsgID::PLUNDER_CHECK, bundle);
}

void PlunderReceive::onPlunderBag(protocol::MessageId, std::shared_ptr<mp::PBPlunderFragListRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    // The pack is copied out of the reply, so the listeners' pointer does not depend on the reply
    // staying alive.
    bundle->setValue("info", std::make_shared<const module_props::PBPropsPack2>(res->frags()));
    post(core::MsgID::PLUNDER_BAG, bundle);
}

void PlunderReceive::onPlunderMultiResult(protocol::MessageId,
                                          std::shared_ptr<mp::PBPlunderChallengeX5Res> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    if (!PlunderOpenings::Instance().take(mp::ID_PLUNDER_CHALLENG_X_5_RES)) {
        engine::Log::info("plunder five-at-once results without a pending request; not opened");
        return;
    }
    ui::PanelManager::Instance().ShowPopup(kPlunderMultiResultPopup, bundleWith("Res", std::move(res)));
}

void PlunderReceive::onPlunderTokenRes(protocol::MessageId,
                                       std::shared_ptr<mp::PBMsgPlunderTokenGoodsInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    if (!PlunderOpenings::Instance().take(mp::ID_PLUNDER_TOKEN_GOODS_INFO_RES)) {
        engine::Log::info("plunder token goods without a pending request; not opened");
        return;
    }
    const module_shop::PBShopGoodsInfo& goods = res->shop_goods();
    // Purchases left are the limit minus those made. With a limit of 5, 4 bought leaves 1 and the
    // purchase popup opens; 5 bought leaves 0 and the VIP information for this privilege is
    // requested instead.
    if (goods.goods_num_limit() - goods.goods_buy_num() < 1) {
        charge::vip_request::GetVipBuyInfo(
            static_cast<charge::eVipPrivilegeKinds>(kPlunderTokenPrivilege), goods.goods_id());
        return;
    }
    // goods refers into the reply, so res is moved away only after its last use.
    ui::PanelManager::Instance().ShowPopup(kPlunderBuyTokenPopup, bundleWith("Res", std::move(res)));
}

void installPlunderHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Pvp, [](net::NetManager& m) {
        using R = PlunderReceive;
        m.Register<mp::PBPlunderEnterRes>(mp::ID_PLUNDER_ENTER_RES, &R::onPlunderEnter);
        m.Register<mp::PBPlunderCompoundRes>(mp::ID_PLUNDER_COMPOUND_RES, &R::onPlunderCompound);
        m.Register<mp::PBPlunderAvoidWarRes>(mp::ID_PLUNDER_AVOID_WAR_RES, &R::onPlunderAvoid);
        m.Register<mp::PBPlunderGetChallengeListRes>(mp::ID_PLUNDER_GET_CHALLENGE_LIST_RES,
                                                     &R::onPlunderChallengeList);
        // The same message type is registered under a second id: the id alone decides whether a
        // list opens the popup or refreshes it.
        m.Register<mp::PBPlunderGetChallengeListRes>(mp::ID_PLUNDER_REFRESH_CHALLENGE_LIST_RES,
                                                     &R::onPlunderRefreshChallengeList);
        m.Register<mp::PBPlunderChallengeResultRes>(mp::ID_PLUNDER_CHALLENG_RESULT_RES,
                                                    &R::onPlunderChallengeResult);
        m.Register<mp::PBPlunderUpdateNotify>(mp::ID_PLUNDER_UPDATE_NOTIFY, &R::onPlunderGetFragment);
        m.Register<mp::PBPlunderCardTurnOverRes>(mp::ID_PLUNDER_CARD_TURN_OVER_RES,
                                                 &R::onPlunderAwardCardTurnOver);
        m.Register<mp::PBPlunderGetAllAwardsRes>(mp::ID_PLUNDER_GET_ALL_AWARDS_RES,
                                                 &R::onPlunderAwardGetAll);
        m.Register<mp::PBPlunderPropsCanPlunderRes>(mp::ID_PLUNDER_PROPS_CAN_PLUNDER_RES,
                                                    &R::onPlunderCheck);
        m.Register<mp::PBPlunderFragListRes>(mp::ID_PLUNDER_FRAGS_LIST_RES, &R::onPlunderBag);
        m.Register<mp::PBPlunderChallengeX5Res>(mp::ID_PLUNDER_CHALLENG_X_5_RES,
                                                &R::onPlunderMultiResult);
        m.Register<mp::PBMsgPlunderTokenGoodsInfoRes>(mp::ID_PLUNDER_TOKEN_GOODS_INFO_RES,
                                                      &R::onPlunderTokenRes);
    });
    // A new session awaits none of the old one's replies and keeps none of its pictures.
    app::addLogoutHook("plunder", app::LogoutStage::Caches, [] {
        // Dropping the instance drops the marks and the subscription together; the next sent()
        // works on a fresh gate and subscribes again.
        PlunderOpenings::clearInstance();
        PlunderFragmentTextureLoader::clearInstance();
    });
}

void installPlunderEndRoute() {
    battle::FightData::Instance().setEndRoute(
        battle::FightData::Plunder, [](const battle::FightData::EndContext& ctx) {
            ui::PanelManager& panels = ui::PanelManager::Instance();
            // Replays are handled before the win test, so watching a won fight again opens no
            // second result popup. If the hidden popup no longer exists, nothing is shown.
            if (ctx.isReplay) {
                // The result popup hid itself for the replay; it comes back where it was.
                if (ui::PanelBase* popup = panels.CheckPanelBase(kPlunderResultPopup))
                    popup->gameObject()->setActive(true);
                return;
            }
            if (ctx.isWin) {
                panels.ShowPopup(kPlunderResultPopup, ctx.bundle);
            } else {
                battle::showDefeat(ctx);
            }
        });
}

}  // namespace features::pvp
