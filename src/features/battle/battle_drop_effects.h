// The cards that pop out where a fallen enemy stood, each living for its drop animation, and the
// count of dropped items and silver they add to the battle HUD.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/widgets/card_base.h"

namespace features::battle {

// Positions of n drops on one line 60 apart around `pos` (a scene position), in the drop root's
// space of x scale `rootScaleX`: y sits 40 below the fighter.
std::vector<engine::Vec3> cardDropLine(engine::Vec3 pos, size_t n, float rootScaleX);

struct DropAwards {
    int32_t items = 0;
    int32_t silvers = 0;
};
// An item record adds its number to the items, a silver record (`props_info_id` 2) to the silver;
// other numerical records add nothing.
DropAwards dropAward(const module_props::PBPropsInfo& info);

class CardDropItem : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "fight_res/CardDropItem";
    static constexpr double kLifetime = 1.2;  // the drop animation's length

    // The drops of one fallen fighter around `pos`; nothing without a scene root or drops.
    static void PlayDrop(engine::Vec3 pos, const module_drop::PBDropList& infos);
    // One drop at a drop-root position; reports its award to the HUD.
    static CardDropItem* PlayDrop(engine::Vec3 pos, const module_props::PBPropsInfo& info);

    void SetData(const module_props::PBPropsInfo& info);
    void DropEnd();

private:
    ui::CardBase* mCard = nullptr;
};

void registerDropEffectComponents();

}  // namespace features::battle
