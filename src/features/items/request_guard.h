// The item requests that spend something or cannot be undone (using, selling, buying) by key,
// each behind the shared request guard: a request of a key is refused while an earlier one of
// that key is unanswered. A key is released by its reply handler, by one of the local messages
// it was begun with, by any server error (ON_SERVER_ERROR) or at logout, so a refused request
// never leaves its button locked.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton.h"
#include "features/base/layer_services.h"
#include "net/pending_request.h"

namespace features::items {

class RequestGuard : public core::Singleton<RequestGuard> {
public:
    // Keys of the item requests.
    static constexpr std::string_view kItemUse = "ItemUse";
    static constexpr std::string_view kMultiSell = "MultiSell";
    static constexpr std::string_view kBagBuy = "BagBuy";

    // True (and the key pending) when no request of the key is pending; false, with a log line,
    // otherwise. `releasedBy`: local message ids that end the wait besides a server error.
    bool begin(std::string_view key, std::vector<int32_t> releasedBy = {});
    void release(std::string_view key);
    bool pending(std::string_view key) const;
    void releaseAll();

private:
    friend class core::Singleton<RequestGuard>;
    RequestGuard() = default;

    std::map<std::string, std::unique_ptr<net::PendingRequest>, std::less<>> m_guards;
};

}  // namespace features::items
