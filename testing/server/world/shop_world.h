// The shop world: the goods shop (normal and mystical stock with purchase limits, a paid
// mystical refresh with a daily count) and the card draw (a free normal draw with its count
// and countdown, a free diamond draw on its own countdown, draw tickets, gold prices, the hero
// package limit). Draws grant from a fixed pool in order, so a road knows what it gets.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "testing/server/world/game_world.h"

namespace module_shop {
class PBMsgShopCardsInfoRes;
}

namespace testserver {

struct ShopOffer {
    std::int32_t goodsId = 0;
    std::int32_t propsType = 2;  // what one purchase gives
    std::int32_t itemId = 0;
    std::int32_t count = 1;
    std::int32_t priceType = 3;  // the numerical value paid (gold)
    std::int32_t price = 0;
    std::int32_t limit = 0;
};

struct ShopDrawPrize {
    std::int32_t propsType = 2;  // 4: a hero
    std::int32_t id = 0;
    std::int32_t count = 1;
};

struct ShopWorldSettings {
    std::vector<ShopOffer> common = {{1, 2, 20001, 1, 3, 50, 5}, {2, 2, 40001, 2, 2, 1000, 10}};
    std::vector<ShopOffer> mystical = {{101, 2, 40002, 1, 3, 80, 1}, {102, 2, 50001, 1, 2, 3000, 1}};
    std::vector<ShopOffer> mysticalAfterRefresh = {{103, 2, 60002, 1, 3, 120, 1}};
    std::int32_t refreshPrice = 20;  // gold
    std::int32_t refreshesPerDay = 3;
    std::int32_t mysticalRenewSeconds = 3600;
    std::int32_t normalFreePerDay = 5;
    std::int32_t normalFreeCooldown = 600;  // seconds after a free normal draw
    std::int32_t diamondFreeCooldown = 86400;
    std::int32_t normalOnePrice = 10000;   // silver
    std::int32_t normalTenPrice = 90000;   // silver
    std::int32_t diamondOnePrice = 280;    // gold
    std::int32_t diamondTenPrice = 2520;   // gold
    std::int32_t diamondGuarantee = 9;
    // Drawn in turn, one prize a draw.
    std::vector<ShopDrawPrize> pool = {{4, 1003, 1}, {2, 40001, 3}, {4, 1004, 1}, {2, 40002, 1},
                                       {5, 50001, 2}, {2, 20001, 2}, {4, 1005, 1}, {2, 20002, 1},
                                       {2, 40001, 1}, {2, 40002, 2}};
    std::vector<std::int32_t> showcase = {1001, 1002, 1003, 1004, 1005};
    // The soul box: open from this VIP level; the box (goods type, hero id) before and after a
    // paid refresh, in the server's order; the prices in gold; the seconds until the box changes
    // by itself; the souls rolled in turn (soul id, count), one a roll.
    std::int32_t soulBoxVipLevel = 5;
    // The soul box holds orange and red heroines only (the sample's 1006 to 1010).
    std::vector<std::pair<std::int32_t, std::int32_t>> soulBox = {{2, 1009}, {1, 1010}, {3, 1007}, {2, 1008}, {2, 1006}};
    std::vector<std::pair<std::int32_t, std::int32_t>> soulBoxAfterRefresh = {{1, 1008}, {2, 1010}, {2, 1006}, {2, 1007}};
    std::int32_t soulBoxOnePrice = 300;
    std::int32_t soulBoxTenPrice = 2700;
    std::int32_t soulBoxRefreshPrice = 50;
    std::int32_t soulBoxRenewSeconds = 600;
    std::vector<std::pair<std::int32_t, std::int32_t>> soulBoxRolls = {{3008, 5}, {3010, 2}, {3006, 3}, {3009, 4}};
};

class ShopWorld : public WorldModule {
public:
    explicit ShopWorld(GameWorld& world, ShopWorldSettings settings = {});
    std::string name() const override { return "shop"; }
    // The soul-box rolls the account made (1 or 10 each), in order.
    std::vector<std::int32_t> soulBoxRolls(const std::string& account) const;
    // The draws the account made, by eCardShopType, in order.
    std::vector<std::int32_t> draws(const std::string& account) const;

private:
    struct Account {
        std::map<std::int32_t, std::int32_t> bought;  // goods id → purchases
        bool mysticalRefreshed = false;
        std::int32_t refreshesLeft = -1;
        std::int32_t normalFreeLeft = -1;
        std::uint64_t normalFreeAtMs = 0;
        std::uint64_t diamondFreeAtMs = 0;
        std::int32_t diamondTimes = -1;
        std::size_t nextPrize = 0;
        std::vector<std::int32_t> draws;
        bool soulBoxRefreshed = false;
        std::size_t nextSoul = 0;
        std::vector<std::int32_t> soulBoxRolls;
    };
    Account& account(const PlayerState& player);
    std::uint64_t nowMs() const;
    module_shop::PBMsgShopCardsInfoRes cardsInfo(const PlayerState& player, Account& a) const;
    Reply onGoods(Session&, const ClientFrame&);
    Reply onBuy(Session&, const ClientFrame&);
    Reply onRefresh(Session&, const ClientFrame&);
    Reply onDraw(Session&, const ClientFrame&);
    Reply onCardsInfo(Session&, const ClientFrame&);
    Reply onSoulBoxEnter(Session&, const ClientFrame&);
    Reply onSoulBoxRefresh(Session&, const ClientFrame&);
    Reply onSoulBoxRoll(Session&, std::int32_t rolls);

    GameWorld& m_world;
    ShopWorldSettings m_settings;
    mutable std::mutex m_mutex;
    std::map<std::string, Account> m_accounts;
};

}  // namespace testserver
