// The fashion rules the player state needs: the default dress of the lead.
#pragma once

#include <optional>
#include <vector>

namespace module_fashion {
class PBFashionInfo;
}

namespace features {

// The fashion whose expiry is counted down, and its deadline.
struct FashionData {
    int id = 0;
    int time = 0;
};

class FashionManager {
public:
    static constexpr int kMaleDefaultFashion = 19501;
    static constexpr int kFemaleDefaultFashion = 19001;

    // The default fashion of the lead hero: the male dress for a male hero table row (Sex 1),
    // the female one otherwise; 0 when the hero id has no row.
    static int GetPlayerDefaultFashionId(int leadHeroId);

    // The picture resource of a fashion (its fashion table row's ResId), or none.
    static std::optional<int> GetFashionResId(int fashionId);

    // Starts the expiry countdown of the worn fashion when the list holds it with a limited
    // validity; nothing for fashion 0, a missing list or a permanent entry.
    static void CreateFashionTime(int nowFashionId,
                                  const std::vector<module_fashion::PBFashionInfo>* myFashions);
    // The countdown running, if any; logout stops it.
    static const std::optional<FashionData>& CountDown();
    static void StopCountDown();
};

}  // namespace features
