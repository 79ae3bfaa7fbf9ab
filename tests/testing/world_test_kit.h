// Helpers of the world tests: the next reply of an id decoded, and the codes the world refused
// with, in order.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/module_core.pb.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/world_client.h"

namespace worldtest {

template <typename T>
std::optional<T> await(testserver::WorldClient& client, protocol::MessageId id) {
    auto frame = client.waitFor(id);
    EXPECT_TRUE(frame) << "no " << id;
    if (!frame) return std::nullopt;
    return frame->as<T>();
}

// A client logged in as the account with its role base read; a failed login fails the test.
inline std::unique_ptr<testserver::WorldClient> loggedIn(int port, const std::string& account) {
    auto client = std::make_unique<testserver::WorldClient>(port);
    EXPECT_TRUE(client->login(account)) << account;
    EXPECT_TRUE(client->waitFor(module_core::ID_ROLE_BASE_RES)) << account;
    return client;
}

// Sends one request the world must refuse and returns the code it refused with (0, failing the
// test, when it did not).
inline std::int32_t refusedCode(testserver::GameWorld& world, testserver::WorldClient& client,
                                const std::function<void()>& send) {
    const size_t before = world.refusals().size();
    send();
    EXPECT_TRUE(client.waitFor(module_core::ID_ERR_CODE_NOTICE)) << "no refusal";
    const auto refusals = world.refusals();
    EXPECT_EQ(refusals.size(), before + 1);
    return refusals.size() > before ? refusals.back().code : 0;
}

inline std::vector<std::int32_t> refusalCodes(testserver::GameWorld& world) {
    std::vector<std::int32_t> codes;
    for (const auto& r : world.refusals()) codes.push_back(r.code);
    return codes;
}

}  // namespace worldtest
