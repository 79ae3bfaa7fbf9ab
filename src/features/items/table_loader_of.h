// The registered loader of a table, or none before the configuration is in.
#pragma once

#include "config/loader_of.h"

namespace features::items {

using config::loader;

}  // namespace features::items
