// The layer the battle presentation's singletons file under: the battle layer, with the logic's.
#pragma once

#include "battle/logic/layer_services.h"

namespace features::battle {

using ::battle::layerServices;

}  // namespace features::battle
