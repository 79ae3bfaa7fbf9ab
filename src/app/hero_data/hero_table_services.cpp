#include "app/hero_data/hero_table_services.h"
#include "app/hero_data/layer_services.h"
#include "core/slots.h"

namespace features {

HeroTableServices& heroTableServices() {
    static HeroTableServices services;
    return services;
}

void resetHeroTableServices() {
    heroTableServices() = HeroTableServices{};
}

}  // namespace features

// Back to its defaults with the rest of the layer (app::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledHeroTableServices0 = app::services().onReset(
    "features::HeroTableServices", [] { features::resetHeroTableServices(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
[[maybe_unused]] const bool kSlotsDeclared =
    core::SlotTable<features::HeroTableServices>("features::HeroTableServices",
                                                 &features::heroTableServices)
        .slot("isStoreReview", "features/heroes", &features::HeroTableServices::isStoreReview)
        .declare();
}  // namespace
