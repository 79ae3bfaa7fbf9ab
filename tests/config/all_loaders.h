// Provides every module's table loaders, as the client's start-up does, and the standard order.
#pragma once

#include "config_loaders.h"

namespace configtest {

inline void provideAllConfigLoaders() {
    ::provideAllConfigLoaders();
}

}  // namespace configtest
