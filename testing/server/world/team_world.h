// The team world: the main team's seats (a hero put on a team position, the one sitting there
// leaving), the formation squares each seat stands on and the support team's seats. It answers
// from the account's heroes and team, sends the bond notice when a change completes a hero bond,
// and refuses, with the error schema's codes, what a real server would: a hero not owned, a
// position outside the team or not open at the role's level, a hero of the other team, the main
// heroine taken out, a square outside the formation or taken twice.
#pragma once

#include <cstdint>
#include <string>

#include "testing/server/world/game_world.h"

namespace testserver {

// The team has six positions (0 to 5) and six support positions (0 to 5).
inline constexpr std::int32_t kTeamSeats = 6;
inline constexpr std::int32_t kSupportSeats = 6;
inline constexpr std::int32_t kFormationSquares = 6;

// The role level that opens a team position and a support position, as the module-unlock table
// has them ("TeamPos_Pos1" to "TeamPos_Pos6" for the team, "TeamPos_Pos7" to "TeamPos_Pos12" for
// the support team; a position outside them opens at 100, the client's default).
std::int32_t teamSeatOpenLevel(std::int32_t teamPos);
std::int32_t supportSeatOpenLevel(std::int32_t supportPos);

// What the team roads need on the sandbox's accounts: heroines outside the team, Consort Lin for
// the chooser (she completes a bond with Lady Hua) and Noble Lady Xu for the support team (and,
// at a level that opens the second support seat, Consort Qing for it), and a formation square
// for every seat.
void addTeamSample(PlayerState& player);

class TeamWorld : public WorldModule {
public:
    // Handles the team seat 2049, the squares 2053 and the support seat 2058.
    explicit TeamWorld(GameWorld& world);
    std::string name() const override { return "team"; }

private:
    static Reply onSetTeam(Session& session, const ClientFrame& frame);
    static Reply onSetSquares(Session& session, const ClientFrame& frame);
    static Reply onSetSupport(Session& session, const ClientFrame& frame);
};

}  // namespace testserver
