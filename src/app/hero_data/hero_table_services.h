// What the hero tables need of the layers above them: whether the store-review mode is on (it
// picks the table hero pictures come from). Inert until the heroes feature installs it.
#pragma once

#include <functional>

namespace app::hero_data {

struct HeroTableServices {
    std::function<bool()> isStoreReview;
};

HeroTableServices& heroTableServices();
void resetHeroTableServices();

}  // namespace app::hero_data
