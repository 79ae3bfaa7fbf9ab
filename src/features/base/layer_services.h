// The features layer's services object: every features/<role> module's managers and installed services (the object lives in features/base, which every feature links).
#pragma once

#include "core/layer_services.h"

namespace features::base {

engine::Services& services();

// Files this namespace's singletons under this layer.
template <typename T>
engine::Services& layerServices(core::LayerOf<T>) {
    return services();
}

}  // namespace features::base

// A singleton is filed under the layer that argument-dependent lookup finds in its namespace, so
// each feature module's namespace names this layer's. The home and the guide keep layers of their
// own, the shop a template of its own for this one; the battle presentation files under the
// battle layer with the logic (features/battle/layer_services.h); the palace's managers, core.
namespace features::activities {
using base::layerServices;
}
namespace features::campaign {
using base::layerServices;
}
namespace features::challenges {
using base::layerServices;
}
namespace features::charge {
using base::layerServices;
}
namespace features::chat {
using base::layerServices;
}
namespace features::equipment {
using base::layerServices;
}
namespace features::events {
using base::layerServices;
}
namespace features::growth {
using base::layerServices;
}
namespace features::guild {
using base::layerServices;
}
namespace features::guildmatch {
using base::layerServices;
}
namespace features::heroes {
using base::layerServices;
}
namespace features::items {
using base::layerServices;
}
namespace features::jewels {
using base::layerServices;
}
namespace features::pvp {
using base::layerServices;
}
namespace features::social {
using base::layerServices;
}
namespace features::tasks {
using base::layerServices;
}
namespace features::team {
using base::layerServices;
}
namespace features::wardrobe {
using base::layerServices;
}
