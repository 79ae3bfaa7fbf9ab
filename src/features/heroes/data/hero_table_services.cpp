#include "features/heroes/data/hero_table_services.h"

namespace features {

HeroTableServices& heroTableServices() {
    static HeroTableServices services;
    return services;
}

void resetHeroTableServices() {
    heroTableServices() = HeroTableServices{};
}

}  // namespace features
