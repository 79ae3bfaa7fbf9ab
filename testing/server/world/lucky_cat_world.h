// The lucky cat's silver purchase: each account buys silver with gold a number of times a day
// that its VIP level sets. The offer (2576, answered by the notice 2578) carries the prices, the
// silver of one purchase, the purchases made and allowed, the next VIP level that allows more and
// the bonus event: each day on the world's clock the bonus runs in its windows and is announced
// for the next one between them. A purchase (2577, or one VIP purchase) takes the
// gold of every purchase asked, adds each purchase's silver times a fixed critical factor (taken
// in turn from a sample cycle, one of them above 9) and the bonus, answers 2579 and sends the
// gold and silver; too few purchases left or too little gold is refused, changing nothing.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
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

    // The daily bonus windows, in seconds of the day (UTC): the lunch and evening hours, and what
    // a purchase in one of them adds.
    struct BonusWindow {
        std::int32_t begin = 0;
        std::int32_t end = 0;
    };
    static const std::vector<BonusWindow>& bonusWindows();
    static constexpr std::int32_t kBonusPercent = 50;
    // The bonus event at a time (Unix seconds): running with its seconds left inside a window,
    // else waiting for the next one; the next time is the start of the window after now.
    static Bonus bonusAt(std::int64_t nowSeconds);

    explicit LuckyCatWorld(GameWorld& world);
    std::string name() const override { return "luckycat"; }

    // From now on every offer carries this bonus and every purchase adds it, whatever the clock.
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
    Bonus bonusNow() const;

    GameWorld& m_world;
    mutable std::mutex m_mutex;
    std::optional<Bonus> m_fixedBonus;
    std::map<std::string, std::int32_t> m_bought;
    std::map<std::string, std::size_t> m_nextCrit;
};

}  // namespace testserver
