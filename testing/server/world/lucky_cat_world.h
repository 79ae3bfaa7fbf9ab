// The lucky cat's silver purchase: each account buys silver with gold a number of times a day
// that its VIP level sets. The offer (2576, answered by the notice 2578) carries the prices, the
// silver of one purchase, the purchases made and allowed, the next VIP level that allows more and
// the bonus when the world has one switched on. A purchase (2577, or one VIP purchase) takes the
// gold of every purchase asked, adds each purchase's silver times a fixed critical factor (taken
// in turn from a sample cycle, one of them above 9) and the bonus, answers 2579 and sends the
// gold and silver; too few purchases left or too little gold is refused, changing nothing.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace testserver {

class LuckyCatWorld : public WorldModule {
public:
    static constexpr std::int32_t kGoldPerPurchase = 20;
    static constexpr std::int32_t kSilverPerPurchase = 10000;
    // The critical factors the purchases take in turn.
    static const std::vector<std::int32_t>& critCycle();
    // Purchases a day at a VIP level; the highest level counted.
    static std::int32_t purchasesAt(std::int32_t vipLevel);
    static constexpr std::int32_t kTopVipLevel = 15;

    struct Bonus {
        std::int32_t status = 0;  // 0: no bonus event
        std::int32_t leftSeconds = 0;
        std::int32_t nextTime = 0;  // Unix seconds of the next bonus
        std::int32_t addPercent = 0;
    };

    explicit LuckyCatWorld(GameWorld& world);
    std::string name() const override { return "luckycat"; }

    // The bonus every later offer carries and every later purchase adds.
    void setBonus(Bonus bonus);
    // The purchases the account made today.
    std::int32_t purchases(const std::string& account) const;
    // Makes `count` purchases for the player (2577's answer, or one VIP purchase): the reply
    // 2579 and the gold and silver notice, or the refusal with nothing changed.
    Reply buy(Session& session, std::int32_t count);
    // A new day: the account's purchases start again from none.
    void startDay(const std::string& account);

private:
    Reply onOffer(Session&, const ClientFrame&);
    Reply onBuy(Session&, const ClientFrame&);
    std::string offerFrame(const PlayerState& player) const;

    mutable std::mutex m_mutex;
    Bonus m_bonus;
    std::map<std::string, std::int32_t> m_bought;
    std::map<std::string, std::size_t> m_nextCrit;
};

}  // namespace testserver
