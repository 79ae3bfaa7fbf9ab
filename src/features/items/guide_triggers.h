// The guide's trigger kinds the item screens send, and the one way they are sent: the local
// message GUIDE_TRIGGER with the trigger under "trigger" (and a hero under "heroId").
#pragma once

namespace features::items {

struct GuideTrigger {
    static constexpr int JEWEL_ENABLE = 35;
    static constexpr int EQUIP_ENABLE = 36;
    static constexpr int XINGWU_ENABLE = 37;
    static constexpr int equip_evolution_avaliable = 40;  // the name other code uses
    static constexpr int hero_soul_drop = 46;
    static constexpr int qingpu_avalible = 47;         // the name other code uses
    static constexpr int hero_support_avilabe = 50;    // the name other code uses
    static constexpr int hero_to_team_index = 100;
};

// heroId 0: no hero in the bundle.
void sendGuideTrigger(int trigger, int heroId = 0);

}  // namespace features::items
