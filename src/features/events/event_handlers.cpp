/*
 * Turns the server's replies for the event pages into messages on the local bus.
 * installEventHandlers hands installReplies to the network layer, and that function binds reply
 * types to handlers that check the reply, pack it into a bundle and post it under a local id. Some
 * bundles carry the whole reply, others picked fields or pointers into it that keep it alive. The
 * lucky cat's notice also updates shared state and may open a panel, and a few replies show the
 * gain popup. The rest wires what other modules call into, the logout cleanup and the hook struct
 * that the home module fills.
 */
#include "features/events/event_handlers.h"

#include <vector>

#include "app/app_state.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/slots.h"
#include "features/base/layer_services.h"
#include "engine/log.h"
#include "features/activities/active_proto.h"
#include "features/events/active_rank_list.h"
#include "features/events/holiday_camp_net.h"
#include "features/events/holiday_data.h"
#include "features/events/holiday_requests.h"
#include "features/events/lucky_cat.h"
#include "features/events/festival_light_page.h"
#include "features/items/item_navigation.h"
#include "features/items/items_services.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_active_yy.pb.h"
#include "protocol/module_christmas_tree.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_invitecode.pb.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::events {

namespace {

namespace ma = module_active;
namespace my = module_active_yy;
namespace mc = module_christmas_tree;
namespace msh = module_shop;
using core::MsgID;
using protocol::MessageId;

// Activity ids of the award-list events, as the activity list numbers them.
constexpr int kActiveOpenBox = 7;
// These ids travel as "AwardId" in both award-list messages. The events share the two local ids,
// so this number is what tells a list or a claim of one event from that of another.
constexpr int kActiveBuyMoneyAward = 13;
constexpr int kActiveTimeLimitConsume = 15;
constexpr int kActiveRecruitReward = 16;

// A shorthand for the one bus that the handlers here post on.
core::MsgManager& bus() { return core::MsgManager::Instance(); }

// A part of a reply kept alive by the reply.
template <typename Owner, typename Part>
std::shared_ptr<const Part> partOf(const std::shared_ptr<Owner>& owner, const Part& part) {
    // The aliasing constructor shares the owner's reference count but points at the part, so
    // nothing is copied and the whole reply lives as long as a bundle holds the part. The part
    // must belong to the owner or outlive it. A protobuf getter for an unset submessage returns
    // the static default instance, so the pointer is then still valid and not null, and a listener
    // sees an empty message.
    return std::shared_ptr<const Part>(owner, &part);
}

// The reply goes into the bundle as a pointer to const, so listeners share the one message and
// cannot change it for each other through that pointer.
template <typename T>
void postRes(int32_t localId, const char* key, const std::shared_ptr<T>& res) {
    // A fresh bundle is made for each post, so keys from an earlier reply cannot linger in it.
    auto bundle = core::Bundle::create();
    bundle->setValue(key, std::shared_ptr<const T>(res));
    bus().SendMsg(localId, bundle);
}

// Registers a reply that goes on as it is under `key`.
template <typename T>
void forward(net::NetManager& manager, MessageId id, int32_t localId, const char* key = "res") {
    // The handler outlives this call, so it captures by value. For the key that copies only the
    // pointer: pass a string literal, as the callers here do, not the text of a temporary string.
    manager.Register<T>(id, [localId, key](MessageId, std::shared_ptr<T> res) {
        // A reply that fails the check ends here and nothing is posted, so a listener is not told
        // about it through this local id.
        if (!net::NetGameReceive::DataNullChecker(res)) return;
        postRes(localId, key, res);
    });
}

// The shape of "Ext" depends on the event: open box puts a vector of counts under "Has", the
// buy-money and time-limit events put a single number there, and the recruit event uses "Gold" and
// "Diamond" instead. A reader has to look at "AwardId" before it reads "Ext".
void postAwardList(std::shared_ptr<const google::protobuf::RepeatedPtrField<ma::PBAwardItem>> list,
                   core::BundlePtr ext, int awardId) {
    auto bundle = core::Bundle::create();
    bundle->setValue("TaskInfo", std::move(list));
    bundle->setValue("Ext", std::move(ext));
    bundle->setValue("AwardId", awardId);
    bus().SendMsg(MsgID::AWARD_LIST_DATA, bundle);
}

// Reports the state of one award after a claim. Id and status go on as the server gave them: an
// open-box reply with award_index 3 and award_state 2 becomes Id 3, Status 2, AwardId 7. For open
// box the Id is an index, for the other events an award id.
void postAwardGet(int id, int status, int awardId) {
    auto bundle = core::Bundle::create();
    bundle->setValue("Id", id);
    bundle->setValue("Status", status);
    bundle->setValue("AwardId", awardId);
    bus().SendMsg(MsgID::AWARD_LIST_GET_AWARD, bundle);
}

// ---- the lucky cat ----

void onMoneyGoodsInfoNotify(MessageId, std::shared_ptr<msh::PBMsgMoneyGoodsInfoNotify> notify) {
    if (!net::NetGameReceive::DataNullChecker(notify)) return;
    // The shared offer is refreshed before anything is posted, so a listener or panel that reads
    // LuckyCatInfo while handling the message finds the new offer, not the previous one.
    LuckyCatInfo::Instance().Refresh(*notify);
    auto bundle = core::Bundle::create();
    bundle->setValue("info", std::shared_ptr<const msh::PBMsgMoneyGoodsInfoNotify>(notify));
    bus().SendMsg(MsgID::BUY_MONEY_INFO, bundle);
    // The flag is a one-time request to open the panel when the offer arrives, set through the
    // setChangeCatPanel service below. It is cleared before the panel is opened, so later notices
    // only refresh the data. A notice that fails the check above leaves the flag standing for the
    // next one.
    if (LuckyCatInfo::Instance().ChangeCatPanel) {
        LuckyCatInfo::Instance().ChangeCatPanel = false;
        ui::PanelManager::Instance().ChangePanel("panels/LuckyCatPanel", bundle);
    }
    // The slot may be empty, either before the home module fills it or after a reset, hence the
    // test. It runs last, when the offer is already stored and posted.
    if (eventDotHooks().afterLuckyCatOffer) eventDotHooks().afterLuckyCatOffer();
}

// ---- the open-box and award-list events ----

void onOpenBoxEnter(MessageId, std::shared_ptr<ma::PBMsgEnterOpenBoxRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // A new list is built instead of pointing into the reply, because each award needs its box's
    // cost written into it and the reply is only read.
    auto list = std::make_shared<google::protobuf::RepeatedPtrField<ma::PBAwardItem>>();
    std::vector<int> has;
    for (const ma::PBOpenBoxAward& box : res->open_box_award()) {
        ma::PBAwardItem award = box.active_award();
        // The cost of opening is carried in the award's condition fields: the type holds the
        // item's id and the number holds how many are needed. A box that needs 5 of item 1001
        // while the player has 3 gives condition_type 1001, condition_num 5 and a "Has" entry of
        // 3.
        award.set_condition_type(box.need_props().props_info().props_id());
        award.set_condition_num(box.need_props().props_info().props_num());
        // Entry i here belongs to award i of the list. Both grow once per box in this loop, so
        // skipping a box must skip both, or the later counts would sit beside the wrong awards.
        has.push_back(box.need_props().has_num());
        *list->Add() = std::move(award);
    }
    auto ext = core::Bundle::create();
    ext->setValue("Has", has);
    postAwardList(list, ext, kActiveOpenBox);
}

// ---- install ----

void installReplies(net::NetManager& m) {
    // The lucky wheel, and the earlier wheel nothing opens.
    forward<ma::PBMsgHappyRollEnterRes>(m, ma::ID_S2C_HAPPY_ROLL_ENTER_RES, MsgID::HAPPY_ROLL_ENTER);
    forward<ma::PBMsgHappyRollStartRollRes>(m, ma::ID_S2C_HAPPY_ROLL_START_ROLL_RES,
                                            MsgID::HAPPY_ROLE_START);
    forward<ma::PBMsgHappyRollGetBoxAwardRes>(m, ma::ID_S2C_HAPPY_ROLL_GET_BOX_AWARD_RES,
                                              MsgID::HAPPY_ROLE_GET_BOX);
    m.Register<ma::PBMsgLuckyWheelEnterRes>(
        ma::ID_S2C_LUCKY_WHEEL_ENTER_RES, [](MessageId, std::shared_ptr<ma::PBMsgLuckyWheelEnterRes> r) {
            if (!net::NetGameReceive::DataNullChecker(r)) return;
            auto b = core::Bundle::create();
            // The remaining time goes under "nexttime" here but under "nextTime" in the rotate
            // message below, so keep each spelling in step with the code that reads it.
            b->setValue("nexttime", r->remain_time());
            b->setValue("times", r->times());
            b->setValue("list", partOf(r, r->lucky_wheel().item_list()));
            bus().SendMsg(MsgID::LUCKYWHEEL_ENTER, b);
        });
    m.Register<ma::PBMsgLuckyWheelStartPlayerRes>(
        ma::ID_S2C_LUCKY_WHEEL_START_PLAY_RES,
        [](MessageId, std::shared_ptr<ma::PBMsgLuckyWheelStartPlayerRes> r) {
            if (!net::NetGameReceive::DataNullChecker(r)) return;
            auto b = core::Bundle::create();
            b->setValue("id", r->item_id());
            b->setValue("nextTime", r->remain_time());
            b->setValue("times", r->times());
            bus().SendMsg(MsgID::LUCKYWHEEL_ROTATE, b);
        });

    // The kitchen: its window info under "Res".
    auto kitchen = [](int32_t localId) {
        // The generic parameter lets one body serve both kitchen replies, as each has
        // kitchen_info(). The local id is captured by value because the handler is still called
        // after installReplies has returned.
        return [localId](MessageId, auto res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            auto b = core::Bundle::create();
            b->setValue("Res", partOf(res, res->kitchen_info()));
            bus().SendMsg(localId, b);
        };
    };
    m.Register<ma::PBMsgEmperorKitchenRes>(ma::ID_S2C_EMPEROR_KITCHEN_RES,
                                           kitchen(MsgID::KITCHEN_CHANGE));
    m.Register<ma::PBMsgEmperorKitchenObtainRes>(ma::ID_S2C_EMPEROR_KITCHEN_OBTAIN_RES,
                                                 kitchen(MsgID::KITCHEN_RESULT));

    // The cornucopia.
    forward<ma::PBMsgInvestInfoRes>(m, ma::ID_S2C_INVEST_INFO_RES, MsgID::ENTER_CORNUCOPIA);
    forward<ma::PBMsgInvestPreviewInfoRes>(m, ma::ID_S2C_INVEST_PREVIEW_INFO_RES,
                                           MsgID::PREVIEW_CORNUCOPIA);
    // The page's guards name these local ids: the buy guard lists BUY_CORNUCOPIA, and one claim
    // guard lists both GET_AWARD and GET_RESIGN_AWARD. Changing an id here means changing it in
    // the page as well.
    forward<ma::PBMsgInvestRes>(m, ma::ID_S2C_INVEST_RES, MsgID::BUY_CORNUCOPIA);
    forward<ma::PBMsgInvestObtainRes>(m, ma::ID_S2C_INVEST_OBTAIN_RES, MsgID::GET_AWARD);
    forward<ma::PBMsgInvestReplenishSignRes>(m, ma::ID_S2C_INVEST_REPLENISH_SIGN_RES,
                                             MsgID::GET_RESIGN_AWARD);

    // The lucky cat.
    m.Register<msh::PBMsgMoneyGoodsInfoNotify>(msh::ID_MONEY_GOODS_NOTIFY, &onMoneyGoodsInfoNotify);
    // The key is "info", as in the offer notice above, but the message type under it differs, so a
    // listener must go by the local id.
    forward<msh::PBMsgBuyMoneyGoodsRes>(m, msh::ID_MONEY_GOODS_BUY_RES, MsgID::BUY_MONEY_GOODS, "info");
    m.Register<ma::PBMsgBuyMoneyEnterRes>(
        ma::ID_S2C_BUY_MONEY_ENTER_RES, [](MessageId, std::shared_ptr<ma::PBMsgBuyMoneyEnterRes> r) {
            if (!net::NetGameReceive::DataNullChecker(r)) return;
            auto ext = core::Bundle::create();
            ext->setValue("Has", r->buy_times());
            // The list sits two levels down in the reply. Holding the reply itself keeps every
            // level above the list alive too.
            postAwardList(partOf(r, r->awards().award_list()), ext, kActiveBuyMoneyAward);
        });
    m.Register<ma::PBMsgBuyMoneyGetAwardsRes>(
        ma::ID_S2C_BUY_MONEY_OBTAIN_AWARD_RES,
        [](MessageId, std::shared_ptr<ma::PBMsgBuyMoneyGetAwardsRes> r) {
            if (!net::NetGameReceive::DataNullChecker(r)) return;
            postAwardGet(r->awards().award_id(), r->awards().obtain_flag(), kActiveBuyMoneyAward);
        });

    // The lanterns.
    m.Register<ma::PBMsgLanternInfoRes>(
        ma::ID_S2C_OPEN_LANTERN_INFO_RES, [](MessageId, std::shared_ptr<ma::PBMsgLanternInfoRes> r) {
            if (!net::NetGameReceive::DataNullChecker(r)) return;
            auto b = core::Bundle::create();
            // Each of the two parts holds its own reference to the reply, so a listener may keep
            // one and drop the other.
            b->setValue("lantern", partOf(r, r->lanterns()));
            b->setValue("word", partOf(r, r->tasks()));
            bus().SendMsg(MsgID::YUANXIAO_LANTERN_ENTER, b);
        });
    forward<ma::PBMsgOpenLanternConsumeRes>(m, ma::ID_S2C_OPEN_LANTERN_CONSUME_RES,
                                            MsgID::YUANXIAO_LANTERN_COST);
    forward<ma::PBMsgOpenLanternRes>(m, ma::ID_S2C_OPEN_LANTERN_RES, MsgID::YUANXIAO_LANTERN_OPEN);
    forward<ma::PBMsgLanternExchangeAwardRes>(m, ma::ID_S2C_OPEN_LANTERN_EXCHANGE_RES,
                                              MsgID::YUANXIAO_LANTERN_EXCHANGE);

    // The temple fair: an absent drop or an empty grid list leaves its key out.
    m.Register<ma::PBMsgEnterTempleFairRes>(
        ma::ID_S2C_ENTER_TEMPLE_FAIR_RES, [](MessageId, std::shared_ptr<ma::PBMsgEnterTempleFairRes> r) {
            if (!net::NetGameReceive::DataNullChecker(r)) return;
            auto b = core::Bundle::create();
            b->setValue("multiAward", r->multi_award());
            b->setValue("curPos", r->cur_grid_pos());
            b->setValue("free", r->remain_free_count());
            b->setValue("cost", r->cur_buy_need_cost());
            b->setValue("version", r->version());
            if (r->grid_info_list_size() > 0) b->setValue("list", partOf(r, r->grid_info_list()));
            bus().SendMsg(MsgID::FAIRTEMPLE_ACTIVE_ENTER, b);
        });
    m.Register<ma::PBMsgTempleFairGoRes>(
        ma::ID_S2C_TEMPLE_FAIR_GO_RES, [](MessageId, std::shared_ptr<ma::PBMsgTempleFairGoRes> r) {
            if (!net::NetGameReceive::DataNullChecker(r)) return;
            auto b = core::Bundle::create();
            // This bundle has the dice points but no grid position; only the enter message gives
            // one, as "curPos". The price also changes its key, from "cost" on entering to
            // "nextCost" here, though both come from cur_buy_need_cost.
            b->setValue("dice", r->dice_point());
            b->setValue("multiAward", r->multi_award());
            b->setValue("nextCost", r->cur_buy_need_cost());
            b->setValue("free", r->remain_free_count());
            // The presence test matters because the getter never gives null: without it an unset
            // drop would arrive as an empty list under "drop", and a listener could not tell the
            // two apart by the key.
            if (r->has_drop_list()) b->setValue("drop", partOf(r, r->drop_list()));
            bus().SendMsg(MsgID::FAIRTEMPLE_ACTIVE_NEXT, b);
        });

    // The consume event: both bundles carry the event's id, so each open page takes only its
    // own event's messages.
    m.Register<my::PBMsgXiaohaoActiveGetInfoRes>(
        my::ID_S2C_XIAOHAO_ACTIVE_GET_INFO_RES,
        [](MessageId, std::shared_ptr<my::PBMsgXiaohaoActiveGetInfoRes> r) {
            if (!net::NetGameReceive::DataNullChecker(r)) return;
            auto b = core::Bundle::create();
            b->setValue("consumeAct", partOf(r, r->active()));
            b->setValue("active_id", r->active_id());
            bus().SendMsg(MsgID::CONSUME_ACTIVE_ENTER, b);
        });
    m.Register<my::PBMsgXiaohaoActiveGetRewardRes>(
        my::ID_S2C_XIAOHAO_ACTIVE_GET_REWARD_RES,
        [](MessageId, std::shared_ptr<my::PBMsgXiaohaoActiveGetRewardRes> r) {
            if (!net::NetGameReceive::DataNullChecker(r)) return;
            // The popup is requested before the page's message is posted. showGain copies the
            // rewards, so the popup does not depend on how long this reply lives.
            if (r->has_rewards()) showGain(r->rewards());
            auto b = core::Bundle::create();
            b->setValue("getRewardRes", std::shared_ptr<const my::PBMsgXiaohaoActiveGetRewardRes>(r));
            b->setValue("active_id", r->active_id());
            bus().SendMsg(MsgID::CONSUME_ACTIVE_GET, b);
        });
    forward<my::PBMsgYYActiveRankRes>(m, my::ID_S2C_YY_ACTIVE_RANK_RES,
                                      MsgID::NEWSERVER_RANK_ACTIVE_ENTER, "ActiveRankRes");

    // The exchange shop.
    m.Register<msh::PBMsgChangeShopRes>(
        msh::ID_S2C_CHANGE_SHOP_GOODS_RES, [](MessageId, std::shared_ptr<msh::PBMsgChangeShopRes> r) {
            // This reply has its own check: the goods list must be present, or the problem is
            // logged and the page gets no message. A list that is present but holds no goods
            // passes and is posted empty.
            if (!r || !r->has_goods_list()) {
                engine::Log::error("the exchange shop reply carries no goods");
                return;
            }
            auto b = core::Bundle::create();
            b->setValue("goods", partOf(r, r->goods_list().shop_goods()));
            b->setValue("begainTime", r->begin_tm());
            b->setValue("endTime", r->end_tm());
            b->setValue("vip", partOf(r, r->shop_vip()));
            bus().SendMsg(MsgID::AWARDEXCHANGE_GETSHOPGOODS, b);
        });
    m.Register<msh::PBMsgChangeShopBuyRes>(
        msh::ID_S2C_CHANGE_SHOP_GOODS_BUY_RES, [](MessageId, std::shared_ptr<msh::PBMsgChangeShopBuyRes> r) {
            if (!net::NetGameReceive::DataNullChecker(r)) return;
            auto b = core::Bundle::create();
            // The return code is passed on unjudged and the drop is posted with it whatever the
            // code is, so the listener must look at "code" before it treats "drop" as received.
            b->setValue("code", r->return_code());
            b->setValue("drop", partOf(r, r->drop_list()));
            bus().SendMsg(MsgID::AWARDEXCHANGE_EXCHANGEGOOD, b);
        });

    // Small events.
    m.Register<ma::PBMsgEnterOpenBoxRes>(ma::ID_ENTER_OPEN_BOX_RES, &onOpenBoxEnter);
    m.Register<ma::PBMsgGetOpenBoxAwardRes>(
        ma::ID_GET_OPEN_BOX_AWARD_RES, [](MessageId, std::shared_ptr<ma::PBMsgGetOpenBoxAwardRes> r) {
            if (!net::NetGameReceive::DataNullChecker(r)) return;
            postAwardGet(r->award_index(), r->award_state(), kActiveOpenBox);
        });
    m.Register<ma::PBTimeLimitConsumeEnterRes>(
        ma::ID_TIME_LIMIT_CONSUME_ENTER_RES,
        [](MessageId, std::shared_ptr<ma::PBTimeLimitConsumeEnterRes> r) {
            if (!net::NetGameReceive::DataNullChecker(r)) return;
            auto ext = core::Bundle::create();
            // One running total for the whole event, unlike open box, where "Has" is a vector with
            // a count per award.
            ext->setValue("Has", r->diamond_consume());
            postAwardList(partOf(r, r->award_list()), ext, kActiveTimeLimitConsume);
        });
    m.Register<ma::PBTimeLimitConsumeGetAwardRes>(
        ma::ID_TIME_LIMIT_CONSUME_GET_AWARD_RES,
        [](MessageId, std::shared_ptr<ma::PBTimeLimitConsumeGetAwardRes> r) {
            if (!net::NetGameReceive::DataNullChecker(r)) return;
            postAwardGet(r->award_id(), r->status(), kActiveTimeLimitConsume);
        });
    m.Register<ma::PBMsgRecruitRewardEnterRes>(
        ma::ID_S2C_RECRUIT_REWARD_ENTER_RES,
        [](MessageId, std::shared_ptr<ma::PBMsgRecruitRewardEnterRes> r) {
            if (!net::NetGameReceive::DataNullChecker(r)) return;
            auto ext = core::Bundle::create();
            // The names shift by one currency between reply and bundle: money_times goes under
            // "Gold" and gold_times under "Diamond". Pairing them by matching names would put the
            // diamond count under "Gold".
            ext->setValue("Gold", r->money_times());
            ext->setValue("Diamond", r->gold_times());
            postAwardList(partOf(r, r->awards().award_list()), ext, kActiveRecruitReward);
        });
    m.Register<ma::PBMsgRecruitRewardGetAwardsRes>(
        ma::ID_S2C_RECRUIT_REWARD_GET_AWARD_RES,
        [](MessageId, std::shared_ptr<ma::PBMsgRecruitRewardGetAwardsRes> r) {
            if (!net::NetGameReceive::DataNullChecker(r)) return;
            postAwardGet(r->awards().award_id(), r->awards().obtain_flag(), kActiveRecruitReward);
        });
    // The two soul exchange replies use "Res" with a capital, not the default "res" that forward
    // would fill in.
    forward<ma::PBMsgSoulAddDiamondEnterRes>(m, ma::ID_S2C_SOUL_ADD_DIAMOND_ENTER_RES,
                                             MsgID::AWARD_SOUL_EXCHANGE_ENTER, "Res");
    forward<ma::PBMsgSoulAddDiamondExchangeRes>(m, ma::ID_S2C_SOUL_ADD_DIAMOND_EXCHANGE_RES,
                                                MsgID::AWARD_SOUL_EXCHANGE, "Res");
    forward<mc::PBChristmasTreeEnterRes>(m, mc::ID_CHRISTMAS_TREE_ENTER_RES,
                                         MsgID::CHRISTMAS_TREE_REFRESH);
    m.Register<mc::PBChristmasTreeShakeRes>(
        mc::ID_CHRISTMAS_TREE_SHAKE_RES, [](MessageId, std::shared_ptr<mc::PBChristmasTreeShakeRes> r) {
            // Only result 1 is passed on. With any other result nothing is posted, so a listener
            // does not learn of it from this message. The null check must stay first, since the
            // second test reads the reply.
            if (!net::NetGameReceive::DataNullChecker(r) || r->result() != 1) return;
            auto b = core::Bundle::create();
            b->setValue("type", r->gift_type());
            b->setValue("list", partOf(r, r->drop_list()));
            bus().SendMsg(MsgID::CHRISTMAS_TREE_GETGIFT, b);
        });
    m.Register<mc::PBShakeTimesRes>(
        mc::ID_CHRISTMAS_TREE_SHAKE_TIMES_RES, [](MessageId, std::shared_ptr<mc::PBShakeTimesRes> r) {
            if (!net::NetGameReceive::DataNullChecker(r)) return;
            auto b = core::Bundle::create();
            b->setValue("notify", partOf(r, r->notify()));
            bus().SendMsg(MsgID::CHRISTMAS_SHAKETIME_REFRESH, b);
        });
    m.Register<module_invitecode::PBMsgEasterEggRes>(
        module_invitecode::ID_S2C_EASTER_EGG_RES,
        [](MessageId, std::shared_ptr<module_invitecode::PBMsgEasterEggRes> r) {
            if (!net::NetGameReceive::DataNullChecker(r)) return;
            // No bus message is sent for this reply; the popup is its whole effect. An unset drop
            // list reads as an empty one, so both cases show nothing.
            if (r->drop_list().props_list_size() > 0) showGain(r->drop_list());
        });

    // The two holiday camp events.
    RegisterSnowman(m);
    RegisterDumpling(m);
}

// Gives the activity id of the holiday event that is running, or 0 when neither is. The snow event
// is asked first, so it wins if both are active.
int openHolidayActivity() {
    if (activities::active::proto::ActiveConfigs::IsSnowActive()) return snowmanEvent().activeId;
    if (activities::active::proto::ActiveConfigs::isDumplingActive())
        return dumplingEvent().activeId;
    return 0;
}

}  // namespace

// The popup gets its own copy of the drop, because the caller passes a plain reference into a
// reply that may be released once the handler returns.
void showGain(const module_drop::PBDropList& drop) {
    auto bundle = core::Bundle::create();
    bundle->setValue("props", std::make_shared<module_drop::PBDropList>(drop));
    ui::PanelManager::Instance().ShowPopup("panels/GainPropPopup", bundle);
}

// The struct is built on the first call, so code that runs during static initialization can reach
// it whatever the order of the source files. Callers get a reference to the same object, so a hook
// set through it is the one the lucky cat notice runs.
EventDotHooks& eventDotHooks() {
    static EventDotHooks hooks;
    return hooks;
}

void installEventHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Events, &installReplies);
    // Any nonzero value arms the flag and zero disarms it. Nothing opens at this point; the panel
    // waits for the next offer notice.
    net::netServices().setChangeCatPanel = [](int changePanel) {
        LuckyCatInfo::Instance().ChangeCatPanel = changePanel != 0;
    };
    items::itemsServices().openHolidayActivity = &openHolidayActivity;
    // Both item entries ignore the bundle they are given and only send the request for the event's
    // info.
    items::ItemEntries::set(items::entry::SnowMan,
                            [](core::BundlePtr) { event_request::GetSnowInfoReq(); });
    items::ItemEntries::set(items::entry::Dumpling,
                            [](core::BundlePtr) { event_request::GetDumplingInfoReq(); });
    // The next account starts with none of this one's events, offer or open-panel flag.
    app::addLogoutHook("events", app::LogoutStage::Caches, [] {
        resetHolidayData();
        LuckyCatInfo::clearInstance();
        AwardTemplateFestivalLight::clearHeldWords();
    });
    // Filed under its own name but in the same logout stage as the hook above, so the order of the
    // two should not be relied on.
    app::addLogoutHook("holiday rank lists", app::LogoutStage::Caches, &ActiveRankList::ClearGroups);
}

}  // namespace features::events

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
// The variable exists only so that its initializer runs at program start and files the reset. The
// reset assigns over the existing struct instead of replacing it, so references already taken stay
// valid, but the hooks in it are empty until they are installed again.
[[maybe_unused]] const bool kFiledEventDotHooks = features::base::services().onReset(
    "features::EventDotHooks", [] { features::events::eventDotHooks() = {}; });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
// The slot table is given the accessor's address and a member pointer, not the struct itself, so
// building the table needs no instance at hand. A hook added to the struct needs its own slot line
// here, with the module that installs it.
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::events::EventDotHooks>("features::EventDotHooks",
                                                     &features::events::eventDotHooks)
        .slot("afterLuckyCatOffer", "features/home",
              &features::events::EventDotHooks::afterLuckyCatOffer)
        .declare();
});
}  // namespace
