// Registration of the engine's own component classes under their template names.
#include "engine/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/component_types.h"
#include "engine/physics.h"
#include "engine/render/renderer.h"

namespace engine {

void registerEngineComponents() {
    registerRenderComponents();
    registerAudioComponents();
    registerAnimationComponents();
    registerPhysicsComponents();
}

}  // namespace engine
