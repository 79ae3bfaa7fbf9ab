// The formation preview shown inside the battle information popup and the battle introduction:
// a fixed picture of the formation, made from its template. Its hero and team operations keep
// the callers' shape and change nothing on the picture.
#pragma once

#include "core/mono_base.h"

namespace engine {
class GameObject;
}

namespace app::hero_data {
class HeroTeam;
}  // namespace app::hero_data
namespace features::campaign {

class BuZhenView : public core::MonoBase {
public:
    static constexpr const char* kPath = "panels/BuZhenView";

    // Builds the view under `parent` (at zero position, no rotation, unit scale); null, with the
    // template loader's line, when the template cannot be built.
    static BuZhenView* create(engine::GameObject* parent = nullptr);

    // The view is a fixed picture: selecting a hero or changing the team changes nothing.
    void setCurrentHeroByHeroPos(int heroPos);
    void setCurrentHeroByHeroPos(int heroPos, const app::hero_data::HeroTeam& team);
    void setCurrentHeroByTeamPos(int teamPos);
    void setCurrentHeroByTeamPos(int teamPos, const app::hero_data::HeroTeam& team);
    void setCurrentHeroBySquarePos(int squarePos);
    void setCurrentHeroBySquarePos(int squarePos, const app::hero_data::HeroTeam& team);
    void updateTeam(const app::hero_data::HeroTeam& team, int index);
};

}  // namespace features::campaign
