// The one guard of requests that spend something or cannot be undone (using, selling, buying):
// a request of a key is refused while an earlier one of that key is unanswered. A key is
// released by its reply handler, by one of the local messages it was begun with, or by any
// server error (ON_SERVER_ERROR), so a refused request never leaves its button locked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/singleton.h"
#include "engine/subscription.h"

namespace features {

class RequestGuard : public core::Singleton<RequestGuard> {
public:
    // Keys of the item requests.
    static constexpr std::string_view kItemUse = "ItemUse";
    static constexpr std::string_view kMultiSell = "MultiSell";
    static constexpr std::string_view kBagBuy = "BagBuy";

    // True (and the key pending) when no request of the key is pending; false, with a log line,
    // otherwise. `releasedBy`: local message ids that end the wait besides a server error.
    bool tryBegin(std::string_view key, std::vector<int32_t> releasedBy = {});
    void release(std::string_view key);
    bool pending(std::string_view key) const;
    void releaseAll();

private:
    friend class core::Singleton<RequestGuard>;
    RequestGuard() = default;
    void onMessage(int32_t msgId);

    void listen(int32_t msgId);

    std::unordered_map<std::string, std::vector<int32_t>> m_pending;
    // One registration per message id, made again when the bus was replaced.
    std::unordered_map<int32_t, engine::Subscription> m_subs;
};

}  // namespace features
