// The role-list service of a test account: "/getRoleList.php" on the test server's loopback
// HTTP service answers the servers on which the account has a role, when the request is signed
// with the account's token.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "testing/server/test_server.h"

namespace testserver {

struct RoleListAccount {
    std::string token;
    std::string gameId;
    // The gateway ids of the servers where the account has a role.
    std::vector<std::string> serversWithRole;
};

struct RoleListLog {
    std::atomic<int> answered{0};
    std::atomic<int> refused{0};
};

inline constexpr const char* kRoleListPath = "/getRoleList.php";

// Installs the service: a request whose sign is the upper-case MD5 of userName, gameId, "0" and
// the account's token, for the account's game and server 0, gets {"roles": [...]} with
// roleState 1 for each of the servers (the first as a number, the rest as text, as the service
// writes both); any other request gets 403. The log counts both.
std::shared_ptr<RoleListLog> answerRoleList(TestServer& server, RoleListAccount account);

}  // namespace testserver
