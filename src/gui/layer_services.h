// The gui layer's services object: the toolkit's caches, atlases and fonts.
#pragma once

#include "engine/services.h"

namespace gui {

engine::Services& services();

}  // namespace gui
