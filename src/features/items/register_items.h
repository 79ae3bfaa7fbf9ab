// Registers the item widgets' component types with the engine, so their templates load.
#pragma once

namespace features::items {

void registerItemsComponents();

}  // namespace features::items
