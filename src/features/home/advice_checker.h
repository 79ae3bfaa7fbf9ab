// The advice a defeat popup offers: a fixed list of checks run in order against the player
// state and the dot engine's data, at most two results, drawing cards when nothing matched.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/singleton.h"
#include "features/home/layer_services.h"

namespace features::home {

class AdviceChecker : public core::Singleton<AdviceChecker> {
public:
    enum class EAdviceItem : int32_t {
        None = 0,
        ChouKa,
        ShangZhen,
        EquipWear,
        EquipStrength,
        HeroEvo,
        EquipEvo,
        GemInlay
    };
    using CheckFunc = std::function<EAdviceItem()>;
    static constexpr size_t MAX_ADVICE_ITEM_COUNT = 2;

    // The program settings' thresholds of the equipment-evolution advice.
    struct Params {
        int AdviceEquipEvoMinLevel = 24;
        int AdviceEquipEvoMidLevel = 39;
    };
    void setParams(Params params) { m_params = params; }

    // One to two advices, in check order; [ChouKa] when no check matched.
    std::vector<EAdviceItem> GetAdvices();

    EAdviceItem AdviceToChouka();
    EAdviceItem AdviceToShangZhen();
    EAdviceItem AdviceToEquip();
    EAdviceItem AdviceToUpgrade();
    EAdviceItem AdviceToHeroEvo();
    EAdviceItem AdviceToEquipEvo();
    EAdviceItem AdviceToEquipEvo1();
    EAdviceItem AdviceToEquipEvo2();
    EAdviceItem AdviceToGemInlay();

private:
    friend class core::Singleton<AdviceChecker>;
    AdviceChecker();

    template <typename Pred>
    bool anyEquipPart(Pred pred);
    bool anyStrongHero(bool outsideTeamOnly);

    std::vector<CheckFunc> m_List;
    Params m_params;
};

}  // namespace features::home
