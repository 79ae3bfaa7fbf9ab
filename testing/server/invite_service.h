// The invite-code service of the tests and the demo, on the test server's loopback HTTP: it
// makes one code per account, redeems a code once per account (never one's own) and counts the
// players who used each account's code. Every request must carry a fresh nonce, a time stamp
// inside the window and the signature over its separated fields with the deployment's signing
// value; a replayed, stale or re-split request is refused with 403.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "testing/server/test_server.h"

namespace testserver {

inline constexpr const char* kInviteGeneratePath = "/invite/generate";
inline constexpr const char* kInviteUsePath = "/invite/use";
inline constexpr const char* kInviteAmountPath = "/invite/amount";

struct InviteServiceConfig {
    std::string signingKey;
    std::string gameId;
    std::string expireTime = "2027-01-31 00:00:00";
    // Unix seconds of the service's clock; requests more than `windowSeconds` away are stale.
    std::function<std::int64_t()> now;
    std::int64_t windowSeconds = 300;
};

struct InviteServiceLog {
    std::atomic<int> answered{0};
    std::atomic<int> refused{0};
    std::atomic<int> replays{0};
};

class InviteService {
public:
    InviteService(TestServer& server, InviteServiceConfig config);
    const std::shared_ptr<InviteServiceLog>& log() const { return m_log; }
    // The code made for the account (user name and gateway), empty when none.
    std::string codeOf(const std::string& userName, const std::string& gatewayId) const;

private:
    struct State {
        std::mutex mutex;
        std::set<std::string> nonces;
        std::map<std::string, std::string> codes;       // account -> code
        std::map<std::string, std::string> owners;      // code -> account
        std::map<std::string, int> uses;                // account -> players who used its code
        std::set<std::string> redeemed;                 // accounts that used a code
        int next = 1;
    };
    InviteServiceConfig m_config;
    std::shared_ptr<InviteServiceLog> m_log = std::make_shared<InviteServiceLog>();
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace testserver
