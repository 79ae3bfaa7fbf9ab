// The sample role's bag: a few materials the demo road opens in the bag screen.
#pragma once

#include "protocol/module_core.pb.h"

namespace testserver {

// Puts silk thread (12) and pearls (3) at bag positions 1 and 2, in a bag of 100 places.
void addSampleBag(module_core::PBMsgRoleBaseInfoRes& role);

}  // namespace testserver
