// The actions of chat hyperlinks that other features answer. A link's action checks its own
// parameters here; what it does is the owning feature's, reached through a slot it fills at
// start-up (the chat never includes a feature's headers).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace features {

struct ChatLinkServices {
    // Whether the team missions' activity exists and is open.
    std::function<bool()> teamMissionOpen;
    // Joins the team-mission room of that id (the team missions do nothing for the own room).
    std::function<void(int32_t roomId)> joinTeamMissionRoom;
};
ChatLinkServices& chatLinkServices();

class HyperLinkCommon {
public:
    // Template 1033, the invite to a team-mission room: its first jump parameter is the room id
    // as text. Nothing while the activity is closed; a missing or non-integer id is logged.
    static void LinkFunction1033(const std::vector<std::string>& jumpParams);
};

}  // namespace features
