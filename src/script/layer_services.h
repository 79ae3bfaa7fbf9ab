// The script layer's services object: the animation curves and the action-script tables.
#pragma once

#include "engine/services.h"

namespace script {

engine::Services& services();

}  // namespace script
