// The rank world: the rankings of the level, power and arena lists, each of fixture ladies with
// the asking account placed among them, answered whole as the live server does. A type it does
// not rank is answered with an empty list of that type.
#pragma once

#include <cstdint>
#include <string>

#include "testing/server/world/game_world.h"

namespace testserver {

struct RankWorldSettings {
    std::int32_t entries = 45;   // entries of each list, the account included
    std::int32_t ownRank = 2;    // where the account stands
};

class RankWorld : public WorldModule {
public:
    explicit RankWorld(GameWorld& world, RankWorldSettings settings = {});
    std::string name() const override { return "ranks"; }

private:
    Reply onRankInfo(Session&, const ClientFrame&);
    RankWorldSettings m_settings;
};

}  // namespace testserver
