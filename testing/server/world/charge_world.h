// The charge world: the charge page's products, the month card and the daily gift; the VIP page
// with its level awards; the first-charge gift. A payment is credited only when the client's
// completion report (1077) can be matched with an order the payment store reports as paid (the
// store stand-in's record: the custom information naming the role's user id, the product and the
// amount in minor units): the report alone, a forged one, one for an unpaid or unknown product,
// another role's order, or one already credited credits nothing. A credit adds the diamonds and
// the VIP experience, raises the VIP level by the table of thresholds (never lowers it), and is
// followed by the charge notice, the numerical notice, the VIP extras of the sign-in days the new
// level opens (the welfare world's notices) and, on the first charge, the first-charge gift's
// activity. Every role base carries the experience of the account's next VIP level.
// While the growth fund runs, the award hub's bank (72) is listed with it: its page shows the fund.
// The VIP purchases: the daily counts the VIP level lets a player buy again (stamina, arena
// fights, plunder tokens, guild boss fights, hunt and exam resets, mystical shop refreshes, guild
// materials, the exchange shop's VIP goods), priced, counted per day and applied to the state of
// the count's owner, which sends its usual notice. The lucky cat's silver purchases and the
// elite battles' resets are counted and paid in their owners' worlds (a purchase here is one of
// theirs); the growth fund and the locked jewel-shop goods are bought once. The owners' counts
// start again at this world's day change, when the account next asks about a VIP purchase.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "protocol/module_active.pb.h"
#include "protocol/module_charge.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/server/world/game_world.h"

namespace testserver {

struct ChargeProduct {
    std::string itemId;
    std::int32_t consume = 0;  // minor units
    std::int32_t diamonds = 0;
    std::int32_t bindDiamonds = 0;
    std::int32_t recommend = 0;
};

// One order the store reports as paid.
struct StoreOrder {
    std::string customInfo;  // "server:android:user id:product"
    std::string productId;
    std::string amount;
};

struct ChargeWorldSettings {
    std::vector<ChargeProduct> products = {
        {"vermilion.diamond.60", 600, 60, 6, 0},
        {"vermilion.diamond.300", 3000, 300, 30, 1},
        {"vermilion.diamond.30", 300, 30, 0, 0},
    };
    ChargeProduct monthCard = {"vermilion.monthcard", 2500, 250, 0, 0};
    std::int32_t monthCardDays = 30;
    // The VIP experience needed for each level from 1 (index 0 is level 1), up to the client's
    // top VIP level 15.
    std::vector<std::int32_t> vipThresholds = {10,    100,   300,   600,   1000,  2000,  3000, 5000,
                                               7000,  10000, 15000, 20000, 30000, 50000, 80000};
    std::int32_t monthCardDaily = 100;  // diamonds a day while the card runs
    // The charge activities' thresholds (diamonds charged), today's and the period's.
    std::vector<std::int32_t> dailyThresholds = {60, 300};
    std::vector<std::int32_t> amountThresholds = {30, 300, 980};
    std::int64_t amountChargeId = 9000000001LL;
    // The growth fund: its price, the VIP level it needs, and the award levels (diamonds each).
    std::int32_t growPrice = 500;
    std::int32_t growVipLevel = 3;
    std::vector<std::int32_t> growLevels = {10, 20, 30, 40, 50, 60};
    std::int32_t growDiamonds = 200;
    // The VIP shop's packs: id, VIP level, limit, full and discounted price, item.
    struct VipPack {
        std::int32_t goodsId, vipLevel, limit, diamond, discount, item, count;
    };
    std::vector<VipPack> vipPacks = {{1, 1, 2, 200, 120, 40001, 5}, {2, 3, 1, 600, 300, 40002, 2},
                                     {3, 5, 1, 1200, 600, 40002, 5}};
    std::int32_t awardItem = 40001;
    // The VIP level whose award is a choice (the player takes one of these heroines' souls),
    // -1 for none; the claim must name one of the offered drop indexes.
    std::int32_t vipChoiceLevel = 2;
    struct VipChoice {
        std::int32_t dropIndex, hero, souls;
    };
    std::vector<VipChoice> vipChoices = {{1, 1001, 10}, {2, 1002, 10}};
    std::int32_t firstChargeItem = 40002;
    // The gift's other items, after the first one.
    std::vector<std::int32_t> firstChargeExtras = {40001, 10001};
    // The chat faces a VIP level unlocks: reaching the level by a charge sends them.
    struct VipFace {
        std::int32_t vipLevel, faceId;
    };
    std::vector<VipFace> vipFaces = {{1, 2}};
    // A daily count bought again with diamonds: the purchases a day at each VIP level (index:
    // the level; a level past the end allows what the last one does; negative: that level cannot
    // buy it at all), the diamonds of the first purchase and what each later one of the day
    // adds, and what one purchase yields (its drop type, id and amount, as the offer shows it).
    struct VipPurchase {
        std::int32_t kind = 0;
        std::vector<std::int32_t> allowed;
        std::int32_t price = 0;
        std::int32_t priceStep = 0;
        std::int32_t yieldType = 0;
        std::int32_t yieldId = 0;
        std::int32_t yield = 0;
    };
    // Not in the list: the growth fund (kind 12) follows growPrice and growVipLevel; the lucky cat
    // (4) and the elite resets (25) follow their owners' counts and prices; the locked jewel-shop
    // goods (42) open once from the shop's VIP level for jewelUnlockPrice.
    std::vector<VipPurchase> vipPurchases = {
        // Stamina: 60 a purchase.
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 10}, 20, 10, 1, 6, 60},
        // Arena fights: the arena's five fights a purchase.
        {3, {1, 1, 2, 2, 3, 3, 4, 4, 5}, 20, 10, 1, 15, 5},
        // Plunder tokens: one token item a purchase.
        {36, {1, 1, 2, 2, 3, 3, 4, 4, 5}, 10, 10, 2, 21706, 1},
        // Guild boss fights: one fight a purchase, in the guild world's boss state.
        {44, {1, 1, 1, 2, 2, 2, 3, 3, 3}, 20, 10, 0, 0, 1},
        // Hunt resets: one reset of the hunt map a purchase, in the hunt's state.
        {29, {0, 1, 1, 1, 2, 2, 2, 3, 3}, 50, 50, 0, 0, 1},
        // Exam resets: one reset of the exam a purchase, in the exam's state.
        {35, {0, 1, 1, 1, 2, 2, 2, 3, 3}, 30, 30, 0, 0, 1},
        // Mystical shop refreshes: one more refresh of the day a purchase, in the shop's state.
        {30, {1, 1, 2, 2, 3, 3, 4, 4, 5}, 20, 10, 0, 0, 1},
        // Guild match materials: the guild's materials, in the guild's state.
        {53, {0, 1, 1, 2, 2, 3, 3, 4, 4}, 50, 50, 1, 37, 100},
        // The exchange shop's VIP goods (param: the goods): one more exchange of it a purchase.
        {7, {0, 1, 1, 1, 2, 2, 2, 3, 3}, 30, 30, 0, 0, 1},
    };
    std::int32_t jewelUnlockPrice = 200;
};

// The orders of a store record file, one a line: custom information, product id and amount,
// tab-separated; a missing file is no orders, a malformed line is skipped.
std::vector<StoreOrder> readStoreOrders(const std::string& path);

class ChargeWorld : public WorldModule {
public:
    static constexpr int kMonthCardActivity = 36;
    static constexpr int kFirstChargeActivity = 37;
    static constexpr int kChargeActivity = 39;
    static constexpr int kGrowUpActivity = 10;
    // The award hub's bank page: the growth fund shown on the bank's template, listed with it.
    static constexpr int kBankActivity = 72;
    static constexpr int kVipShopActivity = 58;

    explicit ChargeWorld(GameWorld& world, ChargeWorldSettings settings = {});
    std::string name() const override { return "charge"; }

    // Where the world reads the store's paid orders (every order so far, in order); without a
    // store nothing is ever credited.
    void setStore(std::function<std::vector<StoreOrder>()> store);
    // The products credited to the account, in order.
    std::vector<std::string> credited(const std::string& account) const;
    // The drop index the account took for a VIP level's choice, -1 when none was taken.
    std::int32_t chosenVipAward(const std::string& account, std::int32_t level) const;
    // Moves the world's clock on: the VIP purchases of the day restart at the next day.
    void passTime(std::int64_t seconds);
    // The VIP purchases of a kind (of one goods for the exchange shop's kind) the account made
    // today, as this world counts them (the kinds its owners count are not here).
    std::int32_t purchasesToday(const std::string& account, std::int32_t kind, std::int32_t param = 0) const;
    // Sets what the account bought of a kind today (the sandbox's sample: a purchase left).
    void setPurchasesToday(const std::string& account, std::int32_t kind, std::int32_t count);
    // The purchases a day of a kind at a VIP level: negative when that level cannot buy it,
    // nothing for a kind this world does not sell (or whose owner's world is not installed).
    std::optional<std::int32_t> purchasesAllowed(std::int32_t kind, std::int32_t vipLevel) const;
    // The month card runs for the account until `days` days after the world's now.
    void runMonthCard(const std::string& account, std::int32_t days);
    // Whether the account's month card runs at the world's now.
    bool monthCardRunning(const std::string& account) const;

private:
    struct Account {
        std::int64_t totalCharge = 0;  // diamonds bought
        bool firstCharged = false;
        bool firstClaimed = false;
        std::int64_t monthCardExpiry = 0;  // Unix seconds
        std::map<std::int32_t, bool> claimedLevels;
        std::map<std::int32_t, std::int32_t> chosenAwards;  // VIP level to the drop index taken
        bool monthClaimedToday = false;
        std::map<std::string, bool> chargeAwardsClaimed;  // by threshold id
        bool growBought = false;
        std::map<std::int32_t, bool> growClaimed;  // by award id
        std::map<std::int32_t, std::int32_t> packsBought;
        std::vector<std::string> credited;
        // The VIP purchases of the day `purchaseDay` (days since the epoch; 0: the world's first
        // day), by kind and the goods of the kinds counted per goods (else 0).
        std::int64_t purchaseDay = 0;
        std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> purchases;
    };
    Reply onEnter(Session&, const ClientFrame&);
    Reply onChargeEnd(Session&, const ClientFrame&);
    Reply onVip(Session&, const ClientFrame&);
    Reply onVipAward(Session&, const ClientFrame&);
    Reply onFirstChargeEnter(Session&, const ClientFrame&);
    Reply onFirstChargeClaim(Session&, const ClientFrame&);
    Reply onMonthCardClaim(Session&, const ClientFrame&);
    Reply onChargeActiveEnter(Session&, const ClientFrame&);
    Reply onChargeActiveClaim(Session&, const ClientFrame&);
    Reply onGrowEnter(Session&, const ClientFrame&);
    Reply onGrowBuy(Session&, const ClientFrame&);
    Reply onGrowObtain(Session&, const ClientFrame&);
    Reply onVipShop(Session&, const ClientFrame&);
    Reply onVipShopBuy(Session&, const ClientFrame&);
    Reply onVipBuyInfo(Session&, const ClientFrame&);
    Reply onVipBuy(Session&, const ClientFrame&);
    // What the VIP purchase of a kind (with its parameter) costs and gives the account now;
    // nothing, with the refusal, for a kind this world does not sell or a parameter its owner
    // refuses.
    struct VipOffer {
        std::int32_t used = 0, allowed = 0, nextLevel = 0, nextAllowed = 0;
        std::int32_t price = 0;
        std::int32_t yieldType = 0, yieldId = 0, yield = 0;
        // The owner counts the purchase itself (this world does not), and takes its price too.
        bool ownerCounts = false, ownerPays = false;
    };
    std::optional<VipOffer> vipOffer(const PlayerState&, const Account&, std::int32_t kind, std::int32_t param,
                                     Reply& refusal) const;
    // Applies one purchase's yield to the owner of the count; the notices go to `frames`, the
    // role values it changed (to send with the diamonds) to `changed`. Returns a refusal code
    // (0 when applied), with why.
    std::int32_t applyVipYield(Session&, Account&, std::int32_t kind, std::int32_t param, const VipOffer&,
                               std::vector<std::string>& frames, std::vector<std::int32_t>& changed,
                               std::string& why);
    // The day of the account's counts (the world's first day before any).
    std::int64_t purchaseDayOf(const Account&) const;
    // Starts a new day's counts when the world's day has changed since the account's last
    // purchase day; true when it did.
    bool rollPurchaseDay(Account&) const;
    // The same, and the owners' counts of the account start again too.
    void startPurchaseDay(PlayerState&, Account&);
    // The charge activities of the account as the registry lists them (month card, first
    // charge, charge activities, growth fund, VIP shop).
    std::string activityFrame(const PlayerState&, const Account&) const;
    std::string growNotice(const PlayerState&, const Account&, bool enterReply) const;
    std::int64_t nowSeconds() const;
    const ChargeProduct* product(const std::string& itemId) const;
    std::string enterFrame(const Session&, const Account&) const;
    module_charge::PBChargeEnterRes enterRes(const Session&, const Account&) const;
    std::string vipFrame(const Session&, const Account&, std::int32_t selected) const;
    // The count of the VIP level awards the account has reached and not claimed.
    std::string awardCountFrame(const PlayerState&, const Account&) const;
    std::int32_t vipLevelOf(std::int64_t exp) const;
    std::int32_t upgradeExpOf(std::int32_t level) const;

    GameWorld& m_world;
    ChargeWorldSettings m_settings;
    std::function<std::vector<StoreOrder>()> m_store;
    mutable std::mutex m_mutex;
    std::map<std::string, Account> m_accounts;
    std::vector<bool> m_orderCredited;  // by the store order's index
    std::int64_t m_clockAhead = 0;      // seconds passed since the world's server time
};

}  // namespace testserver
