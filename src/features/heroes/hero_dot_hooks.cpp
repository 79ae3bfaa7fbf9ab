#include "features/heroes/hero_dot_hooks.h"

namespace features {

HeroDotHooks& heroDotHooks() {
    static HeroDotHooks hooks;
    return hooks;
}

void resetHeroDotHooks() {
    heroDotHooks() = HeroDotHooks{};
}

}  // namespace features
