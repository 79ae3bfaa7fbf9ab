// The requests that spend or gain something the player holds (currencies, items, souls,
// heroines, pets, the name, the VIP level and purchases, chests and claims), each with the answer
// it awaits. The network manager awaits that answer for every such request whose caller names
// none, behind the busy mark: an answer lost with the line ends in the waiting alert, whose retry
// sends the same frame again, instead of the old figures shown without a word.
#pragma once

#include <span>

#include "protocol/message_id.h"

namespace net {

struct HoldingRequest {
    protocol::MessageId request;
    const char* requestMember;  // the request's enumerator, e.g. "ID_BULK_SELL_REQ"
    protocol::MessageId reply;  // the answer awaited: the reply, or the notice every answer carries
    const char* replyMember;
    // The sender names the answer itself where one comes (the answer that changes what the player
    // holds comes only for some of its bodies), so the manager leaves the request as sent.
    bool senderAwaits = false;
};

// Every such request, in ascending order of its id.
std::span<const HoldingRequest> holdingRequests();
// The request's entry; null for a request that changes nothing the player holds.
const HoldingRequest* holdingRequest(protocol::MessageId request);
// The answer the manager awaits for the request when its sender names none; 0 for a request that
// changes nothing the player holds and for one whose sender names its answer itself.
protocol::MessageId holdingReplyOf(protocol::MessageId request);
// The notices that tell the client of a change of what the player holds: the currencies, the
// bag, the bag's size, a heroine, a pet. A request answered with one of them is such a request.
std::span<const protocol::MessageId> holdingNotices();
bool isHoldingNotice(protocol::MessageId id);
// A request whose answer reports what the server's clock already gave (the stamina's ask at its
// countdown's end, answered with the numerical notice): the request itself spends and gains
// nothing, and a lost answer only leaves a figure late until the next notice, so it is not awaited
// although its answer carries a currency notice. The notice that answers it; 0 for any other.
protocol::MessageId clockFiguresNotice(protocol::MessageId request);
inline bool reportsClockFigures(protocol::MessageId request) { return clockFiguresNotice(request) != 0; }

}  // namespace net
