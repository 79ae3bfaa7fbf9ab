// The auction house's messages: five requests (search, own list, buy, sell, cancel) and their
// replies, which post their local messages for whichever screen listens. No screen of the client
// offers the auction house yet.
#pragma once

#include <cstdint>
#include <vector>

namespace module_props {
class PBPropsInfo;
}

namespace features::shop {

class AuctionRequests {
public:
    // 8449: one page of offers of the given items, sorted by quality (1), count (2) or price
    // (3), ascending when `up`. A sort kind outside those sends nothing and gives false.
    static bool GetAuctionList(const std::vector<int32_t>& ids, int type, int page, bool up);
    // 8453: the player's own offers.
    static bool GetAuctionMySelfList();
    // 8451: buys the offer.
    static bool AuctionBuyItem(uint64_t sequenceId);
    // 8457: withdraws the player's offer.
    static bool AuctionCancelSell(uint64_t sequenceId);
    // 8455: offers the item at the price.
    static bool SetAuctionSell(const module_props::PBPropsInfo& info, int price, int color);
};

// Installs the replies 8450 to 8458 (each posts its local message: 1350 "HGoods"/"cPage"/
// "tPage", 1352 "HGoods"/"tax", 1351, 1353 "result", 1354).
void installAuctionHandlers();

}  // namespace features::shop
