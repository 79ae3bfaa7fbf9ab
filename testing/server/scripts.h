// Ready-made pieces for the test server: a small role of the main road and the login exchange
// of an existing role (the login request, the session notice, the role base, the world).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "protocol/module_core.pb.h"
#include "testing/server/test_server.h"

namespace testserver {

struct LoginScript {
    std::uint64_t sessionId = 0x0102030405060708ULL;
    std::int32_t sequenceBase = 100;
    std::uint64_t serverTimeMs = 1'700'000'000'000ULL;
    std::string roleName = "Lan Ruo";
    std::int32_t roleId = 10001;
    // Checks the login request's fields; a failure text is recorded by the server.
    TestServer::Check loginCheck;
    // Adds to the sample role base (a team or a bag, say); empty leaves it as it is.
    std::function<void(module_core::PBMsgRoleBaseInfoRes&)> editRole;
};

// A role base reply with a name, an id, the server time, numerical values and an empty hero
// list and bag.
module_core::PBMsgRoleBaseInfoRes sampleRoleBase(const LoginScript& script = {});

// The session notice that opens a logged-in connection.
module_core::PBMsgPlayerSessionIDNotify sessionNotice(std::uint64_t sessionId,
                                                      std::int32_t sequenceBase);

// On the connection the script works on: expect the login request, then send the session
// notice, the role base and the world information.
void addLoginSteps(TestServer& server, const LoginScript& script = {});

// A standing answer to the time verification with the given server time.
void answerTimeVerification(TestServer& server, std::uint64_t serverTimeMs);
// The same with the server time as it stands when each request comes (Unix milliseconds).
void answerTimeVerification(TestServer& server, std::function<std::uint64_t()> serverTimeMs);

}  // namespace testserver
