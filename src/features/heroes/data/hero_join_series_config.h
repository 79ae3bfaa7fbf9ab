// The bond series loader lives beside the bond levels.
#pragma once

#include "features/heroes/data/hero_join_config.h"
