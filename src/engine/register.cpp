// Registration of the engine's own component classes under their template names.
#include "engine/component_types.h"

namespace engine {

void registerEngineComponents() {
    // Engine components that templates may name are added here as they exist.
}

}  // namespace engine
