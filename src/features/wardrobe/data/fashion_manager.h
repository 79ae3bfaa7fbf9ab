// The fashion rules the player state needs: the default dress of the lead.
#pragma once

namespace features {

class FashionManager {
public:
    static constexpr int kMaleDefaultFashion = 19501;
    static constexpr int kFemaleDefaultFashion = 19001;

    // The default fashion of the lead hero: the male dress for a male hero table row (Sex 1),
    // the female one otherwise; 0 when the hero id has no row.
    static int GetPlayerDefaultFashionId(int leadHeroId);
};

}  // namespace features
