// The formation preview shown inside the battle information popup and the battle introduction:
// a fixed picture of the formation, made from its template. Its hero and team operations keep
// the callers' shape and change nothing on the picture.
#pragma once

#include "core/mono_base.h"

namespace engine {
class GameObject;
}

namespace features {

class HeroTeam;

class BuZhenView : public core::MonoBase {
public:
    static constexpr const char* kPath = "panels/BuZhenView";

    // Builds the view under `parent` (at zero position, no rotation, unit scale); null, with the
    // template loader's line, when the template cannot be built.
    static BuZhenView* create(engine::GameObject* parent = nullptr);

    // The view is a fixed picture: selecting a hero or changing the team changes nothing.
    void setCurrentHeroByHeroPos(int heroPos);
    void setCurrentHeroByHeroPos(int heroPos, const HeroTeam& team);
    void setCurrentHeroByTeamPos(int teamPos);
    void setCurrentHeroByTeamPos(int teamPos, const HeroTeam& team);
    void setCurrentHeroBySquarePos(int squarePos);
    void setCurrentHeroBySquarePos(int squarePos, const HeroTeam& team);
    void updateTeam(const HeroTeam& team, int index);
};

}  // namespace features
