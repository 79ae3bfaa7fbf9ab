#include "features/heroes/hero_dot_hooks.h"
#include "features/base/layer_services.h"

namespace features {

HeroDotHooks& heroDotHooks() {
    static HeroDotHooks hooks;
    return hooks;
}

void resetHeroDotHooks() {
    heroDotHooks() = HeroDotHooks{};
}

}  // namespace features

// Back to its defaults with the rest of the layer (features::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledHeroDotHooks0 =
    features::services().onReset("features::HeroDotHooks", [] { features::resetHeroDotHooks(); });
}  // namespace
