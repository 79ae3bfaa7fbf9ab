// The request builders of the operation events: the lucky wheel, the kitchen, the cornucopia,
// the lanterns, the temple fair, the consume and rank events, the exchange shop and the small
// events. Each queues its message without waiting for a reply id; the replies come back through
// the handlers of event_handlers.h.
#pragma once

#include <cstdint>

namespace features::events::event_request {

// The lucky wheel (happy roll): 11441, 11443 (1 one roll, 2 ten rolls), 11445 (1-based box).
bool onHappyRollEnterReq();
bool onHappyRollStartRep(int32_t type);
bool onHappyRollGetBoxReq(int32_t index);
// The earlier wheel: 11409 and 11411, empty bodies.
bool onEnterLuckyWheel();
bool onStarLuckyWheel();

// The kitchen: 11304 its windows, 11306 eat.
bool GetKitchenInfo();
bool Kitchen();

// The cornucopia: 11448 info, 11450 buy, 11452 claim a day, 11454 preview, 11456 replenish.
bool onEnterCornucopiaReq();
bool onBuyCornucopiaReq(int32_t id);
bool onCornucopiaGetAwardsReq(int32_t index);
bool onCornucopiaPreviewReq(int32_t id);
bool onCornucopiaReSignReq(int32_t index);

// The lanterns (each under both of its names): 11390 info, 11388 cost, 11386 open, 11392
// exchange a word task.
bool onLanternEnterReq();
bool onOpenLanternCostReq(int32_t index);
bool onOpenLanternReq(int32_t index);
bool onLanternExchangeAwardReq(int32_t taskId);
inline bool onEnterYXLantern() { return onLanternEnterReq(); }
inline bool onOpenCostInfo(int32_t index) { return onOpenLanternCostReq(index); }
inline bool onOpenLantern(int32_t index) { return onOpenLanternReq(index); }
inline bool onWordCollectAward(int32_t taskId) { return onLanternExchangeAwardReq(taskId); }

// The temple fair: 11394 enter, 11396 roll with the version of the last enter reply.
bool onEnterFair();
bool onGoToNextArena(int32_t version);

// The consume event: 16131 info, 16133 claim a goal; the rank event: 16135.
bool CusumeActiveEnter(int32_t activeId);
bool ConsumeActiveGet(int32_t activeId, int32_t goalId);
bool RankActiveEnter();

// The exchange shop: 2633 its goods, 2641 exchange.
bool onGetExchangeProps();
bool onExchangeGoods(int32_t goodsId, int32_t num);

// The lucky cat's award list: 11371, 11373.
bool LucklyCatActiveInfoReq();
bool LucklyCatActiveTake(int32_t indexId);

// Small events.
bool OpenBoxEnter();
bool OpenBoxGetAward(int32_t index);
bool LimitConsumeEnter();
bool LimitConsumeGetAward(int32_t awardId);
bool RecruitRewardEnter();
bool RecruitRewardTake(int32_t awardId, int32_t type);
bool HalfSoulExchangeEnter();
bool HalfSoulExchange(int32_t id);
bool onEnterChristmasTree();
bool onShakeChristmasTree(int32_t treeId);
bool onShakeTimeReq();

}  // namespace features::events::event_request
