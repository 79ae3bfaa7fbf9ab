// The bond series loader lives beside the bond levels.
#pragma once

#include "app/hero_data/hero_join_config.h"
