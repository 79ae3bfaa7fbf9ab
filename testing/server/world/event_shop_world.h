// The event exchange shop and the rank event: a fixed list of goods, each with its price, its
// goods item and a limit of exchanges per account (one without a limit, one VIP-kind goods
// whose limit VIP purchases raise), the exchanges counted per account, and a rank event reply with a power ranking without
// bands and an arena ranking with three top players and two lower bands. An unknown goods or
// an exchange beyond the limit is refused with the shop's codes. An exchange takes its price
// from the bag and puts the goods' item there, with the bag notice; too little of the price or
// no room for the item is refused with the bag's codes, nothing taken or counted. Every login lists the rank event
// and the exchange shop as open, after the activities world's login list (which replaces).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "testing/server/world/game_world.h"

namespace testserver {

class EventShopWorld : public WorldModule {
public:
    // Goods id → limit (0: none).
    // Each goods: its id, its exchange limit (0: none) and the item of the shipped item table
    // it gives.
    static constexpr std::int32_t kGoods[][3] = {{5, 2, 20002}, {7, 0, 21401}, {9, 1, 20802}};
    // The item every goods is priced in: as many of it per exchange as the goods' id.
    static constexpr std::int32_t kPriceItem = 20801;
    static constexpr std::int32_t kVipGoods = 9;
    // The team of the shipped npc table the arena ranking's non-player row shows.
    static constexpr std::int32_t kRankNpcTeam = 103;
    // The VIP purchase kind that buys more exchanges of kVipGoods once its limit is used up.
    static constexpr std::int32_t kVipGoodsKind = 7;
    // The activity ids listed as open at every login: the rank event and the exchange shop.
    static constexpr std::int32_t kListedEvents[] = {76, 77};

    explicit EventShopWorld(GameWorld& world);
    std::string name() const override { return "eventshop"; }
    std::int32_t bought(const std::string& account, std::int32_t goodsId) const;
    // The VIP purchase kind the shop lists for a goods, 0 for none.
    static std::int32_t vipKindOf(std::int32_t goodsId);
    // Raises the account's limit of a goods by `count` exchanges (a VIP purchase) and answers
    // with the shop's goods reply; empty for a goods with no limit or none this shop sells.
    std::string addExchanges(const std::string& account, std::int32_t goodsId, std::int32_t count);

private:
    Reply onShop(Session&, const ClientFrame&);
    Reply onExchange(Session&, const ClientFrame&);
    Reply onRank(Session&, const ClientFrame&);
    std::string shopFrame(const std::string& account) const;

    mutable std::mutex m_mutex;
    std::map<std::string, std::map<std::int32_t, std::int32_t>> m_bought;
    // The exchanges VIP purchases added to a goods' limit, by account.
    std::map<std::string, std::map<std::int32_t, std::int32_t>> m_extra;
};

}  // namespace testserver
