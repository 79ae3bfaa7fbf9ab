#include "app/hero_data/hero_table_services.h"
#include "app/hero_data/layer_services.h"
#include "core/slots.h"

namespace app::hero_data {

HeroTableServices& heroTableServices() {
    static HeroTableServices services;
    return services;
}

void resetHeroTableServices() {
    heroTableServices() = HeroTableServices{};
}

}  // namespace app::hero_data

// Back to its defaults with the rest of the layer (app::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledHeroTableServices0 = app::services().onReset(
    "features::HeroTableServices", [] { app::hero_data::resetHeroTableServices(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<app::hero_data::HeroTableServices>("features::HeroTableServices",
                                                       &app::hero_data::heroTableServices)
        .slot("isStoreReview", "features/heroes", &app::hero_data::HeroTableServices::isStoreReview)
        .declare();
});
}  // namespace
