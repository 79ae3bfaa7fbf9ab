// The role creation road's network part: the server's signal that the account has no role on
// this server (1030), the name proposals (1084/1085) and the create-role request (1029).
#pragma once

#include <cstddef>
#include <string>

namespace app {

// Registers the handlers of 1030, 1085, the role-list notice 1083 and the rename replies 1092
// and 1094 (the App part of the reply table).
void installRoleCreationHandlers();

struct RoleCreationRequest {
    // Longest accepted role name, in UTF-16 code units.
    static constexpr std::size_t kMaxNameUnits = 6;

    // 1084: name proposals for the gender (1 male, 2 female).
    static bool CreateRoleNameReq(int gender);
    // 1029 with the lead (true: male, sent as Leader 1) and the platform code.
    static bool CreateRole(const std::string& roleName, bool leader);
};

// The name as it is submitted: white space trimmed at both ends.
std::string trimRoleName(const std::string& name);
// UTF-16 code units of a UTF-8 text (a malformed byte counts as one unit).
std::size_t utf16Units(const std::string& text);

}  // namespace app
