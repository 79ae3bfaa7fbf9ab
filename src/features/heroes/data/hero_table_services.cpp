#include "features/heroes/data/hero_table_services.h"
#include "features/heroes/data/layer_services.h"

namespace features {

HeroTableServices& heroTableServices() {
    static HeroTableServices services;
    return services;
}

void resetHeroTableServices() {
    heroTableServices() = HeroTableServices{};
}

}  // namespace features

// Back to its defaults with the rest of the layer (features::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledHeroTableServices0 = features::services().onReset(
    "features::HeroTableServices", [] { features::resetHeroTableServices(); });
}  // namespace
