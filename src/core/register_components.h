// Registers the core module's component classes under their template names, so object
// templates can name them. Safe to call more than once.
#pragma once

namespace core {

void registerComponents();

}  // namespace core
