// The goods request on its way: a goods reply opens the shop only while one is, or while the
// shop is already open (a reply that nobody asked for, or one arriving after the player left,
// opens nothing). Ended by the reply, any refusal or reconnect prompt, ten seconds, or logout.
#pragma once

#include "core/msg_id.h"
#include "core/singleton.h"
#include "net/pending_request.h"

namespace features::shop {

class ShopEntry : public core::Singleton<ShopEntry> {
public:
    void begin() { m_request.begin(); }
    bool pending() const { return m_request.pending(); }
    void end() { m_request.release(); }

private:
    friend class core::Singleton<ShopEntry>;
    ShopEntry() = default;
    net::PendingRequest m_request{{}, 10, "shop goods"};
};

}  // namespace features::shop

namespace features::shop {

// The purchase on its way from the buy popup (which closes at once): a second purchase waits
// for the reply, a refusal or ten seconds.
class ShopPurchase : public core::Singleton<ShopPurchase> {
public:
    net::PendingRequest& guard() { return m_request; }

private:
    friend class core::Singleton<ShopPurchase>;
    ShopPurchase() = default;
    net::PendingRequest m_request{{core::MsgID::SHOP_BUY_RES, core::MsgID::JEWEL_BUY_REFRESH,
                                   core::MsgID::SHOP_BUYGOODS_INPACK, core::MsgID::ARENA_SHOP_BUY,
                                   core::MsgID::ARENA_SHOP_REFRESH},
                                  10,
                                  "shop purchase"};
};

}  // namespace features::shop
