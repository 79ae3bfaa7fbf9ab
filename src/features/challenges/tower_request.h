// The tower's stage sweep request, sent from the battle information popup of a tower stage.
#pragma once

#include <cstdint>

namespace features::tower_request {
// Request 17421: sweep a tower stage.
bool TowerSweepStage(int32_t stageId);
}  // namespace features::tower_request
