// The shop world: the goods shop (normal and mystical stock with purchase limits, a paid
// mystical refresh with a daily count that VIP purchases raise, jewel goods one of which a VIP
// purchase opens) and the card draw (a free normal draw with its count
// and countdown, a free diamond draw on its own countdown, draw tickets, gold prices, the hero
// package limit). Draws grant from a fixed pool in order, so a road knows what it gets.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "testing/server/world/game_world.h"
#include "testing/server/world/record_window.h"

namespace module_shop {
class PBMsgShopCardsInfoRes;
class PBShopGoodsList;
}
namespace module_drop {
class PBConsume;
}

namespace testserver {

class GuildWorld;

// The sample's lacquered box, opened with its key 20821 (sold by the goods shop), and the arena
// shop's refresh token.
inline constexpr std::int32_t kSampleBoxItem = 20820;
inline constexpr std::int32_t kSampleBoxKeyItem = 20821;
inline constexpr std::int32_t kArenaShopToken = 20813;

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

// A currency shop: the value type its goods are priced in, its refresh (one token item when the
// account holds one, else gold; a gold price of 0 takes tokens only) and its stocks, the next
// one taken at each renewal or paid refresh.
struct CurrencyShopSettings {
    std::int32_t shopType = 0;
    std::int32_t currency = 0;
    std::int32_t refreshToken = 0;
    std::int32_t refreshGold = 20;
    std::vector<std::vector<ShopOffer>> stocks;
};

struct ShopWorldSettings {
    // The goods shop's common stock: the lacquered box 20820 and its key 20821 among them, the
    // key the offer the bag's offer request (2624) finds for a box bought without it.
    std::vector<ShopOffer> common = {{1, 2, 20001, 1, 3, 50, 5}, {2, 2, 40001, 2, 2, 1000, 10},
                                     {3, 2, kSampleBoxKeyItem, 1, 3, 30, 5}, {4, 2, kSampleBoxItem, 1, 3, 40, 5}};
    std::vector<ShopOffer> mystical = {{101, 2, 40002, 1, 3, 80, 1}, {102, 2, 50001, 1, 2, 3000, 1}};
    std::vector<ShopOffer> mysticalAfterRefresh = {{103, 2, 60002, 1, 3, 120, 1}};
    std::int32_t refreshPrice = 20;  // gold
    std::int32_t refreshesPerDay = 3;
    // The normal tab's locked jewel goods open to a VIP purchase from this VIP level.
    std::int32_t jewelVipLevel = 3;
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
    // The currency shops: arena (honour), guild (contribution), military exam (prestige), gem
    // melt (beads) and pet melt (pet souls); each stock lasts this long before it renews.
    std::vector<CurrencyShopSettings> currencyShops = {
        {3, 17, 20813, 20, {{{301, 2, 40002, 1, 17, 100, 2}, {302, 2, 20001, 2, 17, 60, 5}},
                            {{303, 2, 40003, 1, 17, 150, 1}, {304, 2, 40001, 3, 17, 40, 5}}}},
        {4, 26, 20815, 20, {{{401, 2, 40004, 1, 26, 50, 2}, {402, 2, 20002, 2, 26, 30, 5}},
                            {{403, 2, 40003, 1, 26, 80, 1}}}},
        {8, 34, 20814, 20, {{{801, 2, 40002, 1, 34, 80, 2}, {802, 2, 20001, 1, 34, 40, 5}},
                            {{803, 2, 40004, 1, 34, 120, 1}}}},
        {9, 39, 20816, 20, {{{901, 2, 21707, 1, 39, 60, 3}, {902, 2, 40001, 2, 39, 20, 5}},
                            {{903, 2, 21708, 1, 39, 200, 1}}}},
        {10, 42, 20816, 20, {{{1001, 2, 21707, 1, 42, 50, 3}, {1002, 2, 20001, 1, 42, 30, 5}},
                             {{1003, 2, 21708, 1, 42, 180, 1}}}},
    };
    std::int32_t currencyRenewSeconds = 7200;
    // The server's clock in Unix milliseconds; empty: the world's fixed time.
    std::function<std::uint64_t()> clockMs;
};

// One purchase or refresh of a currency shop, as a road checks it on the server.
struct CurrencyShopEvent {
    std::string account;
    std::int32_t shopType = 0;
    std::int32_t goodsId = 0;     // 0: a refresh
    std::int32_t paidType = 0;    // the value type paid, or the token item of a refresh
    std::int64_t paid = 0;
    std::int64_t left = 0;        // what the account holds of it afterwards
};

class ShopWorld : public WorldModule {
public:
    explicit ShopWorld(GameWorld& world, ShopWorldSettings settings = {});
    std::string name() const override { return "shop"; }
    // The soul-box rolls the account made (1 or 10 each), in order.
    std::vector<std::int32_t> soulBoxRolls(const std::string& account) const;
    // The draws the account made, by eCardShopType, in order.
    std::vector<std::int32_t> draws(const std::string& account) const;
    // Every draw and every soul-box roll the account made, kept or not.
    std::size_t drawCount(const std::string& account) const;
    std::size_t soulBoxRollCount(const std::string& account) const;
    // From now on each account's draws and soul-box rolls keep only their last `count` entries
    // (0: every one).
    void keepDraws(std::size_t count);
    // The currency shops' purchases and refreshes the record keeps, in order;
    // currencyShopEventsFrom reads those numbered `first` and on, and keepCurrencyShopEvents
    // bounds the record, as GameWorld's refusals.
    std::vector<CurrencyShopEvent> currencyShopEvents() const;
    std::vector<CurrencyShopEvent> currencyShopEventsFrom(std::size_t first,
                                                          std::size_t* from = nullptr) const;
    void keepCurrencyShopEvents(std::size_t count);
    // What the VIP purchases change here: more mystical refreshes left today, and the locked
    // jewel goods opened for good. Each answers with the goods shop's reply as the shop screen
    // takes it, on the tab that shows the change.
    Reply addRefreshes(Session& session, std::int32_t count);
    Reply unlockJewels(Session& session);
    bool jewelsUnlocked(const std::string& account) const;
    std::int32_t jewelVipLevel() const { return m_settings.jewelVipLevel; }

private:
    struct Account {
        std::map<std::int32_t, std::int32_t> bought;  // goods id → purchases
        bool mysticalRefreshed = false;
        bool jewelsUnlocked = false;
        std::int32_t refreshesLeft = -1;
        std::int32_t normalFreeLeft = -1;
        std::uint64_t normalFreeAtMs = 0;
        std::uint64_t diamondFreeAtMs = 0;
        std::int32_t diamondTimes = -1;
        std::size_t nextPrize = 0;
        RecordWindow<std::int32_t> draws;
        bool soulBoxRefreshed = false;
        std::size_t nextSoul = 0;
        RecordWindow<std::int32_t> soulBoxRolls;
        // Each currency shop's stock by shop type: which of its stocks, what of it was bought,
        // and when it renews (0: not shown yet).
        struct CurrencyStock {
            std::size_t index = 0;
            std::map<std::int32_t, std::int32_t> bought;
            std::uint64_t renewAtMs = 0;
        };
        std::map<std::int32_t, CurrencyStock> currency;
    };
    Account& account(const PlayerState& player);
    std::uint64_t nowMs() const;
    module_shop::PBMsgShopCardsInfoRes cardsInfo(const PlayerState& player, Account& a) const;
    // The goods shop's reply (2562) from the account's state.
    std::string goodsFrame(const PlayerState& player, Account& a, std::int32_t shopType, std::int32_t tagsFlag,
                           std::int32_t refreshFlag) const;
    Reply onGoods(Session&, const ClientFrame&);
    Reply onBuy(Session&, const ClientFrame&);
    Reply onRefresh(Session&, const ClientFrame&);
    Reply onDraw(Session&, const ClientFrame&);
    Reply onCardsInfo(Session&, const ClientFrame&);
    Reply onSoulBoxEnter(Session&, const ClientFrame&);
    Reply onSoulBoxRefresh(Session&, const ClientFrame&);
    Reply onSoulBoxRoll(Session&, std::int32_t rolls);
    // The currency shops' goods (2569), purchase (2571) and paid refresh (2587).
    const CurrencyShopSettings* currencyShop(std::int32_t shopType) const;
    // The shop a request names, or none with the refusal: no such shop, or the guild's outside
    // a guild.
    const CurrencyShopSettings* currencyShopFor(const PlayerState& player, std::int32_t shopType,
                                                Reply& refusal) const;
    GuildWorld* guilds() const;
    Account::CurrencyStock& currencyStock(Account& a, const CurrencyShopSettings& shop);
    void fillCurrencyGoods(const PlayerState& player, const CurrencyShopSettings& shop,
                           const Account::CurrencyStock& stock, module_shop::PBShopGoodsList& goods,
                           module_drop::PBConsume& refresh) const;
    Reply onCurrencyGoods(Session&, const ClientFrame&);
    Reply onCurrencyBuy(Session&, const ClientFrame&);
    Reply onCurrencyRefresh(Session&, const ClientFrame&);
    // The common offer of one item (2624) and its purchase from where the player stands (2626);
    // goods this world does not sell go on to the handler installed before it.
    Reply onItemOffer(Session&, const ClientFrame&);
    Reply onItemBuy(Session&, const ClientFrame&);

    GameWorld& m_world;
    ShopWorldSettings m_settings;
    mutable std::mutex m_mutex;
    std::map<std::string, Account> m_accounts;
    RecordWindow<CurrencyShopEvent> m_currencyEvents;
    std::size_t m_keptDraws = 0;  // 0: every draw and roll is kept
    GameWorld::Handler m_itemBuyBefore;
};

}  // namespace testserver
