// The sample role's heroes: two heroines in the main team, as the demo's home scene shows them.
#pragma once

#include "protocol/module_core.pb.h"

namespace testserver {

// Adds heroes 1001 and 1002 at pack positions 1 and 2, in team positions 0 and 1.
void addSampleTeam(module_core::PBMsgRoleBaseInfoRes& role);

}  // namespace testserver
