// Registers the item widgets' component types with the engine, so their templates load.
#pragma once

namespace features {

void registerItemsComponents();

}  // namespace features
