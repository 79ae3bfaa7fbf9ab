// The login of an account without a role on this server: the server asks for a role (1030),
// skips the first battle or has it played, proposes names and creates the role it is asked
// for, then logs it in as an existing role.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "protocol/module_fight.pb.h"
#include "testing/server/scripts.h"
#include "testing/server/test_server.h"

namespace testserver {

struct NewRoleScript {
    LoginScript login;
    // The names proposed for every name-list request.
    std::vector<std::string> proposals{"Su Yun", "Lan Xi", "Mu Qin"};
    // The first battle's record: with it the first-battle reply asks the client to play it
    // (is_show 1); without it the battle is skipped (is_show 0).
    std::optional<module_fight::PBFightReport> firstBattle;
};

// The error code of a refused role name.
constexpr int kInvalidName = -2001;

// Whether the server takes the name for a role: trimmed, 1 to 6 UTF-16 units.
bool roleNameAcceptable(const std::string& name);

// A standing answer to every name-list request: the proposals, for the gender asked.
void answerNameProposals(TestServer& server, const std::vector<std::string>& proposals);

// The first-battle reply: with a record the client plays it (is_show 1), without one it skips.
module_fight::PBMsgFirstFightRes firstFightReply(
    const std::optional<module_fight::PBFightReport>& battle);

// Standing answers, set once: each name-list request with the proposals; answer each create-role request that names a lead
// and a trimmed name of 1 to 6 UTF-16 units with the role base under that name and the world
// information, and any other with the error notice kInvalidName.
void answerRoleCreation(TestServer& server, const NewRoleScript& script = {});

// On the connection the script works on: expect the login request, send the session notice and
// the create-role reply; expect the first-battle request and answer it: with is_show 1 and the
// script's record when it has one, else with is_show 0.
void addNewRoleSteps(TestServer& server, const NewRoleScript& script = {});

}  // namespace testserver
