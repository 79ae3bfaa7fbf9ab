// The lucky cat: the offer of buying silver with gold as the server last sent it, and the
// purchase in flight. A purchase holds the role updates (local message 30) so that the top bar
// counts up only once the cat has paid out; every hold is counted and given back by the cat's
// end, by a refusal or by a time-out, so the updates never stay held.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/subscription.h"
#include "net/pending_request.h"

namespace module_shop {
class PBMsgMoneyGoodsInfoNotify;
}

namespace features::events {

class LuckyCatInfo {
public:
    static LuckyCatInfo& Instance();
    // Back to no offer (logout: the next account must not see this one's limits).
    static void clearInstance();

    bool IsInit = false;
    int32_t costGold = 0;
    int32_t costGold10 = 0;
    int32_t obtainMoney = 0;
    int32_t leftLuckyTimes = 0;
    int32_t maxLuckyTimes = 10;
    int32_t nextVip = 0;
    int32_t nextLuckyNum = 0;
    // The next offer notice opens the panel (set by the request that asks for it).
    bool ChangeCatPanel = false;

    // A cost or drop list that is absent keeps the earlier value.
    void Refresh(const module_shop::PBMsgMoneyGoodsInfoNotify& notify);
    // What the multiple button buys: the purchases left, at most 10.
    int32_t luckyTimes() const;
};

// The texts of the panel for the offer: which notice key shows and whether the VIP line does.
struct LuckyCatTexts {
    const char* notifyKey = "";      // "LuckyCat_NotifyLeftTimes" or "..._NotifyNoLeftTimes"
    const char* vipKey = nullptr;    // "LuckyCat_NotifyVip", "..._NotifyFullVip" or none
    bool showGetMoney = false;
};
LuckyCatTexts luckyCatTexts(const LuckyCatInfo& info);
// A cost shows red when the player's gold and gold volume do not reach it.
bool luckyCatCostRed(int64_t gold, int64_t goldVol, int64_t cost);

class LuckyCatPurchase {
public:
    // `timeoutSeconds` on unscaled time: a purchase with neither reply nor refusal by then gives
    // its hold back.
    explicit LuckyCatPurchase(double timeoutSeconds = 10);
    ~LuckyCatPurchase();
    LuckyCatPurchase(const LuckyCatPurchase&) = delete;
    LuckyCatPurchase& operator=(const LuckyCatPurchase&) = delete;

    // Holds the role updates and sends 2577 for `times` purchases; false, with nothing sent,
    // while a purchase is on its way.
    bool buy(int32_t times);
    // The cat finished paying out one purchase: its hold is given back.
    void onFinish();
    // The cat stands again: the hold of every purchase whose reply came is given back (a new
    // purchase cuts the cat's reward short, so one end may stand for several purchases).
    void releaseAnswered();
    // Gives back the hold of a purchase whose reply did not come in time; call once a frame.
    void update();

    bool inFlight() const { return m_guard.pending(); }
    int holds() const { return m_holds; }

private:
    void take();
    void give();

    net::PendingRequest m_guard;
    bool m_awaiting = false;  // the in-flight purchase's hold not yet handed to the cat
    int m_holds = 0;
    engine::Subscriptions m_subs;
};

}  // namespace features::events
