/*
 * Builds the request message of each event action and hands it, with its message id, to
 * net::sendRequest, whose bool goes straight back to the caller. Nothing is kept between calls: a
 * request that carries no choice sends an empty body, and the others copy their arguments into the
 * protobuf fields as given. Ranges and limits are therefore the caller's business, as is
 * remembering any value that an earlier reply supplied. Id and body type must be changed together,
 * because the pairing is written out by hand in each function.
 */
#include "features/events/event_requests.h"

#include "net/send_request.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_active_yy.pb.h"
#include "protocol/module_christmas_tree.pb.h"
#include "protocol/module_shop.pb.h"

namespace features::events::event_request {

namespace {
namespace ma = module_active;
namespace my = module_active_yy;
}  // namespace

bool onHappyRollEnterReq() {
    return net::sendRequest(ma::ID_C2S_HAPPY_ROLL_ENTER_REQ, ma::PBMsgHappyRollEnterReq{});
}
// The type is sent as it comes, so the caller must pass 1 for one roll or 2 for ten.
bool onHappyRollStartRep(int32_t type) {
    ma::PBMsgHappyRollStartRollReq req;
    req.set_roll_type(type);
    return net::sendRequest(ma::ID_C2S_HAPPY_ROLL_START_ROLL_REQ, req);
}
// Box indexes start at 1 here, matching event_rules::boxLook; a 0-based loop counter needs 1 added
// first.
bool onHappyRollGetBoxReq(int32_t index) {
    ma::PBMsgHappyRollGetBoxAwardReq req;
    req.set_box_index(index);
    return net::sendRequest(ma::ID_C2S_HAPPY_ROLL_GET_BOX_AWARD_REQ, req);
}
bool onEnterLuckyWheel() {
    return net::sendRequest(ma::ID_C2S_LUCKY_WHEEL_ENTER_REQ, ma::PBMsgLuckyWheelEnterReq{});
}
// The earlier wheel has its own ids and body types, so its calls can't stand in for the happy roll
// ones.
bool onStarLuckyWheel() {
    return net::sendRequest(ma::ID_C2S_LUCKY_WHEEL_START_PlAY_REQ,
                            ma::PBMsgLuckyWheelStartPlayerReq{});
}

bool GetKitchenInfo() {
    return net::sendRequest(ma::ID_S2C_EMPEROR_KITCHEN_REQ, ma::PBMsgEmperorKitchenReq{});
}
// The body names no window, so the caller can't choose which meal to take.
bool Kitchen() {
    return net::sendRequest(ma::ID_C2S_EMPEROR_KITCHEN_OBTAIN_REQ,
                            ma::PBMsgEmperorKitchenObtainReq{});
}

bool onEnterCornucopiaReq() {
    return net::sendRequest(ma::ID_C2S_INVEST_INFO_REQ, ma::PBMsgInvestInfoReq{});
}
// Buying and previewing both identify the cornucopia by its props id, whereas claiming and
// replenishing take a day's index. All are int32_t, so the compiler won't notice a mix-up.
bool onBuyCornucopiaReq(int32_t id) {
    ma::PBMsgInvestReq req;
    req.set_props_id(id);
    return net::sendRequest(ma::ID_C2S_INVEST_REQ, req);
}
bool onCornucopiaGetAwardsReq(int32_t index) {
    ma::PBMsgInvestObtainReq req;
    req.set_index(index);
    return net::sendRequest(ma::ID_C2S_INVEST_OBTAIN_REQ, req);
}
bool onCornucopiaPreviewReq(int32_t id) {
    ma::PBMsgInvestPreviewInfoReq req;
    req.set_props_id(id);
    return net::sendRequest(ma::ID_C2S_INVEST_PREVIEW_INFO_REQ, req);
}
// It takes the same kind of index as the ordinary claim but travels under its own id and body, so
// a missed day can't be made up through onCornucopiaGetAwardsReq.
bool onCornucopiaReSignReq(int32_t index) {
    ma::PBMsgInvestReplenishSignReq req;
    req.set_index(index);
    return net::sendRequest(ma::ID_C2S_INVEST_REPLENISH_SIGN_REQ, req);
}

bool onLanternEnterReq() {
    return net::sendRequest(ma::ID_C2S_OPEN_LANTERN_INFO_REQ, ma::PBMsgLanternInfoReq{});
}
// Asks for the cost only; opening is the separate onOpenLanternReq, which has to be given the same
// index for the cost shown to apply.
bool onOpenLanternCostReq(int32_t index) {
    ma::PBMsgOpenLanternConsumeReq req;
    req.set_index(index);
    return net::sendRequest(ma::ID_C2S_OPEN_LANTERN_CONSUME_REQ, req);
}
bool onOpenLanternReq(int32_t index) {
    ma::PBMsgOpenLanternReq req;
    req.set_index(index);
    return net::sendRequest(ma::ID_C2S_OPEN_LANTERN_REQ, req);
}
// This is the id of a word collecting task, not a lantern index as in the two requests above.
bool onLanternExchangeAwardReq(int32_t taskId) {
    ma::PBMsgLanternExchangeAwardReq req;
    req.set_words_collect_task_id(taskId);
    return net::sendRequest(ma::ID_C2S_OPEN_LANTERN_EXCHANGE_REQ, req);
}

bool onEnterFair() {
    return net::sendRequest(ma::ID_C2S_ENTER_TEMPLE_FAIR_REQ, ma::PBMsgEnterTempleFairReq{});
}
// No version is stored here, so the page has to keep the one from its last enter reply and pass it
// in.
bool onGoToNextArena(int32_t version) {
    ma::PBMsgTempleFairGoReq req;
    req.set_version(version);
    return net::sendRequest(ma::ID_C2S_TEMPLE_FAIR_GO_REQ, req);
}

bool CusumeActiveEnter(int32_t activeId) {
    my::PBMsgXiaohaoActiveGetInfoReq req;
    req.set_active_id(activeId);
    return net::sendRequest(my::ID_C2S_XIAOHAO_ACTIVE_GET_INFO_REQ, req);
}
// A goal is addressed by both ids; activeId has to be the one the goals were requested with in
// CusumeActiveEnter.
bool ConsumeActiveGet(int32_t activeId, int32_t goalId) {
    my::PBMsgXiaohaoActiveGetRewardReq req;
    req.set_active_id(activeId);
    req.set_goal_id(goalId);
    return net::sendRequest(my::ID_C2S_XIAOHAO_ACTIVE_GET_REWARD_REQ, req);
}
bool RankActiveEnter() {
    return net::sendRequest(my::ID_C2S_YY_ACTIVE_RANK_REQ, my::PBMsgYYActiveRankReq{});
}

bool onGetExchangeProps() {
    return net::sendRequest(module_shop::ID_C2S_CHANGE_SHOP_GOODS_REQ,
                            module_shop::PBMsgChangeShopReq{});
}
// No limit is tested here. AwardExchangeItem::ExchangeItem checks that exchanges are left before
// it offers the alert that leads to this call.
bool onExchangeGoods(int32_t goodsId, int32_t num) {
    module_shop::PBMsgChangeShopBuyReq req;
    req.set_goods_id(goodsId);
    req.set_buy_num(num);
    return net::sendRequest(module_shop::ID_C2S_CHANGE_SHOP_GOODS_BUY_REQ, req);
}

bool LucklyCatActiveInfoReq() {
    return net::sendRequest(ma::ID_C2S_BUY_MONEY_ENTER_REQ, ma::PBMsgBuyMoneyEnterReq{});
}
// Despite the parameter's name the value is sent as award_id, so pass the award's id and not its
// place in the list.
bool LucklyCatActiveTake(int32_t indexId) {
    ma::PBMsgBuyMoneyGetAwardsReq req;
    req.set_award_id(indexId);
    return net::sendRequest(ma::ID_C2S_BUY_MONEY_OBTAIN_AWARD_REQ, req);
}

bool OpenBoxEnter() {
    return net::sendRequest(ma::ID_ENTER_OPEN_BOX_REQ, ma::PBMsgEnterOpenBoxReq{});
}
// This one does send a position, award_index, unlike the award ids of the neighbouring events.
bool OpenBoxGetAward(int32_t index) {
    ma::PBMsgGetOpenBoxAwardReq req;
    req.set_award_index(index);
    return net::sendRequest(ma::ID_GET_OPEN_BOX_AWARD_REQ, req);
}
bool LimitConsumeEnter() {
    return net::sendRequest(ma::ID_TIME_LIMIT_CONSUME_ENTER_REQ, ma::PBTimeLimitConsumeEnterReq{});
}
bool LimitConsumeGetAward(int32_t awardId) {
    ma::PBTimeLimitConsumeGetAwardReq req;
    req.set_award_id(awardId);
    return net::sendRequest(ma::ID_TIME_LIMIT_CONSUME_GET_AWARD_REQ, req);
}
bool RecruitRewardEnter() {
    return net::sendRequest(ma::ID_C2S_RECRUIT_REWARD_ENTER_REQ, ma::PBMsgRecruitRewardEnterReq{});
}
// Both parameters are int32_t, so swapped arguments would compile and send the type as the award
// id.
bool RecruitRewardTake(int32_t awardId, int32_t type) {
    ma::PBMsgRecruitRewardGetAwardsReq req;
    req.set_award_id(awardId);
    req.set_props_type(type);
    return net::sendRequest(ma::ID_C2S_RECRUIT_REWARD_GET_AWARD_REQ, req);
}
bool HalfSoulExchangeEnter() {
    return net::sendRequest(ma::ID_C2S_SOUL_ADD_DIAMOND_ENTER_REQ,
                            ma::PBMsgSoulAddDiamondEnterReq{});
}
bool HalfSoulExchange(int32_t id) {
    ma::PBMsgSoulAddDiamondExchangeReq req;
    req.set_goods_id(id);
    return net::sendRequest(ma::ID_C2S_SOUL_ADD_DIAMOND_EXCHANGE_REQ, req);
}
bool onEnterChristmasTree() {
    return net::sendRequest(module_christmas_tree::ID_CHRISTMAS_TREE_ENTER_REQ,
                            module_christmas_tree::PBChristmasTreeEnterReq{});
}
bool onShakeChristmasTree(int32_t treeId) {
    module_christmas_tree::PBChristmasTreeShakeReq req;
    req.set_christmas_tree_id(treeId);
    return net::sendRequest(module_christmas_tree::ID_CHRISTMAS_TREE_SHAKE_REQ, req);
}
// The body is empty: the shake times are asked for without naming a tree.
bool onShakeTimeReq() {
    return net::sendRequest(module_christmas_tree::ID_CHRISTMAS_TREE_SHAKE_TIMES_REQ,
                            module_christmas_tree::PBShakeTimesReq{});
}

}  // namespace features::events::event_request
