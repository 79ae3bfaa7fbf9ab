// The request builders that the network client itself and its error actions use: each fills one
// protocol message and hands it to the network manager. Feature requests are built by their own
// subsystems.
#pragma once

#include <cstdint>

namespace net {

class NetManager;

class NetGameRequest {
public:
    explicit NetGameRequest(NetManager& manager) : m_manager(manager) {}

    // Seconds the login may take before its time-out alert; 30 until set. Values not above 0
    // are ignored.
    static std::int64_t loginTimeOut();
    static void setLoginTimeOut(std::int64_t seconds);

    // Stops the named timers and sends 1067, the time verification, awaiting nothing.
    bool VerifyTime();
    // 12033, the charge page, empty body.
    bool EnterChargePage();
    // Keeps the page to return to in the player state, then sends 2576, the money purchase
    // information.
    bool RequestBuyMoneyInfo(int changePanel);
    // 2577: buys coins `times` purchases at once.
    bool BuyMoney(int times);
    // 2592, the bag purchase information for a pack type.
    bool BagBuyInfo(int packType);
    // 2080, using `count` of the item at a pack position.
    bool ItemUse(int packPos, int count);
    // 2096, the item-use information of a pack position.
    bool ItemUseInfoReq(int packPos);
    // 5147, buying elite counts of a battle.
    bool BuyEliteTime(int battleId);

private:
    NetManager& m_manager;
};

}  // namespace net
